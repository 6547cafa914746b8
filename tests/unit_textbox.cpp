// Text boxes (schedule, word layout, bad slots), the pop-up's timing and the
// television menu's model and text tables, without a window.
#include <cstring>
#include <string>
#include <vector>

#include "support.h"

namespace {

// Puts the shared timers, variables, box table and pop-up back to a known state before each test,
// since these globals outlive a single test. The background offsets box_tex_x and box_tex_y are
// not set here, so a test that reads them must set them itself.
class Boxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(timer, 0, sizeof timer);
        FR_clear_variables();
        init_textboxes();
        pop_up = PR_popup_struct{};
    }
};

// --- the open / type / hold / close schedule --------------------------------------

struct ScheduleCase {
    const char* name;
    int message;    // index into textbox_messages, -1 = none
    int delay, duration;
    bool hold;
    int open_at;    // tick on which mode becomes open (-1: never within the run)
    int close_at;   // tick on which closing starts
    int gone_at;    // tick on which the box is disabled
};

// Opening needs 1 / 0.075 = 13.3 ticks, so 14. "P1" is complete at 16, its 5 ticks are passed at
// 22, and 14 more end at 36. "AUDIO LEVEL" has 11 characters: complete at 25, passed at 26, gone
// at 40. A delay of 3 moves everything by 3. A duration of -1, a hold, or a missing message keeps
// the box open.
TEST_F(Boxes, OpenTypeHoldAndCloseOnSchedule)
{
    // Opening takes 14 ticks of 0.075; a message types one character per tick;
    // the duration counts from the complete text and closes once passed;
    // closing takes 14 ticks.
    const ScheduleCase cases[] = {
        {"P1 for 5", 0, 0, 5, false, 14, 22, 36},
        {"delay 3", 0, 3, 5, false, 17, 25, 39},
        {"AUDIO LEVEL for 0", 10, 0, 0, false, 14, 26, 40},
        {"until closed", 8, 0, -1, false, 14, -1, -1},
        {"held", 0, 0, 5, true, 14, -1, -1},
        {"no message", -1, 0, 5, false, 14, -1, -1},
    };
    for (const ScheduleCase& c : cases) {
        // Cases that never close leave slot 4 enabled, so the table is reset before the next one.
        init_textboxes();
        trigger_textbox(4, 640, 360, 400, 100, c.message, c.delay, c.duration);
        // The hold flag is not an argument of trigger_textbox, so it is set on the slot
        // afterwards, before the first tick.
        textbox[4].hold = c.hold;
        int open_at = -1, close_at = -1, gone_at = -1;
        // The latest event in the table is at tick 40, so a value still at -1 after 600 ticks
        // means the event doesn't come.
        for (int tick = 1; tick <= 600; ++tick) {
            check_textbox();
            // The test for a negative value keeps the first tick of each event; later ticks in the
            // same mode don't overwrite it.
            if (open_at < 0 && textbox[4].mode == PR_BOX_OPEN) open_at = tick;
            if (close_at < 0 && textbox[4].mode == PR_BOX_CLOSING) close_at = tick;
            if (gone_at < 0 && !textbox[4].enabled) gone_at = tick;
            // A delayed box counts up from minus the delay, so its mode stays negative and its
            // scale at 0 until the wait is over.
            if (tick < c.delay) {
                EXPECT_LT(textbox[4].mode, 0) << c.name << " tick " << tick;
                EXPECT_FLOAT_EQ(textbox[4].scale, 0.0f) << c.name;
            }
        }
        EXPECT_EQ(open_at, c.open_at) << c.name;
        EXPECT_EQ(close_at, c.close_at) << c.name;
        EXPECT_EQ(gone_at, c.gone_at) << c.name;
        if (c.gone_at > 0) {
            EXPECT_FLOAT_EQ(textbox[4].scale, 0.0f) << c.name;
            EXPECT_EQ(textbox[4].viewable_text, 0) << c.name;
        } else {
            // Fourteen steps of 0.075 add up to 1.05, so the scale has to be cut off at exactly 1.
            EXPECT_FLOAT_EQ(textbox[4].scale, 1.0f) << c.name;
            // The message index may be -1, which must not be used to index the message table.
            if (c.message >= 0) {
                EXPECT_EQ(textbox[4].viewable_text, static_cast<int>(std::strlen(textbox_messages[c.message])))
                    << c.name;
            }
        }
    }
}

// Without the hold this box would start closing at tick 14 + 2 + 2 + 1 = 19. After 100 held ticks
// that is long past, so the very next tick closes it; the duration doesn't start again on release.
TEST_F(Boxes, ReleasingTheHoldClosesAnOverdueBox)
{
    trigger_textbox(0, 100, 100, 200, 80, 0, 0, 2);
    textbox[0].hold = true;
    for (int i = 0; i < 100; ++i) check_textbox();
    EXPECT_EQ(textbox[0].mode, PR_BOX_OPEN);
    textbox[0].hold = false;
    check_textbox();
    EXPECT_EQ(textbox[0].mode, PR_BOX_CLOSING);
}

TEST_F(Boxes, TriggerSetsTheOpeningLookAndKeepsTheType)
{
    // The type is given to the slot before the trigger, because trigger_textbox takes no type and
    // must leave this one alone.
    textbox[7].type = 7;
    trigger_textbox(7, 300, 200, 500, 120, 19, 4, 30);
    const textbox_struct& b = textbox[7];
    EXPECT_TRUE(b.enabled);
    EXPECT_EQ(b.type, 7);
    // The delay is stored as a negative mode, so a delay of 4 starts at -4.
    EXPECT_EQ(b.mode, -4);
    EXPECT_STREQ(b.msg, "FEATURE PENDING");
    EXPECT_FLOAT_EQ(b.pos.x, 300.0f);
    EXPECT_FLOAT_EQ(b.pos.y, 200.0f);
    EXPECT_FLOAT_EQ(b.pos.width, 500.0f);
    EXPECT_FLOAT_EQ(b.pos.height, 120.0f);
    EXPECT_EQ(b.border_style, 2);
    EXPECT_FLOAT_EQ(b.text_scale, 3.0f);
    // Triggering the same slot again without a message must clear the old text pointer, or the
    // previous text would show in the new box.
    trigger_textbox(7, 300, 200, 500, 120, -1, 0, 30);
    EXPECT_EQ(textbox[7].msg, nullptr);
}

TEST_F(Boxes, BackgroundScrollsEverySecondTick)
{
    box_tex_x = 0.0f;
    box_tex_y = 0.0f;
    // Ten ticks make five moves of 0.5, to the left in x and down in y, which gives -2.5 and 2.5.
    for (int i = 0; i < 10; ++i) check_textbox();
    EXPECT_FLOAT_EQ(box_tex_x, -2.5f);
    EXPECT_FLOAT_EQ(box_tex_y, 2.5f);
}

// --- word layout --------------------------------------------------------------------

TEST_F(Boxes, SplitsAtSpacesAndCommasAndDropsThem)
{
    // A run of separators counts as one, and those at either end yield no empty words: "one,two,,
    // three " gives three words and " , " gives none.
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"START", {"START"}},
        {"AUDIO LEVEL", {"AUDIO", "LEVEL"}},
        {"Fact: Tentacles are muscular hydrostats...", {"Fact:", "Tentacles", "are", "muscular", "hydrostats..."}},
        {"  one,two,, three ", {"one", "two", "three"}},
        {"", {}},
        {" , ", {}},
    };
    for (const auto& c : cases) {
        PR_text_layout_struct layout;
        ASSERT_EQ(PR_split_words(c.text, &layout), static_cast<int>(c.words.size())) << c.text;
        for (int i = 0; i < layout.count; ++i)
            EXPECT_EQ(std::string(c.text + layout.words[i].start, layout.words[i].length), c.words[i]) << c.text;
    }
    PR_text_layout_struct layout;
    EXPECT_EQ(PR_split_words(nullptr, &layout), 0);
}

TEST_F(Boxes, WrapsAWordThatWouldPassTheLimitOntoANewLine)
{
    struct WrapCase {
        const char* name;
        std::vector<float> widths;
        float space, max;
        std::vector<int> lines;  // line of each word
        std::vector<float> xs;   // left edge of each word on its line
    };
    // A word stays if its right edge, with the space before it, is at most the limit: 50 + 10 + 40
    // = 100 fits, 50 + 10 + 41 = 101 wraps. A word wider than the limit is not split, and as the
    // first word it doesn't leave an empty line above it.
    const WrapCase cases[] = {
        {"all on one line", {30, 40, 20}, 10, 200, {0, 0, 0}, {0, 40, 90}},
        {"ending exactly at the limit stays", {50, 40}, 10, 100, {0, 0}, {0, 60}},
        {"one past the limit wraps", {50, 41}, 10, 100, {0, 1}, {0, 0}},
        {"a long first word keeps its line", {150, 20, 20}, 10, 100, {0, 1, 1}, {0, 0, 30}},
        {"a long later word gets a line of its own", {20, 150, 20}, 10, 100, {0, 1, 2}, {0, 0, 0}},
        {"three lines", {60, 60, 60}, 5, 100, {0, 1, 2}, {0, 0, 0}},
    };
    for (const WrapCase& c : cases) {
        PR_text_layout_struct layout{};
        layout.count = static_cast<int>(c.widths.size());
        // The widths are filled in by hand, so wrapping is checked without a font or a call to
        // PR_split_words.
        for (int i = 0; i < layout.count; ++i) layout.words[i].width = c.widths[i];
        PR_wrap_words(&layout, c.space, c.max);
        // Lines are numbered from 0, so the last word's line plus one is the number of lines.
        EXPECT_EQ(layout.lines, c.lines.back() + 1) << c.name;
        for (int i = 0; i < layout.count; ++i) {
            EXPECT_EQ(layout.words[i].line, c.lines[i]) << c.name << " word " << i;
            EXPECT_FLOAT_EQ(layout.words[i].x, c.xs[i]) << c.name << " word " << i;
        }
    }
    // The one-line width spans the words and the spaces between them (for centring).
    PR_text_layout_struct layout{};
    layout.count = 2;
    layout.words[0].width = 30;
    layout.words[1].width = 40;
    PR_wrap_words(&layout, 10, 500);
    // 30 + 10 + 40 = 80: no space is counted after the last word, which would push centred text to
    // the left.
    EXPECT_FLOAT_EQ(layout.line_width[0], 80.0f);
}

TEST_F(Boxes, TextBlockIsCentredOnTheBox)
{
    // One line: centred; k breaks: k + 1 lines 1.25 line heights apart.
    EXPECT_FLOAT_EQ(PR_box_text_top(300.0f, 1, 40.0f), 280.0f);
    // Two lines of 40 plus one gap of 10 make a block of 90, so its top is 45 above the centre, at
    // 255. Three lines and two gaps make 140 and start at 230.
    EXPECT_FLOAT_EQ(PR_box_text_top(300.0f, 2, 40.0f), 300.0f - (10.0f + 80.0f) / 2.0f);
    EXPECT_FLOAT_EQ(PR_box_text_top(300.0f, 3, 40.0f), 300.0f - (20.0f + 120.0f) / 2.0f);
}

// --- bad slots ------------------------------------------------------------------------

TEST_F(Boxes, BadSlotsAreLoggedAndChangeNothing)
{
    LogCapture capture;
    demo_vars.hand_dest = Vector2{11.0f, 22.0f};
    // The whole table is compared byte by byte, so a write to any slot is noticed, not just one to
    // the slot asked for.
    std::vector<unsigned char> before(sizeof textbox);
    std::memcpy(before.data(), textbox, sizeof textbox);
    trigger_textbox(32, 1, 2, 3, 4, 0, 0, 5);
    trigger_textbox(-1, 1, 2, 3, 4, 0, 0, 5);
    PR_draw_textbox_adders(32, 0);
    draw_text_box(-7);
    // The hand's target was given a known value above; finding it unchanged shows that the call
    // returns before it moves the hand.
    PR_move_hand_to_box(32);
    EXPECT_EQ(std::memcmp(before.data(), textbox, sizeof textbox), 0);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.x, 11.0f);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.y, 22.0f);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[ ERROR ] : Slot OOB in call to trigger_textbox. Slot = 32");
    EXPECT_EQ(lines[1], "[ ERROR ] : Slot OOB in call to trigger_textbox. Slot = -1");
    EXPECT_EQ(lines[2], "[ ERROR ] : Slot OOB in call to PR_draw_textbox_adders. Slot = 32");
    EXPECT_EQ(lines[3], "[ ERROR ] : Slot OOB in call to draw_text_box. Slot = -7");
    EXPECT_EQ(lines[4], "[ ERROR ] : Slot OOB in call to PR_move_hand_to_box. Slot = 32");
}

// Box positions are centres. The target is a quarter of the size left of and below the centre: x =
// 640 - 400 / 4 = 540 and y = 300 + 200 / 4 = 350. The previous target is kept in hand_last.
TEST_F(Boxes, HandGoesAQuarterIntoTheBox)
{
    trigger_textbox(3, 640, 300, 400, 200, 3, 0, -1);
    demo_vars.hand_dest = Vector2{5.0f, 6.0f};
    PR_move_hand_to_box(3);
    EXPECT_FLOAT_EQ(demo_vars.hand_last.x, 5.0f);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.x, 540.0f);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.y, 350.0f);
}

// --- pop-ups ------------------------------------------------------------------------

TEST_F(Boxes, PopupWaitsGrowsHoldsAndShrinksByTimer51)
{
    PR_start_popup(640.0f, 200.0f, 3, 2, 400);
    EXPECT_EQ(pop_up.stage, PR_POPUP_IN);
    // The timer starts below zero, which gives 30 ticks of waiting before the pop-up begins to
    // grow.
    EXPECT_EQ(timer[PR_POPUP_TIMER].acc, -30);
    EXPECT_FLOAT_EQ(pop_up.pos.x, 640.0f);
    // (count, stage after the tick, ticks after the tick); the timer is reset at each change.
    const struct {
        int count, stage, ticks;
    } steps[] = {
        {-30, PR_POPUP_IN, -29}, {0, PR_POPUP_IN, 1}, {89, PR_POPUP_IN, 90}, {90, PR_POPUP_HOLD, 90},
        {399, PR_POPUP_HOLD, 400}, {400, PR_POPUP_OUT, 400}, {89, PR_POPUP_OUT, 90}, {90, PR_POPUP_NONE, 90},
    };
    for (const auto& s : steps) {
        // The count is set directly, which jumps to the ticks around each change instead of
        // running through all of them.
        timer[PR_POPUP_TIMER].acc = s.count;
        const int stage_before = pop_up.stage;
        PR_update_popups();
        EXPECT_EQ(pop_up.stage, s.stage) << s.count;
        EXPECT_EQ(pop_up.ticks, s.ticks) << s.count;
        if (pop_up.stage != stage_before) {
            EXPECT_EQ(timer[PR_POPUP_TIMER].acc, 0) << s.count;
        }
    }
    // Nothing moves once it is gone.
    timer[PR_POPUP_TIMER].acc = 500;
    PR_update_popups();
    EXPECT_EQ(pop_up.stage, PR_POPUP_NONE);
}

// The stages meet at the same scale: growing ends at 2, holding stays at 2 and shrinking starts
// from 2, so the pop-up doesn't jump in size when the stage changes.
TEST_F(Boxes, PopupScaleRisesToTwoAndFallsToNothing)
{
    pop_up.stage = PR_POPUP_IN;
    pop_up.ticks = 0;
    EXPECT_NEAR(PR_popup_scale(), 0.0f, 1e-5f);
    pop_up.ticks = 90;
    EXPECT_NEAR(PR_popup_scale(), 2.0f, 1e-5f);
    pop_up.stage = PR_POPUP_HOLD;
    EXPECT_FLOAT_EQ(PR_popup_scale(), 2.0f);
    pop_up.stage = PR_POPUP_OUT;
    pop_up.ticks = 0;
    EXPECT_NEAR(PR_popup_scale(), 2.0f, 1e-5f);
    pop_up.ticks = 90;
    EXPECT_NEAR(PR_popup_scale(), 0.0f, 1e-5f);
    pop_up.stage = PR_POPUP_NONE;
    EXPECT_FLOAT_EQ(PR_popup_scale(), 0.0f);
}

// There is no queue: the new pop-up replaces the one on show, takes over all its settings and goes
// through the waiting time again, whatever stage the old one had reached.
TEST_F(Boxes, ANewPopupRestartsAtOnce)
{
    PR_start_popup(100.0f, 100.0f, 1, 0, 300);
    pop_up.stage = PR_POPUP_HOLD;
    timer[PR_POPUP_TIMER].acc = 250;
    PR_start_popup(900.0f, 500.0f, 6, 5, 200);
    EXPECT_EQ(pop_up.stage, PR_POPUP_IN);
    EXPECT_EQ(pop_up.message, 6);
    EXPECT_EQ(pop_up.icon, 5);
    EXPECT_EQ(pop_up.hold_time, 200);
    EXPECT_EQ(timer[PR_POPUP_TIMER].acc, -30);
}

// --- the television menu --------------------------------------------------------------

TEST_F(Boxes, MenuActionsMoveTheSelectionAndChangeValues)
{
    // Starts closed on row 1, so the first step up reaches row 0 and the second one has to stop
    // there.
    PR_flags.show_config = -1;
    PR_flags.config_selection = 1;
    for (int& v : demo_vars.menu_options) v = 0;
    PR_tv_menu_action(PR_MENU_OPEN);
    EXPECT_EQ(PR_flags.show_config, 1);
    PR_tv_menu_action(PR_MENU_UP);
    PR_tv_menu_action(PR_MENU_UP);
    EXPECT_EQ(PR_flags.config_selection, 0);  // stops at the top
    PR_tv_menu_action(PR_MENU_VALUE_DOWN);
    EXPECT_EQ(demo_vars.menu_options[0], -1);  // no bound on the value
    PR_flags.config_selection = 8;
    PR_tv_menu_action(PR_MENU_DOWN);
    PR_tv_menu_action(PR_MENU_DOWN);
    EXPECT_EQ(PR_flags.config_selection, 9);  // one past the last row, then stops
    PR_tv_menu_action(PR_MENU_VALUE_UP);
    EXPECT_EQ(demo_vars.menu_options[9], 1);
    // An unknown action is ignored; the selection is still 9 at the end.
    PR_tv_menu_action(77);
    PR_tv_menu_action(PR_MENU_CLOSE);
    EXPECT_EQ(PR_flags.show_config, -1);
    EXPECT_EQ(PR_flags.config_selection, 9);

    LogCapture capture;
    // The actions stop at 0 and can't reach this value, so it is set directly. The value change
    // has to check the row itself before it indexes menu_options.
    PR_flags.config_selection = -3;
    PR_tv_menu_value_up();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "[ ERROR ] : Slot OOB in call to PR_tv_menu_value_up. Slot = -3");
}

// Language, row and value are each checked, and anything outside the tables gives nullptr, which a
// caller must test before drawing. Row 8 still has an entry at value 5 but none at 6. Since menu
// values have no bound, such numbers do occur in use.
TEST_F(Boxes, MenuTextsByLanguageRowAndValue)
{
    const struct {
        int language, row, value;
        const char* shown;  // nullptr: nothing drawn
    } cases[] = {
        {0, 5, 2, "LATIN"},      {1, 5, 0, "ENGLISH"},   {2, 5, 0, "ANGLICUS"}, {1, 2, 1, "BLANCA"},
        {2, 7, 1, "QUAESO"},     {0, 0, 2, "VID-3"},     {2, 0, 2, "VID-III"},  {0, 8, 2, "DEMONIC"},
        {0, 8, 3, "..."},        {2, 8, 5, "..."},       {0, 8, 6, nullptr},    {0, 3, -1, nullptr},
        {1, 0, -1, nullptr},     {0, 8, -2, nullptr},    {3, 0, 0, nullptr},    {-1, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const char* got = PR_tv_menu_value(c.language, c.row, c.value);
        if (c.shown)
            EXPECT_STREQ(got, c.shown) << c.language << " " << c.row << " " << c.value;
        else
            EXPECT_EQ(got, nullptr) << c.language << " " << c.row << " " << c.value;
    }
    EXPECT_STREQ(PR_tv_menu_title(0), "SETTINGS");
    EXPECT_STREQ(PR_tv_menu_title(1), "AJUSTES");
    EXPECT_STREQ(PR_tv_menu_title(2), "ELECTIO");
    EXPECT_EQ(PR_tv_menu_title(3), nullptr);
    EXPECT_STREQ(PR_tv_menu_label(0, 8), "CAPTIONS");
    EXPECT_STREQ(PR_tv_menu_label(1, 8), "SUBTITULOS");
    EXPECT_STREQ(PR_tv_menu_label(2, 7), "UT ILLUD BONUM");
    EXPECT_STREQ(tv_options_e[10], "VOLUME");
    for (int lang : {-1, 0, 1, 2, 3}) {
        // The menu's language is the value of its own row 5. Only 0 to 2 are languages; anything
        // else, such as 3, is reported as -1, for which the text lookup above returns nullptr.
        demo_vars.menu_options[5] = lang;
        EXPECT_EQ(PR_tv_menu_language(), lang >= 0 && lang <= 2 ? lang : -1);
    }
}

}  // namespace
