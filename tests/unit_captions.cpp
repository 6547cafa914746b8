// Captions: the schedule of a line (sigils, pause, translation), the slide of
// earlier lines, the hold before clearing, the limits of a caption cue.
#include <cstring>
#include <vector>

#include "support.h"

namespace {

// A stand-in for the readable caption font: 24-pixel cells, 16 pixels a glyph,
// enough for raylib to measure without a window (it is never drawn here).
struct FakeCaptionFont {
    GlyphInfo glyphs[95]{};
    Rectangle recs[95]{};
    FakeCaptionFont()
    {
        for (int i = 0; i < 95; ++i) {
            glyphs[i].value = 32 + i;
            recs[i] = Rectangle{0.0f, 0.0f, 16.0f, 24.0f};
        }
        font_9 = Font{};
        font_9.baseSize = 24;
        font_9.glyphCount = 95;
        font_9.glyphs = glyphs;
        font_9.recs = recs;
        font_9.texture.id = 1;
    }
    ~FakeCaptionFont() { font_9 = Font{}; }
};

class Captions : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
        FR_seed_rand(11);
        // Each resolving character raises two glyph actors; start from an empty pool.
        for (int i = 0; i < FR_MAX_ACTORS; ++i) FR_destroy_actor(i);
        demo_vars.last_glyph = -1;
        PR_init_embers();
        PR_init_captions();
        PR_caption.enabled = false;
    }
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i) PR_update_captions();
    }
    static int live_embers()
    {
        int n = 0;
        for (const PR_ember_struct& e : embers) n += e.scale > PR_EMBER_ALIVE;
        return n;
    }
    static int count_lines(const LogCapture& log, const std::string& fragment)
    {
        int n = 0;
        for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    static const PR_caption_line_struct& line(int i) { return PR_caption.lines[i]; }
    FakeCaptionFont font;
    static constexpr float ones[PR_CAPTION_MAX_LINES] = {1, 1, 1, 1, 1, 1, 1, 1};
};

TEST_F(Captions, OneLineShowsSigilsThenTranslatesEveryThirdTick)
{
    ASSERT_STREQ(cap_strings[5], "LAME");
    const float scales[PR_CAPTION_MAX_LINES] = {1.9f};  // truncated to 1
    PR_set_caption(5, 1, scales);
    EXPECT_TRUE(PR_caption.enabled);
    EXPECT_EQ(PR_caption.max_lines, 1);
    EXPECT_TRUE(line(0).enabled);
    EXPECT_EQ(line(0).scale, 1);
    EXPECT_EQ(line(0).strlen, 4);
    EXPECT_EQ(line(0).p_timer, 12);
    EXPECT_EQ(line(0).height, 24 + 20);
    EXPECT_FLOAT_EQ(line(0).pos.y, 720 * 0.97f - 44.0f);

    // Translated characters after each tick: none during the 12-tick pause,
    // then one every third tick; readable on tick 24.
    for (int t = 1; t <= 24; ++t) {
        ticks(1);
        const int want = t < 15 ? 0 : (t - 12) / 3;
        ASSERT_EQ(line(0).exposed, want) << "tick " << t;
        // Each character thrown 5 embers as it resolved.
        ASSERT_EQ(live_embers(), 5 * want) << "tick " << t;
    }
    EXPECT_FALSE(line(1).enabled);  // a one-line caption never opens a second line
    EXPECT_EQ(PR_caption.cur_line, 0);
}

TEST_F(Captions, FinishedCaptionHoldsThenClears)
{
    PR_set_caption(5, 1, ones);
    ticks(24);  // readable: the hold counts from this tick
    ASSERT_EQ(line(0).exposed, 4);
    EXPECT_EQ(PR_caption.d_timer, PR_CAPTION_HOLD - 1);
    ticks(PR_CAPTION_HOLD - 2);
    EXPECT_EQ(PR_caption.max_lines, 1);
    EXPECT_TRUE(line(0).enabled);
    ticks(1);
    EXPECT_EQ(PR_caption.max_lines, 0);
    EXPECT_FALSE(line(0).enabled);
    EXPECT_EQ(PR_caption.d_timer, PR_CAPTION_HOLD);
}

TEST_F(Captions, ScaleTwoLineThrowsTenEmbersPerCharacter)
{
    const float scales[PR_CAPTION_MAX_LINES] = {2};
    PR_set_caption(11, 1, scales);  // "ORLY?"
    EXPECT_EQ(line(0).height, 48 + 20);
    ticks(15 + 3);  // pause of 15, then the first character
    EXPECT_EQ(line(0).exposed, 1);
    EXPECT_EQ(live_embers(), 10);
    // The sparks start about the first character's left edge.
    const float x0 = 640.0f - (5 * 32 + 4 * 8) / 2.0f;
    for (const PR_ember_struct& e : embers) {
        if (e.scale <= PR_EMBER_ALIVE) continue;
        EXPECT_GE(e.pos.x, x0 - 60.0f - 2.0f);
        EXPECT_LE(e.pos.x, x0 + 60.0f);
    }
}

TEST_F(Captions, EachResolvingCharacterRaisesADemonGlyphOverItsHalo)
{
    const float scales[PR_CAPTION_MAX_LINES] = {2};
    PR_set_caption(11, 1, scales);  // "ORLY?"
    const Vector2 first = PR_locate_caption(0, 0);
    ticks(15 + 3);  // the first character resolves
    std::vector<int> glyphs;
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (actors[i].type == 666) glyphs.push_back(i);
    ASSERT_EQ(glyphs.size(), 2u);
    const FR_actor_struct& glyph = actors[glyphs[0]];
    const FR_actor_struct& halo = actors[glyphs[1]];
    EXPECT_EQ(glyph.pos.x, first.x);
    EXPECT_EQ(glyph.pos.y, first.y + 1064.0f);
    EXPECT_EQ(glyph.pos.z, 1000.0f);
    EXPECT_FLOAT_EQ(glyph.scale, 2 * 0.25f);
    EXPECT_EQ(halo.pos.y, first.y + 1063.0f);
    EXPECT_FLOAT_EQ(halo.scale, 2 * 0.2f);
    ticks(3 * 4);  // the other four characters
    int raised = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) raised += actors[i].type == 666 ? 1 : 0;
    EXPECT_EQ(raised, 2 * 5);
}

TEST_F(Captions, SecondLineAppearsAfterThePauseAndTheFirstSlidesUpByItsHeight)
{
    const float scales[PR_CAPTION_MAX_LINES] = {1, 2};
    PR_set_caption(14, 2, scales);  // "ARE YOU TRYING" (14), "TO EXORCISE ME???" (17)
    const float y0 = line(0).pos.y, y1 = line(1).pos.y;
    EXPECT_FALSE(line(1).enabled);
    ticks(41);
    EXPECT_FALSE(line(1).enabled);
    EXPECT_EQ(PR_caption.cur_line, 0);
    EXPECT_EQ(line(0).pos.y, y0);

    ticks(1);  // the first line's pause of 42 ends
    EXPECT_TRUE(line(1).enabled);
    EXPECT_EQ(PR_caption.cur_line, 1);
    const int h1 = line(1).height;
    ASSERT_EQ(h1, 68);
    EXPECT_FLOAT_EQ(line(0).v_speed, 2.0f);
    EXPECT_EQ(line(0).v_shift, h1 / 2 - 2);  // two steps on the same tick
    EXPECT_FLOAT_EQ(line(0).pos.y, y0 - 4.0f);

    ticks(16);  // 34 steps of 2 pixels at two steps a tick
    EXPECT_EQ(line(0).v_shift, 0);
    EXPECT_FLOAT_EQ(line(0).pos.y, y0 - h1);
    EXPECT_FLOAT_EQ(line(1).pos.y, y1);
    ticks(5);
    EXPECT_FLOAT_EQ(line(0).pos.y, y0 - h1);

    // The second line's own pause (51) ran from its appearance; the hold
    // starts only when it is readable too.
    EXPECT_EQ(line(1).p_timer, 51 - 21);
    EXPECT_EQ(PR_caption.d_timer, PR_CAPTION_HOLD);
    ticks(200);
    EXPECT_EQ(line(1).exposed, 17);
    EXPECT_LT(PR_caption.d_timer, PR_CAPTION_HOLD);
}

TEST_F(Captions, EightLinesAtMostAndNoLineBeyondTheCaption)
{
    LogCapture log;
    const float scales[PR_CAPTION_MAX_LINES] = {1, 1, 1, 1, 1, 1, 1, 1};
    PR_set_caption(1, 9, scales);
    EXPECT_EQ(PR_caption.max_lines, 0);
    EXPECT_FALSE(PR_caption.enabled);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_set_caption. Lines = 9"), 1);

    PR_set_caption(18, 8, scales);
    EXPECT_EQ(PR_caption.max_lines, 8);
    for (int t = 0; t < 2000 && PR_caption.max_lines == 8; ++t) {
        ticks(1);
        for (int i = PR_CAPTION_MAX_LINES; i < PR_CAPTION_LINES; ++i) ASSERT_FALSE(line(i).enabled) << i;
        ASSERT_LT(PR_caption.cur_line, 8);
    }
    EXPECT_EQ(PR_caption.max_lines, 0);  // ran its course and cleared
}

TEST_F(Captions, LineOutsideTheStringTableIsRefusedAndLogged)
{
    PR_set_caption(5, 1, ones);
    ticks(3);
    struct Case {
        int start, lines;
        const char* logged;
    };
    const Case cases[] = {
        {-1, 1, "[ ERROR ] : Slot OOB in call to PR_set_caption. Slot = -1"},
        {50, 1, "[ ERROR ] : Slot OOB in call to PR_set_caption. Slot = 50"},
        {45, 6, "[ ERROR ] : Slot OOB in call to PR_set_caption. Slot = 50"},
        {1, -2, "[ ERROR ] : Slot OOB in call to PR_set_caption. Lines = -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        LogCapture log;
        PR_set_caption(c.start, c.lines, ones);
        EXPECT_EQ(count_lines(log, c.logged), 1);
        // The running caption goes on untouched.
        EXPECT_EQ(PR_caption.max_lines, 1);
        EXPECT_EQ(line(0).index, 5);
        EXPECT_EQ(line(0).p_timer, 9);
    }
    LogCapture log;
    EXPECT_EQ(PR_locate_caption(PR_CAPTION_LINES, 0).x, 0.0f);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_locate_caption. Slot = 16"), 1);
}

TEST_F(Captions, NewCaptionReplacesARunningOne)
{
    const float scales[PR_CAPTION_MAX_LINES] = {1, 1};
    PR_set_caption(23, 2, scales);
    ticks(300);  // the second line is translating
    ASSERT_TRUE(line(1).enabled);
    ASSERT_GT(line(1).exposed, 0);
    PR_set_caption(5, 1, ones);  // even without the cue's clear first
    EXPECT_EQ(PR_caption.max_lines, 1);
    EXPECT_FALSE(line(1).enabled);
    EXPECT_EQ(line(0).exposed, 0);
    EXPECT_EQ(line(0).pos.y, 720 * 0.97f - 44.0f);
    PR_init_embers();
    ticks(12);  // the new line's pause
    EXPECT_EQ(live_embers(), 0);  // no sparks from the old second line
}

}  // namespace
