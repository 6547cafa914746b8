// The game's title composed for real at stage 16: the sky under its fog, the
// logo where its rise puts it, the blinking prompt with its shadow on the title
// alone, the main menu's boxes, the key help at the top right, the pointing
// hand at the end of its glide, and the note under a player's panel when the
// chosen gamepad is missing. The menus' state is set by hand; words and
// sprites are read back by comparing the frame with the same drawing made
// alone on black.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

// Gamepads the scripted source reports as plugged in.
bool pads_plugged[4];
const FR_vpad_source_struct scripted_pads = {
    [](int) { return false; },
    [](int pad) { return pad >= 0 && pad < 4 && pads_plugged[pad]; },
    [](int, int) { return false; },
    [](int, int) { return 0.0f; },
    [](int) { return "Scripted Pad"; },
};

struct LoadedTexture {
    Texture2D* texture;
    int entry;
};

class TitlePicture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gfx_load_picture_passes();
        for (const LoadedTexture& t : textures()) *t.texture = gfx_entry_texture(t.entry);
        font_1 = gfx_entry_font(STACK_16X_BOBBLE);
        font_3 = gfx_entry_font(STACK_5X_TV);
        font_4 = gfx_entry_font(STACK_16X_45_ANGLE);
    }
    static void TearDownTestSuite()
    {
        PR_free_all_tentacles();
        for (const LoadedTexture& t : textures()) {
            UnloadTexture(*t.texture);
            *t.texture = Texture2D{};
        }
        for (Font* f : {&font_1, &font_3, &font_4}) {
            UnloadFont(*f);
            *f = Font{};
        }
    }
    static const LoadedTexture (&textures())[8]
    {
        static const LoadedTexture list[8] = {
            {&t_star, STACK_T_STAR},     {&t_hand, STACK_T_HAND},     {&t_segment, STACK_T_SEGMENT},
            {&t_border, STACK_T_BORDER}, {&t_sucker, STACK_T_SUCKER}, {&t_box_tex, STACK_T_BOX_TEX},
            {&t_32x, STACK_T_32X},       {&t_zorb_01, STACK_T_ZORB_01},
        };
        return list;
    }

    void SetUp() override
    {
        ASSERT_GT(t_hand.id, 0u);
        ASSERT_GT(font_3.baseSize, 0);
        FR_music_driver = silent_music_driver();
        FR_seed_rand(16);
        gfx_quiet_picture();
        PR_set_soft_timers();
        PR_start_new_game(1);
        PR_flags.GAME_ONLY = false;
        PR_jump_to_stage(16);
        ASSERT_EQ(PR_flags.demo_stage, 16);
        PR_flags.use_crt = 0;
        FR_flags.delta = 0.0f;
        PR_update_shaders();
        for (bool& p : pads_plugged) p = false;
        FR_set_vpad_source(&scripted_pads);
        // No stars: the tests read the sky, the logo and the words on it.
        for (Vector4& s : stars) s = Vector4{0.0f, 5000.0f, 0.5f, 0.0f};
        timer[41].acc = 100;  // the prompt at full strength
        timer[45].acc = 0;    // the hand not tapping
        timer[46].acc = 60;   // and at the end of its glide
        timer[6].acc = 0;
    }
    void TearDown() override
    {
        FR_set_vpad_source(nullptr);
        PR_flags.GAME_ONLY = false;
        PR_flags.demo_stage = 0;
        FR_music_driver = saved_driver_;
    }

    // The logo written to `progress` and risen by `rise` (0..1), as the menus'
    // tick leaves it; the tentacles grow with the writing.
    static void logo_at(float progress, float rise)
    {
        demo_vars.zorb_seq[0] = progress;
        demo_vars.zorb_seq[1] = rise;
        for (int i = 0; i < 37; ++i)
            if (tentacles[i]) tentacles[i]->zoom = progress;
    }
    // Menu `menu` with boxes first..last shown and opened.
    static void menu_with_boxes(int menu, int first, int last)
    {
        demo_vars.zorb_menu = menu;
        for (int slot = first; slot <= last; ++slot) textbox[slot].blend = 1.0f;
        for (int i = 0; i < 40; ++i) check_textbox();
    }
    static Image frame(const std::string& name) { return gfx_compose_frame("zorb_title_" + name); }

    FR_music_driver_struct saved_driver_ = FR_music_driver;
};

bool white(Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool dark(Color c) { return c.r < 30 && c.g < 30 && c.b < 30; }
// The logo's warm colours: orange through red to pink.
bool logo_warm(Color c) { return c.r > 200 && c.g < 190 && c.b < 150 && c.r - c.b > 90; }

// Pixels a drawing makes on black, and how many of them the frame shows in
// the same colour (within tol on every channel).
struct Match {
    int ink;
    int same;
};

Match compare_drawing(const Image& frame, const std::function<void()>& draw, int tol = 24)
{
    BeginDrawing();
    ClearBackground(BLACK);
    draw();
    Image ref = gfx_read_screen();
    EndDrawing();
    Match m{0, 0};
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            const Color r = gfx_pixel(ref, x, y);
            if (r.r < 40 && r.g < 40 && r.b < 40) continue;
            m.ink += 1;
            const Color f = gfx_pixel(frame, x, y);
            m.same += std::abs(f.r - r.r) <= tol && std::abs(f.g - r.g) <= tol && std::abs(f.b - r.b) <= tol;
        }
    UnloadImage(ref);
    return m;
}

void draw_prompt_alone(Color ink, float dx, float dy)
{
    const char* text = "- PRESS BUTTON / ENTER -";
    const float size = static_cast<float>(font_3.baseSize * 4);
    const float w = MeasureTextEx(font_3, text, size, 8.0f).x;
    DrawTextEx(font_3, text, Vector2{640.0f - w / 2.0f + dx, 720.0f - 250.0f + dy}, size, 8.0f, ink);
}

TEST_F(TitlePicture, TitleShowsTheFoggedSkyTheLogoAndTheBlinkingPromptWithItsShadow)
{
    logo_at(1.0f, 0.0f);
    Image shot = frame("title");
    // The sky (0, 55, 100) under a warm grey fog: a dull blue, never the
    // composer's own clear colour nor black.
    for (Vector2 p : {Vector2{20, 700}, Vector2{1260, 20}, Vector2{640, 620}}) {
        const Color c = gfx_pixel(shot, static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(c.b, c.r) << p.x << "," << p.y;
        EXPECT_GE(c.g, c.r) << p.x << "," << p.y;
        EXPECT_GT(c.r, 20) << "the fog lies over the sky at " << p.x << "," << p.y;
        EXPECT_LT(c.b, 160) << p.x << "," << p.y;
    }
    // The logo, 720 x 129 at scale 3, centred with its top at a third of the screen.
    const Rectangle logo{278.0f, 240.0f, 720.0f, 129.0f};
    EXPECT_GT(gfx_count(shot, logo, logo_warm), 5000);
    EXPECT_EQ(gfx_count(shot, Rectangle{0, 0, 1280, 230}, logo_warm), 0);
    // The prompt in white, its black copy 4 pixels right and down.
    const Match text = compare_drawing(shot, [] { draw_prompt_alone(WHITE, 0.0f, 0.0f); });
    ASSERT_GT(text.ink, 1000);
    EXPECT_GT(text.same, text.ink * 95 / 100);
    int shadow = 0, shadow_dark = 0;
    BeginDrawing();
    ClearBackground(BLACK);
    draw_prompt_alone(WHITE, 4.0f, 4.0f);
    Image moved = gfx_read_screen();
    EndDrawing();
    BeginDrawing();
    ClearBackground(BLACK);
    draw_prompt_alone(WHITE, 0.0f, 0.0f);
    Image front = gfx_read_screen();
    EndDrawing();
    for (int y = 440; y < 520; ++y)
        for (int x = 200; x < 1080; ++x)
            if (white(gfx_pixel(moved, x, y)) && !white(gfx_pixel(front, x, y))) {
                shadow += 1;
                shadow_dark += dark(gfx_pixel(shot, x, y));
            }
    UnloadImage(moved);
    UnloadImage(front);
    ASSERT_GT(shadow, 500);
    EXPECT_GT(shadow_dark, shadow * 95 / 100);
    UnloadImage(shot);

    // The prompt blinks with timer 41: at its low point it is a faint ghost.
    timer[41].acc = 0;
    shot = frame("title_dim");
    const Match dim = compare_drawing(shot, [] { draw_prompt_alone(WHITE, 0.0f, 0.0f); });
    EXPECT_LT(dim.same, dim.ink / 20);
    UnloadImage(shot);
}

TEST_F(TitlePicture, TheLogoClimbsWithTheRiseAndWritesItselfWithTheProgress)
{
    logo_at(1.0f, 1.0f);
    Image risen = frame("logo_risen");
    EXPECT_GT(gfx_count(risen, Rectangle{278, 30, 720, 129}, logo_warm), 5000);
    EXPECT_EQ(gfx_count(risen, Rectangle{0, 170, 1280, 550}, logo_warm), 0);
    UnloadImage(risen);

    logo_at(0.1f, 0.0f);
    Image early = frame("logo_early");
    logo_at(1.0f, 0.0f);
    Image whole = frame("logo_whole");
    const Rectangle logo{278.0f, 240.0f, 720.0f, 129.0f};
    const int started = gfx_count(early, logo, logo_warm), written = gfx_count(whole, logo, logo_warm);
    EXPECT_GT(started, 0);
    EXPECT_LT(started, written / 3);
    UnloadImage(early);
    UnloadImage(whole);
}

// The key help's lines, right-aligned at 98% of the width.
void draw_help_alone(std::initializer_list<const char*> lines)
{
    int i = 0;
    for (const char* line : lines) FR_justify_text_r_xy(line, 1280.0f * 0.98f, 10.0f + 20.0f * i++, font_3, WHITE, 2, 4);
}

TEST_F(TitlePicture, KeyHelpAtTheTopRightInTheMenusAndOnTheGamesOwnTitle)
{
    const Rectangle corner{900.0f, 0.0f, 380.0f, 80.0f};
    const struct {
        const char* name;
        bool game_only;
        int menu;
        std::initializer_list<const char*> lines;  // empty: none at all
    } cases[] = {
        {"show_title", false, 0, {}},
        {"game_title", true, 0, {"OK: ENTER", "QUIT: ESC"}},
        {"show_main", false, 1, {"MOVE: ARROWS", "OK: ENTER", "BACK: BACKSPC"}},
        {"game_audio", true, 2, {"MOVE: ARROWS", "OK: ENTER", "BACK: BACKSPC"}},
    };
    logo_at(1.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PR_flags.GAME_ONLY = c.game_only;
        demo_vars.zorb_menu = c.menu;
        Image shot = frame(std::string("help_") + c.name);
        const int ink = gfx_count(shot, corner, white);
        if (c.lines.size() == 0) {
            EXPECT_EQ(ink, 0);
        } else {
            const auto lines = c.lines;
            const Match m = compare_drawing(shot, [&lines] { draw_help_alone(lines); });
            ASSERT_GT(m.ink, 100);
            EXPECT_EQ(m.same, m.ink);
            EXPECT_LE(ink, m.ink + 10) << "no other line drawn";
        }
        UnloadImage(shot);
    }
}

TEST_F(TitlePicture, MainMenuDrawsItsNineBoxesWithoutThePrompt)
{
    logo_at(1.0f, 1.0f);
    menu_with_boxes(1, 0, 8);
    Image shot = frame("main_menu");
    // The white frame at the middle of each box's top edge (rounded lines
    // grow outward from the box).
    for (int slot = 0; slot <= 8; ++slot) {
        const Rectangle& p = textbox[slot].pos;
        const Rectangle edge{p.x - 20.0f, p.y - p.height / 2.0f - 6.0f, 40.0f, 6.0f};
        EXPECT_GT(gfx_count(shot, edge, white), 150) << "box " << slot;
    }
    UnloadImage(shot);

    // Faded out, the same boxes leave their edges bare; and with the stage
    // panel gone, the prompt's place shows nothing of it.
    for (int slot = 0; slot <= 8; ++slot) textbox[slot].blend = 0.0f;
    shot = frame("main_menu_faded");
    for (int slot = 4; slot <= 8; ++slot) {
        const Rectangle& p = textbox[slot].pos;
        EXPECT_EQ(gfx_count(shot, Rectangle{p.x - 20.0f, p.y - p.height / 2.0f - 6.0f, 40.0f, 6.0f}, white), 0)
            << "box " << slot;
    }
    EXPECT_EQ(gfx_count(shot, Rectangle{300, 460, 680, 50}, white), 0);
    EXPECT_EQ(gfx_count(shot, Rectangle{300, 460, 680, 50}, dark), 0);
    UnloadImage(shot);
}

TEST_F(TitlePicture, HandRestsWhereItsGlideEndsAndStartsWhereTheLastOneEnded)
{
    logo_at(1.0f, 1.0f);
    menu_with_boxes(1, 0, 8);
    demo_vars.hand_last = Vector2{900.0f, 600.0f};
    PR_move_hand_to_box(5);  // the glide restarts from the hand's last goal
    demo_vars.hand_last = Vector2{900.0f, 600.0f};
    const Vector2 goal = demo_vars.hand_dest;
    const struct {
        const char* name;
        int t46;
        Vector2 at;
        Vector2 not_at;
    } moments[] = {
        {"hand_start", 0, Vector2{900.0f, 600.0f}, goal},
        {"hand_end", 60, goal, Vector2{900.0f, 600.0f}},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        timer[46].acc = m.t46;
        Image shot = frame(m.name);
        const Vector2 at = m.at, not_at = m.not_at;
        const Match here = compare_drawing(shot, [at] { DrawTextureEx(t_hand, at, 0.0f, 3.0f, WHITE); }, 8);
        const Match there = compare_drawing(shot, [not_at] { DrawTextureEx(t_hand, not_at, 0.0f, 3.0f, WHITE); }, 8);
        ASSERT_GT(here.ink, 200);
        EXPECT_EQ(here.same, here.ink);
        EXPECT_LT(there.same, there.ink / 2);
        UnloadImage(shot);
    }
}

TEST_F(TitlePicture, AudioMenuPutsTheHandOnTheSelectedSlidersKnob)
{
    logo_at(1.0f, 1.0f);
    menu_with_boxes(2, 9, 11);
    demo_vars.zorb_s_sel = 11;
    textbox[11].highlight = true;
    demo_vars.zorb_sfx = 0.25f;
    Image shot = frame("audio_menu");
    const textbox_struct& b = textbox[11];
    const float knob = FR_rescale(0.25f, 0.0f, 1.0f, b.pos.x - 0.38f * b.pos.width, b.pos.x + 0.45f * b.pos.width);
    const Vector2 at{knob - 38.0f, b.pos.y};
    EXPECT_EQ(demo_vars.hand_dest.x, at.x);
    const Match hand = compare_drawing(shot, [at] { DrawTextureEx(t_hand, at, 0.0f, 3.0f, WHITE); }, 8);
    ASSERT_GT(hand.ink, 200);
    EXPECT_EQ(hand.same, hand.ink);
    UnloadImage(shot);
}

// A panel's input label (the gamepad's cell of t_32x) and the note under it,
// drawn alone where the panel puts them.
void draw_label_alone(int slot, int input, float lift)
{
    const textbox_struct& b = textbox[slot];
    const float sx = 0.0f, sy = input == PR_ZORB_INPUT_GAMEPAD_1 ? 46.0f : 53.0f;
    const float w = input == PR_ZORB_INPUT_GAMEPAD_1 ? 26.0f : 27.0f;
    const float offset = input == PR_ZORB_INPUT_GAMEPAD_1 ? 39.0f : 40.5f;
    DrawTexturePro(t_32x, Rectangle{sx, sy, w, 7.0f}, Rectangle{b.pos.x - offset, b.pos.y + 80.0f - lift, w * 3.0f, 21.0f},
                   Vector2{0.0f, 0.0f}, 0.0f, YELLOW);
}

void draw_note_alone(int slot, const char* note)
{
    const textbox_struct& b = textbox[slot];
    FR_justify_text_xy(note, b.pos.x, b.pos.y + 80.0f - PR_STANDIN_NOTE_LIFT + 21.0f + PR_STANDIN_NOTE_GAP, font_3,
                       YELLOW, PR_STANDIN_NOTE_SCALE, PR_STANDIN_NOTE_SPACING);
}

TEST_F(TitlePicture, APanelWhoseGamepadIsMissingNamesTheKeysThatStandIn)
{
    logo_at(1.0f, 1.0f);
    menu_with_boxes(1, 0, 8);
    PR_place_hand(1100.0f, 660.0f);  // off the panels' labels
    const struct {
        const char* name;
        bool game_only;
        int input[2];
        bool plugged[2];
        const char* note[2];  // expected under P1 and P2, nullptr: none
    } cases[] = {
        {"both_missing", true, {PR_ZORB_INPUT_GAMEPAD_1, PR_ZORB_INPUT_GAMEPAD_2}, {false, false},
         {"NO PAD: ARROWS", "NO PAD: WASD"}},
        {"both_plugged", true, {PR_ZORB_INPUT_GAMEPAD_1, PR_ZORB_INPUT_GAMEPAD_2}, {true, true}, {nullptr, nullptr}},
        // Player 2 on the first gamepad, which is plugged; player 1 on the missing second.
        {"crossed", true, {PR_ZORB_INPUT_GAMEPAD_2, PR_ZORB_INPUT_GAMEPAD_1}, {true, false},
         {"NO PAD: ARROWS", nullptr}},
        {"keys_and_bot", true, {PR_ZORB_INPUT_ARROWS, PR_ZORB_INPUT_BOT}, {false, false}, {nullptr, nullptr}},
        // In the show the fight is the computer's whatever the panels say.
        {"show", false, {PR_ZORB_INPUT_GAMEPAD_1, PR_ZORB_INPUT_GAMEPAD_2}, {false, false}, {nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PR_flags.GAME_ONLY = c.game_only;
        demo_vars.zorb_input[0] = c.input[0];
        demo_vars.zorb_input[1] = c.input[1];
        pads_plugged[0] = c.plugged[0];
        pads_plugged[1] = c.plugged[1];
        Image shot = frame(std::string("pad_") + c.name);
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p == 0 ? "P1" : "P2");
            const textbox_struct& b = textbox[p];
            const char* note = c.note[p];
            EXPECT_STREQ(PR_input_standin_note(p), note);
            // The gamepad's label: in its usual place, or lifted over the note.
            const int input = c.input[p];
            if (input == PR_ZORB_INPUT_GAMEPAD_1 || input == PR_ZORB_INPUT_GAMEPAD_2) {
                const float lift = note ? PR_STANDIN_NOTE_LIFT : 0.0f;
                const Match label = compare_drawing(shot, [p, input, lift] { draw_label_alone(p, input, lift); });
                ASSERT_GT(label.ink, 100);
                EXPECT_EQ(label.same, label.ink);
            }
            if (note) {
                const Match m = compare_drawing(shot, [p, note] { draw_note_alone(p, note); });
                ASSERT_GT(m.ink, 100);
                EXPECT_EQ(m.same, m.ink);
            } else {
                // Nothing between the label and the panel's lower frame.
                const Rectangle below{b.pos.x - 100.0f, b.pos.y + 102.0f, 200.0f, 4.0f};
                EXPECT_EQ(gfx_count(shot, below, [](Color k) { return k.r > 200 && k.g > 200 && k.b < 90; }), 0);
            }
        }
        UnloadImage(shot);
    }
}

}  // namespace

namespace {

TEST_F(TitlePicture, ControlsChartNamesEachKeySetUnderTheKeyHelp)
{
    logo_at(1.0f, 1.0f);
    menu_with_boxes(7, 18, 18);
    const char* headings[3] = {"ARROW KEY SET", "WASD KEY SET", "GAMEPAD SET"};
    const textbox_struct& b = textbox[18];
    for (int sel = 0; sel < 3; ++sel) {
        SCOPED_TRACE(headings[sel]);
        demo_vars.zorb_c_sel = sel;
        Image shot = frame(std::string("controls_") + std::to_string(sel));
        const char* heading = headings[sel];
        const Match m = compare_drawing(
            shot, [&b, heading] { FR_justify_text_xy(heading, b.pos.x, b.pos.y - 0.45f * b.pos.height, font_3, ORANGE, 5, 10); });
        ASSERT_GT(m.ink, 200);
        EXPECT_EQ(m.same, m.ink);
        // The key help stays above the chart's frame.
        const Match help = compare_drawing(shot, [] { draw_help_alone({"MOVE: ARROWS", "OK: ENTER", "BACK: BACKSPC"}); });
        EXPECT_EQ(help.same, help.ink);
        UnloadImage(shot);
    }
}

}  // namespace
