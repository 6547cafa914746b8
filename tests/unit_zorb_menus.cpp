// The game's title and menus, played frame by frame through the real pad
// mapping, soft timers and logic tick: the main menu's navigation, the
// sub-menus and their way back, the values they change, START into the match,
// and the show's own title, which its scripted presses always lead into the
// fight whatever keys the viewer holds.
#include <random>
#include <set>
#include <utility>

#include "fight_support.h"

namespace {

std::set<int> held_keys;
const FR_vpad_source_struct keyboard = {
    [](int key) { return held_keys.count(key) > 0; }, nullptr, nullptr, nullptr, nullptr,
};

class ZorbMenus : public FightShowTest {
protected:
    std::filesystem::path dir_;
    std::string config_path_;

    void SetUp() override
    {
        FightShowTest::SetUp();
        held_keys.clear();
        FR_set_vpad_source(&keyboard);
        dir_ = std::filesystem::temp_directory_path() / ("telemurk_menus_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        config_path_ = (dir_ / "zorb.cfg").string();
        PR_zorb_config_path = config_path_.c_str();
    }
    void TearDown() override
    {
        PR_zorb_config_path = "zorb.cfg";
        std::filesystem::remove_all(dir_);
        FightShowTest::TearDown();
    }

    // The title entered as the game alone or as the show enters it.
    static void enter_title(bool game_only)
    {
        PR_flags.GAME_ONLY = game_only;
        PR_flags.demo_stage = 15;
        PR_next_stage();
        ASSERT_EQ(PR_flags.demo_stage, 16);
        ASSERT_GT(demo_vars.player_1, 0);
    }
    // The main menu open with the selection and the hand on `box`.
    static void main_menu_at(int box)
    {
        demo_vars.zorb_menu = PR_ZORB_MENU_MAIN;
        demo_vars.zorb_menu_swap = 0;
        demo_vars.zorb_s_sel = box;
        PR_move_hand_to_box(box);
    }
    // One 60 Hz frame as the program runs it: the pads, the soft timers, one logic tick.
    static void frame(std::set<int> keys = {})
    {
        held_keys = std::move(keys);
        FR_map_vpads();
        FR_update_timers_by(1.0f / 60.0f);
        PR_logic_tick();
    }
    // A key held for a few frames, then let go.
    static void press(int key, int frames = 3)
    {
        for (int i = 0; i < frames; ++i) frame({key});
        frame();
    }
    static Vector2 hand_point(int box)
    {
        const Rectangle& p = textbox[box].pos;
        return Vector2{p.x - p.width * 0.25f, p.y + p.height * 0.25f};
    }
};

TEST_F(ZorbMenus, TheMainMenuMovesBetweenItsBoxesByTheTable)
{
    enter_title(true);
    press(KEY_ENTER);
    ASSERT_EQ(demo_vars.zorb_menu, PR_ZORB_MENU_MAIN);
    ASSERT_EQ(demo_vars.zorb_menu_swap, 9);

    constexpr int STAY = -1;
    const struct {
        int from, left, right, up, down;
    } table[] = {
        {0, STAY, 1, STAY, 3}, {1, 0, 2, STAY, 3}, {2, 1, 4, STAY, 3}, {3, STAY, 8, 0, STAY}, {4, 2, STAY, STAY, 5},
        {5, 2, STAY, 4, 6},    {6, 2, STAY, 5, 7}, {7, 2, STAY, 6, 8}, {8, 2, STAY, 7, STAY},
    };
    for (const auto& row : table) {
        const std::pair<int, int> moves[] = {{KEY_LEFT, row.left}, {KEY_RIGHT, row.right}, {KEY_UP, row.up},
                                             {KEY_DOWN, row.down}};
        for (const auto& [key, to] : moves) {
            SCOPED_TRACE("from box " + std::to_string(row.from) + ", key " + std::to_string(key));
            main_menu_at(row.from);
            press(key, 10);  // held: still one move
            EXPECT_EQ(demo_vars.zorb_s_sel, to == STAY ? row.from : to);
            EXPECT_EQ(demo_vars.zorb_menu, PR_ZORB_MENU_MAIN);
            const Vector2 hand = hand_point(to == STAY ? row.from : to);
            EXPECT_FLOAT_EQ(demo_vars.hand_dest.x, hand.x);
            EXPECT_FLOAT_EQ(demo_vars.hand_dest.y, hand.y);
            for (int box = 0; box <= 17; ++box)
                ASSERT_EQ(textbox[box].highlight, box == demo_vars.zorb_s_sel) << "box " << box;
        }
    }
}

// OK opens each box's menu with its fade; OK or Backspace (the pending notice
// takes either) returns to the box it came from, or to AUDIO from the sliders.
TEST_F(ZorbMenus, EachSubMenuOpensWithItsFadeAndLeadsBackToItsBox)
{
    enter_title(true);
    const struct {
        int from;
        int menu, fade, selection;  // after OK
        int close_key;
        int back_fade, back_selection;
    } table[] = {
        {0, 3, 3, 13 + PR_ZORB_INPUT_GAMEPAD_1, KEY_BACKSPACE, 4, 0},
        {1, 4, 3, 13 + PR_ZORB_INPUT_BOT, KEY_BACKSPACE, 4, 1},
        {2, 5, 5, 2, KEY_ENTER, 6, 2},
        {3, 5, 5, 3, KEY_BACKSPACE, 6, 3},
        {6, 2, 1, 10, KEY_BACKSPACE, 2, 6},
        {7, 7, 7, 7, KEY_ENTER, 8, 7},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("box " + std::to_string(row.from));
        main_menu_at(row.from);
        press(KEY_ENTER);
        EXPECT_EQ(demo_vars.zorb_menu, row.menu);
        EXPECT_EQ(demo_vars.zorb_menu_swap, row.fade);
        EXPECT_EQ(demo_vars.zorb_s_sel, row.selection);
        // The fade ends with the sub-menu shown and the main menu dimmed.
        for (int i = 0; i < 30 && demo_vars.zorb_menu_swap != 0; ++i) frame();
        EXPECT_EQ(demo_vars.zorb_menu_swap, 0);
        EXPECT_FLOAT_EQ(textbox[0].blend, 0.1f);

        press(row.close_key);
        EXPECT_EQ(demo_vars.zorb_menu, PR_ZORB_MENU_MAIN);
        EXPECT_EQ(demo_vars.zorb_menu_swap, row.back_fade);
        EXPECT_EQ(demo_vars.zorb_s_sel, row.back_selection);
        const Vector2 hand = hand_point(row.back_selection);
        EXPECT_FLOAT_EQ(demo_vars.hand_dest.x, hand.x);
        EXPECT_FLOAT_EQ(demo_vars.hand_dest.y, hand.y);
        for (int i = 0; i < 30 && demo_vars.zorb_menu_swap != 0; ++i) frame();
        EXPECT_FLOAT_EQ(textbox[0].blend, 1.0f);
        for (int box = 9; box <= 19; ++box) EXPECT_FLOAT_EQ(textbox[box].blend, 0.0f) << "box " << box;
    }
}

TEST_F(ZorbMenus, LivesAndDamageCycleOnceForEachPressOfOk)
{
    enter_title(true);
    const struct {
        int box;
        int* value;
        std::vector<int> seen;
    } table[] = {
        {4, &demo_vars.zorb_lives, {4, 5, 1, 2, 3}},
        {5, &demo_vars.zorb_damage, {5, 1, 2, 3, 4}},
    };
    for (const auto& row : table) {
        main_menu_at(row.box);
        std::vector<int> seen;
        for (size_t i = 0; i < row.seen.size(); ++i) {
            press(KEY_ENTER, 12);
            seen.push_back(*row.value);
        }
        EXPECT_EQ(seen, row.seen) << "box " << row.box;
        EXPECT_EQ(demo_vars.zorb_menu, PR_ZORB_MENU_MAIN);
        EXPECT_EQ(demo_vars.zorb_menu_swap, 0);
    }
}

TEST_F(ZorbMenus, TheInputMenuStepsWithinItsChoicesAndOkSetsThePlayersInput)
{
    enter_title(true);
    const Color orange{255, 145, 0, 255}, blue{23, 72, 198, 255};
    for (int player : {0, 1}) {
        SCOPED_TRACE("player " + std::to_string(player));
        demo_vars.zorb_input[player] = PR_ZORB_INPUT_WASD;
        main_menu_at(player);
        press(KEY_ENTER);
        EXPECT_EQ(demo_vars.zorb_s_sel, 14);
        const struct {
            int key, selection, input;
        } steps[] = {
            {KEY_UP, 13, 1},   {KEY_UP, 13, 1},    // up at the first choice stays
            {KEY_ENTER, 13, 0}, {KEY_DOWN, 14, 0}, {KEY_DOWN, 15, 0}, {KEY_DOWN, 16, 0},
            {KEY_DOWN, 17, 0}, {KEY_DOWN, 17, 0},  // down at the last choice stays
            {KEY_ENTER, 17, 4}, {KEY_UP, 16, 4},   {KEY_ENTER, 16, 3},
        };
        for (const auto& s : steps) {
            press(s.key);
            EXPECT_EQ(demo_vars.zorb_s_sel, s.selection);
            EXPECT_EQ(demo_vars.zorb_input[player], s.input);
            for (int box = 13; box <= 17; ++box) {
                const Color want = box == 13 + s.input ? orange : blue;
                EXPECT_EQ(textbox[box].background.b, want.b) << "box " << box;
            }
        }
        EXPECT_EQ(demo_vars.zorb_input[1 - player], player == 0 ? PR_ZORB_INPUT_BOT : PR_ZORB_INPUT_GAMEPAD_2);
        press(KEY_BACKSPACE);
        EXPECT_EQ(demo_vars.zorb_s_sel, player);
    }
}

TEST_F(ZorbMenus, TheSlidersMoveEveryTickADirectionIsHeldWithinZeroToOne)
{
    enter_title(true);
    main_menu_at(6);
    press(KEY_ENTER);
    ASSERT_EQ(demo_vars.zorb_menu, PR_ZORB_MENU_AUDIO);
    ASSERT_EQ(demo_vars.zorb_s_sel, 10);
    float& music = demo_vars.zorb_music;
    float& sound = demo_vars.zorb_sfx;

    for (int i = 0; i < 5; ++i) frame({KEY_RIGHT});
    EXPECT_FLOAT_EQ(music, 1.0f);
    for (int i = 0; i < 25; ++i) frame({KEY_LEFT});
    EXPECT_NEAR(music, 0.75f, 1e-4f);
    music = 0.0f;
    for (int i = 0; i < 3; ++i) frame({KEY_LEFT});
    EXPECT_FLOAT_EQ(music, 0.0f);
    frame({KEY_LEFT, KEY_RIGHT});
    EXPECT_FLOAT_EQ(music, 0.01f);
    for (int i = 0; i < 5; ++i) frame({KEY_LEFT, KEY_RIGHT});
    EXPECT_NEAR(music, 0.01f, 1e-6f);

    press(KEY_DOWN);
    EXPECT_EQ(demo_vars.zorb_s_sel, 11);
    const float music_then = music;
    for (int i = 0; i < 3; ++i) frame({KEY_LEFT});
    EXPECT_NEAR(sound, 0.97f, 1e-4f);
    EXPECT_FLOAT_EQ(music, music_then);
    press(KEY_UP);
    EXPECT_EQ(demo_vars.zorb_s_sel, 10);
}

// START: no more navigation, the screen fades to black on timer 68, and the
// match begins with the lives and inputs the menus set; the game alone keeps
// its settings.
TEST_F(ZorbMenus, StartIgnoresTheMenusAndEntersTheMatchWithTheirSettings)
{
    enter_title(true);
    main_menu_at(4);
    press(KEY_ENTER);
    press(KEY_ENTER);  // 5 lives
    demo_vars.zorb_input[0] = PR_ZORB_INPUT_WASD;
    main_menu_at(8);
    press(KEY_ENTER, 1);
    ASSERT_EQ(demo_vars.zorb_menu_swap, PR_ZORB_MATCH_STARTING);
    EXPECT_TRUE(timer[68].en);
    EXPECT_TRUE(std::filesystem::exists(config_path_)) << "the game alone saves its settings on START";

    const int keys[] = {KEY_UP, KEY_LEFT, KEY_ENTER, KEY_BACKSPACE, KEY_DOWN};
    float last_fade = -1.0f;
    int frames = 1;  // the frame after START's
    for (int key : keys) {
        frame({key});
        frames += 1;
        ASSERT_EQ(PR_flags.demo_stage, 16);
        EXPECT_EQ(demo_vars.zorb_s_sel, 8);
        EXPECT_EQ(demo_vars.zorb_menu, PR_ZORB_MENU_MAIN);
        EXPECT_EQ(demo_vars.zorb_lives, 5);
        EXPECT_GT(PR_flags.force_fade, last_fade);
        last_fade = PR_flags.force_fade;
        EXPECT_EQ(PR_flags.force_color.a, 255);
    }
    while (PR_flags.demo_stage == 16 && frames < 100) {
        frame();
        frames += 1;
    }
    // 60 steps of timer 68 at 200 a second are 18 frames, give or take the
    // part of a step carried from frame to frame.
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 19);
    ASSERT_EQ(PR_flags.demo_stage, 14);
    for (int p : {demo_vars.player_1, demo_vars.player_2}) EXPECT_EQ(actors[p].lives, 5);
    EXPECT_EQ(actors[demo_vars.player_1].controller, FR_PAD_KEYS_WASD);
    EXPECT_EQ(demo_vars.zorb_input[1], PR_ZORB_INPUT_BOT);
}

// The show's title: whatever the viewer presses, the four scripted presses
// leave the title, go down to the stage panel, right to START and start the
// match, and the show goes on into its fight.
TEST_F(ZorbMenus, TheShowsTitleReachesTheFightByItsScriptedPressesAlone)
{
    const int stray_keys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_BACKSPACE};
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        enter_title(false);
        std::mt19937 rng(seed);
        std::set<int> held;
        std::vector<std::pair<int, int>> path = {{demo_vars.zorb_menu, demo_vars.zorb_s_sel}};
        int frames = 0, last_clock = 0;
        while (PR_flags.demo_stage == 16 && frames < 1000) {
            // Keys go down and up at random moments, a few at once.
            if (rng() % 8 == 0) {
                const int key = stray_keys[rng() % 6];
                if (held.count(key)) held.erase(key);
                else held.insert(key);
            }
            last_clock = timer[69].acc;
            frame(held);
            frames += 1;
            const std::pair<int, int> now{demo_vars.zorb_menu, demo_vars.zorb_s_sel};
            if (PR_flags.demo_stage == 16 && now != path.back()) path.push_back(now);
        }
        const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {1, 3}, {1, 8}};
        EXPECT_EQ(path, expected);
        ASSERT_EQ(PR_flags.demo_stage, 14);
        EXPECT_GE(last_clock, 1521);
        EXPECT_LT(last_clock, 1521 + 70) << "the match follows START by timer 68's 60 steps";
        EXPECT_EQ(demo_vars.zorb_input[0], PR_ZORB_INPUT_BOT);
        EXPECT_EQ(demo_vars.zorb_input[1], PR_ZORB_INPUT_BOT);
        EXPECT_FALSE(std::filesystem::exists(config_path_)) << "the show keeps no settings";
    }
}

}  // namespace
