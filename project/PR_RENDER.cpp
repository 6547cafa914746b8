/*
 * Draws the show and the boot screen into the off-screen picture target and brings that picture to
 * the window. Effects pass it through post_target and back, so each later step finds its input in
 * target again. An undisturbed frame is then scaled straight into the window, while a shaken,
 * rolling or waving one goes through scaling_target first. PR_load_render_targets must run before
 * a frame is composed. The compose functions open the window drawing and leave it open, and the
 * matching render functions call FR_end_frame afterwards.
 */
#include <algorithm>
#include <cmath>

#include "PROJECT.h"
#include "rlgl.h"

// The picture is built in target; post_target, of the same size, is its scratch partner for
// effects, and scaling_target has the window's size.
RenderTexture2D target;
RenderTexture2D scaling_target;
RenderTexture2D post_target;
RenderTexture2D target_misc;
RenderTexture2D target_32x;
RenderTexture2D target_player;
RenderTexture2D target_16x;
RenderTexture2D target_8x;

// The load screen reads leaves[layer][j][i] for j below 24 and i below 16: x and y are the leaf's
// centre, z shifts its motion and w picks the 16-texel cell of t_leaves.
Vector4 leaves[5][64][64];


// The boot screen's static: one texel per 4 x 4 cell of the screen, refilled
// every frame and drawn scaled up with nearest filtering.
static constexpr int STATIC_CELL = 4;
// Bounds static_pixels at 320 x 180 texels; PR_load_render_targets clamps the texture to this, so
// a larger screen does not overrun the array.
static constexpr int STATIC_MAX_W = 1280 / STATIC_CELL, STATIC_MAX_H = 720 / STATIC_CELL;
static Texture2D static_texture;
static Color static_pixels[STATIC_MAX_W * STATIC_MAX_H];

static RenderTexture2D make_target(int w, int h)
{
    RenderTexture2D rt = LoadRenderTexture(w, h);
    if (!IsRenderTextureValid(rt)) log("[ ERROR ] : Could not create a %d x %d render target", w, h);
    // A fresh framebuffer holds whatever the driver left there; targets that
    // nothing fills before they are drawn (the puppet's) must start empty.
    BeginTextureMode(rt);
    ClearBackground(BLANK);
    EndTextureMode();
    return rt;
}

void PR_load_render_targets()
{
    const int w = FR_flags.screen_w, h = FR_flags.screen_h;
    target = make_target(w, h);
    post_target = make_target(w, h);
    scaling_target = make_target(FR_flags.OS_w, FR_flags.OS_h);
    target_misc = make_target(512, 256);
    target_32x = make_target(320, 320);
    target_player = make_target(320, 320);
    target_16x = make_target(16, 18);
    target_8x = make_target(8, 8);

    // The texture may be smaller than the array. Its texels are then packed as sh rows of sw, the
    // layout draw_static writes and UpdateTexture reads.
    const int sw = std::clamp(w / STATIC_CELL, 1, STATIC_MAX_W), sh = std::clamp(h / STATIC_CELL, 1, STATIC_MAX_H);
    std::fill(static_pixels, static_pixels + sw * sh, BLACK);
    // The image only borrows static_pixels for the upload. It must not go to UnloadImage, which
    // would free memory that was never allocated.
    Image img{static_pixels, sw, sh, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    static_texture = LoadTextureFromImage(img);
    SetTextureFilter(static_texture, TEXTURE_FILTER_POINT);
}

// ---------------------------------------------------------------------------
// Copies. Render textures are stored upside down: drawing one with a positive
// source height flips it, and every path below copies the picture an even
// number of times. Whole-picture copies replace their destination outright
// (blending off), so a picture's colours pass unchanged whatever its alpha.

static Rectangle whole(Texture2D t)
{
    return Rectangle{0.0f, 0.0f, static_cast<float>(t.width), static_cast<float>(t.height)};
}

static void begin_replace()
{
    // The factors have to be set before the custom mode is chosen, as that is when they are
    // applied. One times source plus zero times destination overwrites the pixel.
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
}

static bool usable(const Shader& s)
{
    // Where this is false the callers skip the shader, and the effect becomes a plain copy instead
    // of a lost picture.
    return IsShaderValid(s);
}

// Draws src over the whole of dst, through shader when one is given.
static void copy_into(RenderTexture2D dst, Texture2D src, const Shader* shader)
{
    BeginTextureMode(dst);
    // dst and src must belong to different targets, since a texture cannot be reliably read while
    // it is being drawn to. That is why an effect on target goes to post_target and is then copied
    // back.
    if (shader && usable(*shader)) BeginShaderMode(*shader);
    begin_replace();
    DrawTexturePro(src, whole(src), whole(dst.texture), Vector2{0.0f, 0.0f}, 0.0f, WHITE);
    EndBlendMode();
    if (shader && usable(*shader)) EndShaderMode();
    EndTextureMode();
}

// The scale pass: the picture into the window-sized target, through the CRT
// shader when asked.
static void scale_pass(bool through_crt)
{
    BeginTextureMode(scaling_target);
    if (through_crt && usable(crt)) BeginShaderMode(crt);
    begin_replace();
    DrawTextureEx(target.texture, Vector2{0.0f, 0.0f}, 0.0f, static_cast<float>(FR_flags.OS_scaling), WHITE);
    EndBlendMode();
    if (through_crt && usable(crt)) EndShaderMode();
    EndTextureMode();
}

// Window copies write colour only: the window stays opaque whatever alpha the
// picture carries.
static void begin_window_copies(Color clear)
{
    ClearBackground(clear);
    // Draws are batched and the colour mask acts on whatever is flushed while it is set. Flushing
    // first lets earlier draws go out under the old mask; end_window_copies flushes again before
    // alpha writing returns.
    rlDrawRenderBatchActive();
    rlColorMask(true, true, true, false);
}

static void end_window_copies()
{
    rlDrawRenderBatchActive();
    rlColorMask(true, true, true, true);
}

static void window_copy(Rectangle source, float y, const Shader* shader)
{
    const Rectangle dest{0.0f, y, static_cast<float>(FR_flags.OS_w), static_cast<float>(FR_flags.OS_h)};
    if (shader && usable(*shader)) BeginShaderMode(*shader);
    begin_replace();
    DrawTexturePro(scaling_target.texture, source, dest, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
    EndBlendMode();
    if (shader && usable(*shader)) EndShaderMode();
}

// The vertical roll: three copies stacked one screen apart (the middle one
// through the wave shader), then the blanking bar at the seam.
static void vertical_roll(Rectangle source)
{
    // v_hold counts picture pixels and s turns them into window pixels. With a 720-high screen,
    // scale 1 and v = 100, the copies start at -100, 620 and 1340: the first two meet at 620, and
    // the third comes into view only once v passes 720.
    const float v = static_cast<float>(PR_flags.v_hold);
    const float s = static_cast<float>(FR_flags.OS_scaling);
    const float os_h = static_cast<float>(FR_flags.OS_h);
    window_copy(source, -v * s, nullptr);
    window_copy(source, (FR_flags.screen_h - v) * s, &wave);
    window_copy(source, 2.0f * os_h - v * s, nullptr);

    const float y0 = os_h - v * s;
    // The whole bar fades from 1 to 0.2 as timer 13 goes from 0 to 240. Around the seam at y0 lies
    // a solid band of 40, with strips on both sides falling from 0.85 to 0.35 of that level.
    const float k = FR_rescale(static_cast<float>(timer[13].acc), 0.0f, 240.0f, 1.0f, 0.2f);
    const float bar_w = FR_flags.screen_w * s;
    for (int i = 0; i < 6; ++i)
        DrawRectangleRec(Rectangle{0.0f, y0 - 20.0f - 4.0f * i, bar_w, 4.0f}, Fade(WHITE, (0.85f - 0.1f * i) * k));
    DrawRectangleRec(Rectangle{0.0f, y0 - 20.0f, bar_w, 40.0f}, Fade(WHITE, k));
    for (int i = 0; i < 6; ++i)
        DrawRectangleRec(Rectangle{0.0f, y0 + 20.0f + 4.0f * i, bar_w, 4.0f}, Fade(WHITE, (0.85f - 0.1f * i) * k));
}

// ---------------------------------------------------------------------------
// One frame of the show.

// A channel whose own scene is not drawn yet still shows what its script
// moves: its actors (letters, orbiters, trees, cats, the summoning's anchors
// with their tentacles), the tunnel's free tentacles waving, and the pop-up.
void PR_draw_scene_props()
{
    if (PR_flags.demo_stage == 12) {
        for (ARM_tentacle* t : tentacles)
            if (t) PR_draw_actor_tentacle(t, t->pos.x, t->pos.y, t->zoom);
    }
    // Sorting comes before the merge so that the actors are drawn in sorted order.
    FR_sort_actors();
    FR_merge_actors(0);
    if (pop_up.stage != 0) PR_render_popup();
}

static void draw_scene()
{
    switch (PR_flags.demo_stage) {
    case 0: break;  // the cleared picture
    case 1: PR_render_introduction(); break;
    case 2: PR_render_glim_logo(); break;
    case 3: PR_render_island(); break;
    case 4: PR_render_load_screen(); break;
    case 5: PR_render_scrolly(); break;
    case 6: PR_render_spiral(); break;
    case 7: PR_render_geometry(); break;
    case 8: PR_render_forest(); break;
    case 9: PR_render_test_pattern(); break;
    case 10: PR_render_geoparty(); break;
    case 11: PR_render_pop_up_tentacle(); break;
    case 12: PR_render_tunnel_of_lurve(); break;
    case 13:
        if (demo_vars.dagon_stage > 12) PR_render_message(0);
        else PR_render_summoning();
        break;
    case 14: PR_render_greetz(); break;
    case 15: PR_render_meowdib(); break;
    case 16: PR_render_zorblax_title(); break;
    default:
        // Stages 1 to 16 have cases above, so this serves the later ones up to PR_LAST_STAGE; a
        // negative or larger number leaves the cleared picture.
        if (PR_flags.demo_stage > 0 && PR_flags.demo_stage <= PR_LAST_STAGE) PR_draw_scene_props();
        break;
    }
}

static void draw_stage_overlays()
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    switch (PR_flags.demo_stage) {
    case 2:
        if (demo_vars.boot_stage == 0) {
            // The text is hidden before 500, half visible at 650 and full from 800, then fades out
            // between 1400 and 1700. Between those spans the rescaled value may pass 1, or fall
            // below 0 afterwards, and Fade clamps it to the range 0 to 1.
            const float count = static_cast<float>(timer[22].acc);
            float a = 0.0f;
            if (count >= 500.0f) a = FR_rescale(count, 500.0f, 800.0f, 0.0f, 1.0f);
            if (count > 1399.0f) a = FR_rescale(count, 1400.0f, 1700.0f, 1.0f, 0.0f);
            const Color c = Fade(WHITE, a);
            FR_justify_text("SOME TIME IN 199X...", 0.4f * H, font_3, c, 6.0f, 6);
            FR_justify_text("A GUY JUST WANTED TO PLAY GAMES", 0.5f * H, font_3, c, 6.0f, 6);
        }
        break;
    case 3: PR_draw_stars(); break;
    case 5:
        DrawTextureEx(t_scroll_logo, Vector2{W - 3.25f * t_scroll_logo.width, 0.4f * t_scroll_logo.height}, 0.0f,
                      3.0f, Fade(BLACK, 0.35f));
        break;
    case 13:
        if (demo_vars.dagon_stage <= 12)
            DrawTextureEx(t_vx1_logo, Vector2{W - 1.25f * t_vx1_logo.width, H - 1.25f * t_vx1_logo.height}, 0.0f,
                          1.0f, Fade(WHITE, 0.3f));
        break;
    default: break;
    }
}

void PR_compose_frame()
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);

    // 1-5: scene, fade, stage overlays, shared overlays into the picture.
    BeginTextureMode(target);
    ClearBackground(PR_DARK_BLUE);
    draw_scene();
    // Drawn before the overlays, so captions, embers and the television menus stay visible over a
    // faded scene.
    if (PR_flags.force_fade > 0.0f)
        DrawRectangleRec(Rectangle{0.0f, 0.0f, W, H}, Fade(PR_flags.force_color, PR_flags.force_fade));
    draw_stage_overlays();
    PR_draw_captions();
    FR_merge_actors(2);
    PR_draw_embers();
    PR_draw_tv_overlay();
    EndTextureMode();

    // 6: mosaic while the channel-switch timer swings.
    if (snapshot_timer[1].tt) {
        // The value grows with the timer: acc 0 gives about 0.008 and acc 149 gives 0.505. The
        // uniform is set before the copy that uses it.
        m_vars[0] = (snapshot_timer[1].acc + 1) / 300.0f + 0.005f;
        SetShaderValue(mosaic, mos_mLoc, &m_vars[0], SHADER_UNIFORM_FLOAT);
        copy_into(post_target, target.texture, &mosaic);
        // The way back restores both the place and the orientation: the next step reads target
        // whether or not this effect ran.
        copy_into(target, post_target.texture, nullptr);
    }

    // 7: chromatic split.
    if (demo_vars.smash_insanity > 0.0005f) {
        copy_into(post_target, target.texture, &chroma);
        copy_into(target, post_target.texture, nullptr);
    }

    // 8: card-flip squeeze.
    if (PR_flags.scene_flip != -1) {
        // The width follows the turn of a card: full at acc 0, half at 60, nothing at 90 and full
        // again at 180. The absolute value keeps it from going negative on the far side.
        const float w = std::fabs(W * std::sin((timer[63].acc + 90.0f) * DEG2RAD));
        BeginTextureMode(post_target);
        ClearBackground(BLACK);
        // Premultiplied blending adds the source colour without scaling it by alpha, so over the
        // black clear the picture keeps its brightness even where its alpha is low.
        BeginBlendMode(BLEND_ALPHA_PREMULTIPLY);
        DrawTexturePro(target.texture, whole(target.texture), Rectangle{W / 2.0f - w / 2.0f, 0.0f, w, H},
                       Vector2{0.0f, 0.0f}, 0.0f, WHITE);
        EndBlendMode();
        EndTextureMode();
        copy_into(target, post_target.texture, nullptr);
    }

    // 9-13, the common case: nothing slides, rolls or waves the picture, so
    // the scale pass draws straight into the window. Its source is turned
    // over, which stands for the second of the two copies below: the window
    // sees the same texture coordinates, and the same pixels.
    if (PR_flags.v_hold == -1 && PR_flags.h_hold == -1 && FR_flags.quake_duration <= 0) {
        BeginDrawing();
        rlDrawRenderBatchActive();
        rlColorMask(true, true, true, false);
        // Held in one variable so that beginning and ending the shader mode agree.
        const bool through_crt = PR_flags.use_crt != 0 && usable(crt);
        if (through_crt) BeginShaderMode(crt);
        begin_replace();
        const Rectangle source{0.0f, 0.0f, static_cast<float>(target.texture.width),
                               -static_cast<float>(target.texture.height)};
        const Rectangle dest{0.0f, 0.0f, static_cast<float>(target.texture.width * FR_flags.OS_scaling),
                             static_cast<float>(target.texture.height * FR_flags.OS_scaling)};
        DrawTexturePro(target.texture, source, dest, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
        EndBlendMode();
        if (through_crt) EndShaderMode();
        end_window_copies();
        // The window drawing is still open on return, as on the longer route; PR_render_frame
        // closes the frame with FR_end_frame.
        return;
    }

    // 9: scale into the window-sized target.
    scale_pass(PR_flags.use_crt != 0);

    // 10: present, with the shake sliding the picture's content.
    BeginDrawing();
    float ox = 0.0f, oy = 0.0f;
    Color clear = BLACK;
    if (FR_flags.quake_duration > 0) {
        // A negative magnitude counts as 0, which keeps the argument of the draws below at 1 or
        // more. A dive landing sets 20, so each axis then takes FR_quick_rand(41) less 20. The
        // shift moves the source rectangle, so every copy in this frame shares it.
        const int m = std::max(0, FR_flags.quake_magnitude);
        clear = PR_DARK_BLUE;
        // The seeded generator, so a capture with the same --seed repeats.
        ox = static_cast<float>(FR_quick_rand(2 * m + 1) - m);
        oy = static_cast<float>(FR_quick_rand(2 * m + 1) - m);
    }
    const Rectangle source{ox, oy, static_cast<float>(scaling_target.texture.width),
                           static_cast<float>(scaling_target.texture.height)};
    begin_window_copies(clear);

    // 11: vertical roll.
    if (PR_flags.v_hold != -1) vertical_roll(source);

    // 12: horizontal wave, over the roll when both run.
    if (PR_flags.h_hold != -1) {
        // Computed from timer 14 each frame, 120 giving 125, and passed in place of h_vars[2],
        // which itself stays unchanged.
        const float amp_x = FR_rescale(static_cast<float>(timer[14].acc), 0.0f, 240.0f, 0.0f, 250.0f);
        const float values[6] = {h_vars[0], h_vars[1], amp_x, h_vars[3], h_vars[4], h_vars[5]};
        PR_set_wave_values(values);
        window_copy(source, 0.0f, &wave);
    }

    // 13: plain copy when neither roll runs.
    if (PR_flags.v_hold == -1 && PR_flags.h_hold == -1) window_copy(source, 0.0f, nullptr);
    // Alpha writing must be back on before the next frame draws into the render targets, which
    // need their alpha.
    end_window_copies();
}

void PR_render_frame()
{
    PR_compose_frame();
    FR_end_frame();
}

// ---------------------------------------------------------------------------
// Television overlay.

void PR_render_channel(int channel)
{
    // The range keeps the text at two digits, so 7 becomes 07 and fits the buffer.
    if (channel < 0 || channel > 99) return;
    char text[8];
    snprintf(text, sizeof text, "%02d", channel);
    DrawTextEx(font_3, text, Vector2{20.0f, 20.0f}, static_cast<float>(font_3.baseSize * 9), 9.0f, GREEN);
}

void PR_draw_tv_overlay()
{
    if (PR_flags.show_channel >= 0 && PR_flags.show_channel <= 99 && PR_flags.show_channel_delay > 0)
        PR_render_channel(PR_flags.show_channel);
    // The option bar, then the settings menu (the television's own menus).
    PR_draw_tv_menus();
}

// ---------------------------------------------------------------------------
// Boot screen.

PR_load_progress_struct PR_boot_progress()
{
    return PR_load_progress_struct{queue.total_items, queue.items_left, queue.active};
}

float PR_boot_bar_goal(int items_left, int total_items, int screen_w)
{
    if (total_items <= 0) return 0.0f;
    // Clamping holds the share between 0 and 1 even if the counters disagree. At width 1280 the
    // full bar is 984 long; with 4 of 10 items left the goal is 0.6 of that, 590.4. An empty queue
    // returned 0 above, before the division.
    const float left = static_cast<float>(std::clamp(items_left, 0, total_items));
    return (1.0f - left / static_cast<float>(total_items)) * (0.8f * screen_w - 40.0f);
}

void PR_advance_boot_bar(float goal)
{
    // Each call closes 30 percent of the gap: toward 100 from 0 the bar reaches 30, 51, then 65.7.
    // A lower goal, as when more items are queued, leaves the bar where it is.
    if (goal > queue.bar_len) {
        queue.bar_gain = (goal - queue.bar_len) * 0.3f;
        queue.bar_len = std::min(goal, queue.bar_len + queue.bar_gain);
    }
}

static void draw_static()
{
    if (static_texture.id == 0) return;
    const int sw = static_texture.width, sh = static_texture.height;
    // The loop runs over the texture's own size, so the array holds a full picture for
    // UpdateTexture, which takes its size from the texture.
    for (int i = 0; i < sw * sh; ++i) {
        const float level = 0.4f + FR_quick_rand_f(0.2f);
        const unsigned char g = static_cast<unsigned char>(level * 255.0f);
        static_pixels[i] = Color{g, g, g, 255};
    }
    UpdateTexture(static_texture, static_pixels);
    DrawTexturePro(static_texture, whole(static_texture),
                   Rectangle{0.0f, 0.0f, static_cast<float>(sw * STATIC_CELL), static_cast<float>(sh * STATIC_CELL)},
                   Vector2{0.0f, 0.0f}, 0.0f, WHITE);
}

void PR_compose_boot_screen()
{
    // Timer 35 drives the whole sequence: line below 30, opening below 60, static up to 9998, then
    // black. The loading bar lies over that from 90 on, and the fade to black runs from 10000 to
    // 10180.
    const float c = static_cast<float>(timer[35].acc);
    const int W = FR_flags.screen_w, H = FR_flags.screen_h;
    const float hw = static_cast<float>(W / 2), hh = static_cast<float>(H / 2);

    BeginTextureMode(target);
    ClearBackground(BLACK);

    if (c < 30.0f) {
        // The tube warms up: a bright line through the centre.
        const float d = FR_rescale(c, 0.0f, 30.0f, 0.0f, hw);
        const float thick = FR_rescale(c, 0.0f, 30.0f, 32.0f, 8.0f);
        const float level = FR_rescale(c, 0.0f, 30.0f, 1.0f, 0.5f);
        DrawLineEx(Vector2{hw - d, hh}, Vector2{hw + d, hh}, thick, ColorFromHSV(0.0f, 0.0f, level));
    } else if (c < 60.0f) {
        // The picture opens from the line to full height.
        const float e = FR_rescale(c, 30.0f, 60.0f, 0.0f, hh);
        // At count 45 on a 720-high screen e is 180, so the static shows in a band from 180 to
        // 540; the edge lines are drawn after the scissor is lifted.
        BeginScissorMode(0, static_cast<int>(hh - e), W, static_cast<int>(FR_rescale(c, 30.0f, 60.0f, 0.0f, H)));
        draw_static();
        EndScissorMode();
        const Color edge = ColorFromHSV(0.0f, 0.0f, 0.8f);
        DrawLineEx(Vector2{0.0f, hh - e}, Vector2{static_cast<float>(W), hh - e}, 8.0f, edge);
        DrawLineEx(Vector2{0.0f, hh + e}, Vector2{static_cast<float>(W), hh + e}, 8.0f, edge);
    } else if (c <= 9998.0f) {
        draw_static();
    }

    if (c >= 90.0f) {
        const PR_load_progress_struct p = PR_boot_progress();
        // The bar moves by being drawn: each composed frame advances it once, at whatever rate
        // frames come.
        PR_advance_boot_bar(PR_boot_bar_goal(p.items_left, p.total_items, W));
        DrawRectangle(W / 10, H - H / 12, static_cast<int>(0.8f * W), 40, BLACK);
        DrawRectangle(W / 10 + 20, H - H / 12 + 10, static_cast<int>(queue.bar_len), 20, WHITE);
    }

    if (c >= 10000.0f) {
        // These are the fields PR_compose_frame also draws its fade from, so the black cover
        // carries over to the show's frames until they are changed.
        PR_flags.force_color = BLACK;
        PR_flags.force_fade = FR_rescale(c, 10000.0f, 10180.0f, 0.0f, 1.0f);
    }
    if (PR_flags.force_fade > 0.0f)
        DrawRectangle(0, 0, W, H, Fade(PR_flags.force_color, PR_flags.force_fade));
    EndTextureMode();

    // The boot screen asks for the CRT shader regardless of the use_crt setting.
    scale_pass(true);

    BeginDrawing();
    const Rectangle source = whole(scaling_target.texture);
    begin_window_copies(BLACK);
    if (PR_flags.v_hold != -1)
        vertical_roll(source);
    else
        window_copy(source, 0.0f, nullptr);
    end_window_copies();
}

void PR_render_boot_screen()
{
    PR_compose_boot_screen();
    FR_end_frame();
}

// ---------------------------------------------------------------------------
// Load-screen channel: a home computer's disk menu over drifting leaves.

void PR_render_load_screen()
{
    ClearBackground(Color{27, 76, 22, 255});

    // Leaves: five colour layers, each bobbing on timer 10 and rocking on timer 11.
    static const Color layer_tint[5] = {ColorFromHSV(98.0f, 0.45f, 1.0f), ColorFromHSV(64.0f, 0.31f, 1.0f),
                                        ColorFromHSV(160.0f, 0.3f, 1.0f), ColorFromHSV(150.0f, 0.63f, 1.0f),
                                        ColorFromHSV(74.0f, 0.44f, 1.0f)};
    const float t10 = static_cast<float>(timer[10].acc);
    const float t11 = static_cast<float>(timer[11].acc);
    for (int k = 0; k < 5; ++k) {
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 24; ++j) {
                const Vector4& L = leaves[k][j][i];
                // L.z offsets each leaf, so leaves with different values bob out of step. Sine on
                // x and cosine on y make the path a small circle of radius 3.
                const float phase = (t10 + L.z) * DEG2RAD;
                const Rectangle source{16.0f * static_cast<int>(L.w), 0.0f, 16.0f, 16.0f};
                // The origin passed below is half of 48, so x and y place the leaf's centre and
                // the rocking turns it about that point.
                const Rectangle dest{L.x + 3.0f * std::sin(phase), L.y + 3.0f * std::cos(phase), 48.0f, 48.0f};
                const float rotation = 15.0f * std::sin(t11 * DEG2RAD + L.z);
                DrawTexturePro(t_leaves, source, dest, Vector2{24.0f, 24.0f}, rotation, layer_tint[k]);
            }
        }
    }

    // The hand eases from its last point to its goal over 90 steps, bobbing.
    const float t45 = static_cast<float>(timer[45].acc);
    const float t46 = static_cast<float>(timer[46].acc);
    const Vector2 hand{
        FR_log_scale(t46, 0.0f, 90.0f, demo_vars.hand_last.x, demo_vars.hand_dest.x) +
            FR_log_scale(t45, 0.0f, 40.0f, 0.0f, 8.0f),
        FR_log_scale(t46, 0.0f, 90.0f, demo_vars.hand_last.y, demo_vars.hand_dest.y) +
            FR_log_scale(t45, 0.0f, 40.0f, 0.0f, -6.0f)};
    // The hover tests use the hand's drawn top-left point, bobbing included, as a box of 1 x 1, so
    // the highlight follows what is seen.
    const int hx = static_cast<int>(hand.x), hy = static_cast<int>(hand.y);

    const float label_size = static_cast<float>(font_3.baseSize * 4);
    static const char* const button_label[4] = {"LOAD", "COPY", "CLEAR", "EXIT"};
    for (int b = 0; b < 4; ++b) {
        const int y = 24 + 100 * b;
        const bool hovered = FR_check_box_intersect(hx, hy, 1, 1, 24, y, 100, 100);
        // load_sel counts from 1, so button 0 is chosen at 1 and other values outside 1 to 4
        // choose none. The chosen colour wins over hovering.
        const Color tint = demo_vars.load_sel == b + 1 ? ORANGE : hovered ? YELLOW : WHITE;
        DrawTextureEx(t_load_wide, Vector2{24.0f, static_cast<float>(y)}, 0.0f, 3.0f, tint);
        const float width = MeasureTextEx(font_3, button_label[b], label_size, 4.0f).x;
        DrawTextEx(font_3, button_label[b], Vector2{214.0f - width / 2.0f, 62.0f + 100.0f * b}, label_size, 4.0f,
                   tint);
    }

    static const char* const no_data = "- N O   D A T A -";
    const float no_data_w = MeasureTextEx(font_3, no_data, label_size, 4.0f).x;
    for (int s = 0; s < 3; ++s) {
        const int y = 33 + 200 * s;
        const bool hovered = FR_check_box_intersect(hx, hy, 1, 1, 420, y, 100, 100);
        const Color tint = hovered ? YELLOW : WHITE;
        DrawTextureEx(t_load_narrow, Vector2{420.0f, static_cast<float>(y)}, 0.0f, 3.0f, tint);
        DrawTextEx(font_3, no_data, Vector2{816.0f - no_data_w / 2.0f, 111.0f + 200.0f * s}, label_size, 4.0f, tint);
    }

    DrawTextureEx(t_hand, hand, 0.0f, 3.0f, WHITE);
}

// ---------------------------------------------------------------------------
// Test pattern: colour bars.

void PR_render_test_pattern()
{
    const int W = FR_flags.screen_w, H = FR_flags.screen_h;
    // Rounded up so that seven bars leave no gap at the right: width 1280 gives 183, and 7 x 183
    // is 1281.
    const int w = (W + 6) / 7;
    // The rows meet at the usual sizes: for height 720 this is 480, the second row adds 60, and
    // the last row starts at 720 - 180 = 540.
    const int row1_h = static_cast<int>(H * 0.6667);
    static const Color row1[7] = {{193, 193, 193, 255}, {193, 193, 0, 255}, {0, 193, 193, 255}, {0, 193, 0, 255},
                                  {193, 0, 193, 255},   {193, 0, 0, 255},   {0, 0, 193, 255}};
    static const Color row2[7] = {{0, 0, 193, 255},   {11, 11, 11, 255}, {193, 0, 193, 255}, {11, 11, 11, 255},
                                  {0, 193, 193, 255}, {11, 11, 11, 255}, {193, 193, 193, 255}};
    static const Color row3[4] = {{0, 27, 75, 255}, {255, 255, 255, 255}, {46, 0, 106, 255}, {11, 11, 11, 255}};
    static const Color row4[6] = {{2, 2, 2, 255},    {30, 30, 30, 255}, {48, 48, 48, 255},
                                  {11, 11, 11, 255}, {11, 11, 11, 255}, {11, 11, 11, 255}};
    for (int i = 0; i < 7; ++i) DrawRectangle(i * w, 0, w, row1_h, row1[i]);
    for (int i = 0; i < 7; ++i) DrawRectangle(i * w, row1_h, w, H / 12, row2[i]);
    const int y3 = H - H / 4;
    for (int i = 0; i < 4; ++i) DrawRectangle(230 * i, y3, 230, H / 4, row3[i]);
    // With 1280 wide, this row starts at 915 and covers the last 5 pixels of the four 230-wide
    // bars, which end at 920. Six bars of 61 then reach 1281. The 230 and 61 do not scale with the
    // screen.
    for (int i = 0; i < 6; ++i) DrawRectangle(5 * w + 61 * i, y3, 61, H / 4, row4[i]);
}
