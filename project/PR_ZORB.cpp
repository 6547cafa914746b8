#include <cstdlib>

#include "PROJECT.h"

namespace {

// The cloud layers' speeds, back to front.
constexpr float cloud_speeds[7] = {0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 3.0f, 4.0f};

constexpr int countdown_ticks = 400;
constexpr int fade_out_start = 240;  // ticks after the knock-out
constexpr int fade_out_end = 300;
constexpr int title_after = 301;

// Rockets cross the sky from the far left to the right; the flash on the
// clouds peaks as one passes x = -800.
constexpr float rocket_flash_start = -1450.0f;
constexpr float rocket_flash_peak = -800.0f;
constexpr float rocket_flash_end = -650.0f;
// Rockets fly right and sink. One that has crossed the arena or sunk below it
// is gone: the fight camera never shows anything beyond where a fighter is
// out of bounds.
constexpr float rocket_gone_x = 2600.0f;
constexpr float rocket_gone_z = -1200.0f;
constexpr int max_rockets = 3;

// The show is cut short once its running time reaches 7:48 (minutes above 6
// and seconds above 47); the stage then has 2070 steps, about 10 s, left.
constexpr int early_exit_minutes = 6;
constexpr int early_exit_seconds = 47;
constexpr int early_exit_count = 16000;

void scroll_clouds()
{
    const float width = static_cast<float>(t_smash_clouds.width);
    for (int i = 0; i < 7; ++i) {
        float& offset = demo_vars.smash_layers[i];
        offset += 2.0f * cloud_speeds[i];
        const float wrap = (i + 1) * 0.5f * width;
        if (wrap > 0.0f && offset >= wrap) offset -= wrap;
    }
}

void reset_board()
{
    PR_demo_struct& d = demo_vars;
    for (auto& column : d.smash_board_s)
        for (float& dot : column) dot = 0.0f;
    d.smash_glory = 0.0f;
    d.smash_sanity = 100.0f;
    d.smash_insanity = 0.00035f;
    d.smash_board_x += 0.5f;
    d.smash_board_angle += 2.0f;
}

// Launches now and then a rocket, moves the flash it throws on the clouds and
// removes the rockets that have left the sky.
void fly_rockets()
{
    const bool launch = FR_quick_rand(400) < 1;
    float glory = 0.0f;
    int flying = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        const FR_actor_struct& a = actors[i];
        if (!a.active || a.type != 88) continue;
        flying += 1;
        const float x = a.pos.x;
        if (x > rocket_gone_x || a.pos.z < rocket_gone_z) {
            FR_destroy_actor(i);
            continue;
        }
        float flash = 0.0f;
        if (x >= rocket_flash_peak && x < rocket_flash_end)
            flash = FR_rescale(x, rocket_flash_end, rocket_flash_peak, 0.0f, 0.5f);
        else if (x >= rocket_flash_start && x < rocket_flash_peak)
            flash = FR_rescale(x, rocket_flash_peak, rocket_flash_start, 0.5f, 0.0f);
        if (flash > glory) glory = flash;
    }
    demo_vars.smash_glory = glory;
    // Each rocket trails a long plume of smoke puffs; a few rockets at once
    // keep the pool's room for the fight's own effects.
    if (launch && flying < max_rockets) PR_spawn_rocket();
}

void count_down()
{
    PR_demo_struct& d = demo_vars;
    const int c = d.smash_countdown;
    for (int who : {d.player_1, d.player_2})
        if (who >= 0) actors[who].frame_x = PR_CEL_IDLE;
    // From black over the first 50 ticks.
    PR_flags.force_fade = FR_rescale(static_cast<float>(c), countdown_ticks, 350.0f, 1.0f, 0.0f);
    d.smash_countdown = c - 1;
    // Zooms in while it counts; from then on the fight camera takes over.
    camera_2d.zoom = FR_rescale(static_cast<float>(c - 1), countdown_ticks, 150.0f, 0.5f, 0.9f);
}

void fight()
{
    PR_demo_struct& d = demo_vars;
    PR_track_laggy_cam();
    if (d.zorb_input[0] == PR_ZORB_INPUT_BOT) PR_artificial_stupidity(d.player_1);
    if (d.zorb_input[1] == PR_ZORB_INPUT_BOT) PR_artificial_stupidity(d.player_2);
    FR_map_vpads();
    PR_movement_model(d.player_1);
    PR_movement_model(d.player_2);
}

bool knocked_out(int who)
{
    return who >= 0 && who < FR_MAX_ACTORS && actors[who].model == 0;
}

// A knock-out: the other fighter wins; both on one tick is player 1's win.
bool check_knock_out()
{
    PR_demo_struct& d = demo_vars;
    bool over = false;
    if (knocked_out(d.player_1)) {
        d.smash_over = 1;
        d.smash_winner = 1;
        over = true;
    }
    if (knocked_out(d.player_2)) {
        d.smash_over = 1;
        d.smash_winner = 0;
        over = true;
    }
    return over;
}

// The show's last act: it ends when the stage's clock runs out, sooner when
// it has run long.
void check_end_of_show()
{
    if (!PR_flags.EARLY_EXIT && FR_flags.run_mins > early_exit_minutes && FR_flags.run_secs > early_exit_seconds) {
        FR_set_timer(34, early_exit_count);
        PR_flags.EARLY_EXIT = true;
        log("[PR ZORB] The show has run long: the fight ends early");
    }
    if (timer[34].dn) PR_end_of_show();
}

}  // namespace

void PR_check_fight_logic()
{
    PR_demo_struct& d = demo_vars;
    scroll_clouds();
    reset_board();
    fly_rockets();

    if (d.smash_over >= 1) {
        // The match is over: fade to black, then back to the title.
        d.smash_over += 1;
        PR_flags.force_fade = FR_rescale_clip(static_cast<float>(d.smash_over), fade_out_start, fade_out_end, 0.0f, 1.0f);
        if (PR_flags.GAME_ONLY && d.smash_over >= title_after) {
            PR_flags.demo_stage = 15;
            PR_next_stage();
            return;
        }
    } else {
        if (d.smash_countdown > 0) count_down();
        else fight();
        if (check_knock_out() && PR_flags.GAME_ONLY) return;
    }
    if (!PR_flags.GAME_ONLY) check_end_of_show();
}

// ---------------------------------------------------------------------------
// The game's title and menus: the tick

void PR_check_title_logic() {}
void PR_zorb_title_menu(int) {}
void PR_zorb_main_menu(int) {}
void PR_zorb_audio_menu(int) {}
void PR_zorb_input_menu(int, int) {}
void PR_zorb_pending_menu(int) {}
void PR_zorb_controls_menu(int) {}
void PR_toggle_menus(int) {}

// ---------------------------------------------------------------------------
// The game's title and menus: the picture

namespace {

constexpr Color title_sky = {0, 55, 100, 255};
constexpr int logo_arms = 37;         // tentacles 0..36 grow from the logo's letters
constexpr float logo_rise = 210.0f;   // pixels the logo climbs as the main menu opens
constexpr int prompt_timer = 41;      // the prompt's blink
constexpr int wiggle_timer = 45;      // the hand's tap
constexpr int glide_timer = 46;       // the hand's glide
constexpr int twinkle_timer = 6;

// The stars' alpha falls from the top of the screen to nothing 1100 pixels
// down; their size beats on timer 6.
void draw_title_stars()
{
    const float t6 = static_cast<float>(timer[twinkle_timer].acc);
    const float w = static_cast<float>(t_star.width);
    const float screen_w = static_cast<float>(FR_flags.screen_w), screen_h = static_cast<float>(FR_flags.screen_h);
    for (int i = 0; i < PR_MAX_STARS; ++i) {
        const Vector4& s = stars[i];
        const float alpha = FR_norm_f(s.y, 1100.0f, 0.0f);
        if (alpha <= 0.0f) continue;
        const float scale = s.z + FR_sine_wave(t6 + s.w, 0.1f);
        const float size = w * scale;
        const Vector2 at{s.x - size * 0.5f, s.y - size * 0.5f};
        if (at.x > screen_w || at.y > screen_h || at.x + size < 0.0f || at.y + size < 0.0f) continue;
        DrawTextureEx(t_star, at, 0.0f, scale, Fade(WHITE, alpha));
    }
}

void draw_fog()
{
    BeginShaderMode(fog);
    DrawRectangle(0, 0, FR_flags.screen_w, FR_flags.screen_h, WHITE);
    EndShaderMode();
}

// The logo's tentacles, lifted with the logo for this frame only.
void draw_logo_arms(float rise)
{
    for (int i = 0; i < logo_arms; ++i) {
        ARM_tentacle* t = tentacles[i];
        if (!t) continue;
        t->pos.y = t->f_data[0] - rise;
        ARM_calc_tentacle(t);
        ARM_draw_tentacle(t);
        ARM_wave_tentacle(t);
        t->pos.y = t->f_data[0];
    }
}

// The logo's picture is rebuilt only when its progress has moved (or the
// stage made a new picture): once written it stays as it is.
void draw_logo(float rise)
{
    static float built_at = -1.0f;
    static unsigned int built_id = 0;
    const float progress = demo_vars.zorb_seq[0];
    if (progress != built_at || t_zorb_logo.id != built_id) {
        gen_logo(progress, false);
        built_at = progress;
        built_id = t_zorb_logo.id;
    }
    const Vector2 at{FR_flags.screen_w / 2.0f - t_zorb_logo.width * 3.0f / 2.0f - 2.0f, FR_flags.screen_h / 3.0f - rise};
    DrawTextureEx(t_zorb_logo, at, 0.0f, 3.0f, WHITE);
}

void draw_prompt()
{
    static const char* const prompt = "- PRESS BUTTON / ENTER -";
    const float a = FR_rescale(static_cast<float>(timer[prompt_timer].acc), 0.0f, 100.0f, 0.1f, 1.0f);
    const float size = static_cast<float>(font_3.baseSize * 4);
    const float width = MeasureTextEx(font_3, prompt, size, 8.0f).x;
    const float x = FR_flags.screen_w / 2.0f - width / 2.0f;
    const float y = static_cast<float>(FR_flags.screen_h - 250);
    DrawTextEx(font_3, prompt, Vector2{x + 4.0f, y + 4.0f}, size, 8.0f, Fade(BLACK, a));
    DrawTextEx(font_3, prompt, Vector2{x, y}, size, 8.0f, Fade(WHITE, a));
}

// Lines of key help, right-aligned at the top right, 20 pixels apart.
void draw_key_help(const char* const* lines, int count)
{
    const float right = FR_flags.screen_w * 0.98f;
    for (int i = 0; i < count; ++i)
        FR_justify_text_r_xy(lines[i], right, 10.0f + 20.0f * i, font_3, WHITE, 2, 4);
}

void draw_hand()
{
    const PR_demo_struct& d = demo_vars;
    const float t45 = static_cast<float>(timer[wiggle_timer].acc);
    const float t46 = static_cast<float>(timer[glide_timer].acc);
    const Vector2 at{FR_log_scale(t46, 0.0f, 60.0f, d.hand_last.x, d.hand_dest.x) + FR_log_scale(t45, 0.0f, 40.0f, 0.0f, 8.0f),
                     FR_log_scale(t46, 0.0f, 60.0f, d.hand_last.y, d.hand_dest.y) +
                         FR_log_scale(t45, 0.0f, 40.0f, 0.0f, -6.0f)};
    DrawTextureEx(t_hand, at, 0.0f, 3.0f, WHITE);
}

}  // namespace

void PR_render_zorblax_title()
{
    ClearBackground(title_sky);
    draw_title_stars();
    draw_fog();
    const float rise = FR_rescale(demo_vars.zorb_seq[1], 0.0f, 1.0f, 0.0f, logo_rise);
    draw_logo_arms(rise);
    draw_logo(rise);
    const bool title = demo_vars.zorb_menu == 0;
    if (title) draw_prompt();
    for (int slot = 0; slot <= 19; ++slot) draw_text_box(slot);
    if (title) {
        // The game alone answers the player's own keys on its title; in the
        // show the menus are driven for the viewer.
        static const char* const title_keys[] = {"OK: ENTER", "QUIT: ESC"};
        if (PR_flags.GAME_ONLY) draw_key_help(title_keys, 2);
        return;
    }
    static const char* const menu_keys[] = {"MOVE: ARROWS", "OK: ENTER", "BACK: BACKSPC"};
    draw_key_help(menu_keys, 3);
    draw_hand();
}
