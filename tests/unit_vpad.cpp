// Virtual pads from scripted key and gamepad states.
#include <set>

#include "actor_support.h"

namespace {

// The scripted world the pads read.
struct Script {
    // Keys held down right now. A test replaces the whole set, so a key left out counts as
    // released.
    std::set<int> keys;
    bool pad_present[4] = {false, false, false, false};
    std::set<int> buttons[4];
    // Indexed by pad, then by axis number. All zeros means centred sticks.
    float axes[4][6] = {};
};
// Global because the source's callbacks below capture nothing and can reach only static data.
Script script;

// The entries are matched by position: key, pad presence, pad button, pad axis, pad name. Only the
// presence entry checks the pad number. The button and axis entries index the arrays directly and
// need a pad from 0 to 3.
const FR_vpad_source_struct scripted = {
    [](int key) { return script.keys.count(key) > 0; },
    [](int pad) { return pad >= 0 && pad < 4 && script.pad_present[pad]; },
    [](int pad, int button) { return script.buttons[pad].count(button) > 0; },
    [](int pad, int axis) { return script.axes[pad][axis]; },
    [](int) { return "Scripted Pad"; },
};

class Vpad : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // The script outlives a test, so keys, plugged pads and stick positions from the previous
        // one are dropped here.
        script = Script{};
        FR_set_vpad_source(&scripted);
    }
    // One drawn frame's mapping with the given keys held.
    static void frame(std::set<int> keys)
    {
        script.keys = std::move(keys);
        // One call stands for one drawn frame. Hold and gap lengths in the double-tap tests are
        // counted in these calls.
        FR_map_vpads();
    }
    // Makes a live actor and picks what drives it: 1 is the arrow-key layout, 2 the WASD layout, 4
    // and 6 are gamepads 1 and 3. Returns the actor's slot.
    static int pad_actor(int controller)
    {
        const int s = make_actor();
        actors[s].controller = controller;
        return s;
    }
};

// The index points into vpad_b for a button and into vpad_d for a direction, where 0 to 3 are up,
// down, left and right.
struct KeyCase {
    int controller;
    int key;
    bool is_button;
    int index;
};

TEST_F(Vpad, KeyboardLayoutsMapEveryKey)
{
    const std::vector<KeyCase> cases = {
        {1, KEY_UP, false, 0}, {1, KEY_DOWN, false, 1}, {1, KEY_LEFT, false, 2}, {1, KEY_RIGHT, false, 3},
        {1, KEY_K, true, 0},   {1, KEY_J, true, 1},     {1, KEY_L, true, 2},     {1, KEY_I, true, 3},
        {1, KEY_U, true, 6},   {1, KEY_O, true, 7},     {2, KEY_W, false, 0},    {2, KEY_S, false, 1},
        {2, KEY_A, false, 2},  {2, KEY_D, false, 3},    {2, KEY_G, true, 0},     {2, KEY_F, true, 1},
        {2, KEY_H, true, 2},   {2, KEY_T, true, 3},     {2, KEY_R, true, 6},     {2, KEY_Y, true, 7},
    };
    const int p1 = pad_actor(1), p2 = pad_actor(2);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        frame({c.key});
        const FR_actor_struct& mine = actors[c.controller == 1 ? p1 : p2];
        const FR_actor_struct& other = actors[c.controller == 1 ? p2 : p1];
        int held = 0, other_held = 0;
        for (int k = 0; k < 4; ++k) held += mine.vpad_d[k], other_held += other.vpad_d[k];
        for (int k = 0; k < 8; ++k) held += mine.vpad_b[k], other_held += other.vpad_b[k];
        // Summing all twelve inputs catches a key that sets something besides its own entry, and
        // the other player's sum catches a key shared between the layouts.
        EXPECT_EQ(held, 1);
        EXPECT_EQ(other_held, 0);
        EXPECT_EQ(c.is_button ? mine.vpad_b[c.index] : mine.vpad_d[c.index], 1);
    }
}

TEST_F(Vpad, LatchHoldsUntilTheKeyIsReleased)
{
    const int p = pad_actor(1);
    frame({KEY_K});
    EXPECT_EQ(actors[p].vpad_b[0], 1);
    // The mapper leaves setting the latch to the consumer and clears it itself once the input is
    // released. Ten more held frames must therefore change neither value.
    actors[p].vpad_b_r[0] = 1;  // a consumer acted on the press
    for (int i = 0; i < 10; ++i) frame({KEY_K});
    EXPECT_EQ(actors[p].vpad_b[0], 1);
    EXPECT_EQ(actors[p].vpad_b_r[0], 1);
    frame({});
    EXPECT_EQ(actors[p].vpad_b[0], 0);
    EXPECT_EQ(actors[p].vpad_b_r[0], 0);

    // Set while the direction is up. The next frame already has the key held, so the latch stays
    // until the release after it.
    actors[p].vpad_d_r[3] = 1;
    frame({KEY_RIGHT});
    EXPECT_EQ(actors[p].vpad_d_r[3], 1);
    frame({});
    EXPECT_EQ(actors[p].vpad_d_r[3], 0);
}

TEST_F(Vpad, KeyboardLeavesButtonsFourAndFiveAlone)
{
    const int p = pad_actor(2);
    // The keyboard has no keys for buttons 4 and 5, so the mapper neither clears a value nor a
    // latch that something else wrote there.
    actors[p].vpad_b[4] = 1;
    actors[p].vpad_b_r[5] = 1;
    actors[p].inject_b[4] = 0;
    frame({});
    EXPECT_EQ(actors[p].vpad_b[4], 1);
    EXPECT_EQ(actors[p].vpad_b_r[5], 1);
}

TEST_F(Vpad, InjectedPressesCountAsHeld)
{
    const int p = pad_actor(2);
    actors[p].inject_d[2] = 1;
    actors[p].inject_b[1] = 1;
    // Injection goes through the same mapped inputs as the keys, so a button the layout lacks
    // stays released even when injected.
    actors[p].inject_b[5] = 1;  // not mapped on the keyboard
    frame({});
    EXPECT_EQ(actors[p].vpad_d[2], 1);
    EXPECT_EQ(actors[p].vpad_b[1], 1);
    EXPECT_EQ(actors[p].vpad_b[5], 0);
    actors[p].inject_d[2] = 0;
    frame({});
    EXPECT_EQ(actors[p].vpad_d[2], 0);
}

TEST_F(Vpad, ControllerZeroKeepsWhatWasWritten)
{
    const int p = pad_actor(0);
    actors[p].vpad_d[1] = 1;
    actors[p].vpad_b[7] = 1;
    // These keys would set the same two entries on layout 1. The empty frame after it shows that
    // nothing is cleared either.
    frame({KEY_DOWN, KEY_O});
    frame({});
    EXPECT_EQ(actors[p].vpad_d[1], 1);
    EXPECT_EQ(actors[p].vpad_b[7], 1);
}

TEST_F(Vpad, FreeSlotsAreNotMapped)
{
    // Set directly, without make_actor, so the slot keeps type 0 and counts as free despite having
    // a controller.
    actors[5].controller = 1;  // type 0
    frame({KEY_UP});
    EXPECT_EQ(actors[5].vpad_d[0], 0);
}

// Double taps: each step holds a set of keys for some frames.
struct Step {
    std::set<int> keys;
    int frames;
};
struct TapCase {
    const char* name;
    std::vector<Step> steps;
    // The tapped direction, or -1 when there is no double tap.
    int double_at_end;  // vpad_double after the last frame
};

TEST_F(Vpad, DoubleTaps)
{
    // The first press counts when held for 3 to 30 frames; 1, 2 and 40 are refused. A gap of 29
    // frames still works and one of 31 does not. A press in another direction starts the sequence
    // afresh, and the result lasts only while the second press is held.
    const std::vector<TapCase> cases = {
        {"hold 3, release, press again", {{{KEY_RIGHT}, 3}, {{}, 5}, {{KEY_RIGHT}, 2}}, FR_DIR_RIGHT},
        {"hold 30 is still a tap", {{{KEY_RIGHT}, 30}, {{}, 1}, {{KEY_RIGHT}, 1}}, FR_DIR_RIGHT},
        {"second press within 30 frames", {{{KEY_LEFT}, 5}, {{}, 29}, {{KEY_LEFT}, 1}}, FR_DIR_LEFT},
        {"first press too short", {{{KEY_RIGHT}, 1}, {{}, 3}, {{KEY_RIGHT}, 2}}, -1},
        {"first press of 2 frames too short", {{{KEY_RIGHT}, 2}, {{}, 3}, {{KEY_RIGHT}, 2}}, -1},
        {"first press too long", {{{KEY_RIGHT}, 40}, {{}, 3}, {{KEY_RIGHT}, 2}}, -1},
        {"second press too late", {{{KEY_RIGHT}, 5}, {{}, 31}, {{KEY_RIGHT}, 1}}, -1},
        {"left between two rights resets", {{{KEY_RIGHT}, 5}, {{}, 2}, {{KEY_LEFT}, 1}, {{}, 2}, {{KEY_RIGHT}, 2}},
         -1},
        {"released again clears it", {{{KEY_UP}, 5}, {{}, 2}, {{KEY_UP}, 2}, {{}, 1}}, -1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tap history lives in the actor, so each case starts from cleared variables and a new
        // actor.
        FR_clear_variables();
        const int p = pad_actor(1);
        for (const Step& st : c.steps)
            for (int i = 0; i < st.frames; ++i) frame(st.keys);
        EXPECT_EQ(actors[p].vpad_double, c.double_at_end);
    }
}

TEST_F(Vpad, DoubleTapWorksFromInjectedPresses)
{
    const int p = pad_actor(2);
    auto hold = [&](int dir, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Exactly one direction is injected, or none at all when dir is -1, which serves as
            // the release between the taps.
            for (int k = 0; k < 4; ++k) actors[p].inject_d[k] = k == dir;
            FR_map_vpads();
        }
    };
    hold(FR_DIR_DOWN, 4);
    hold(-1, 4);
    hold(FR_DIR_DOWN, 1);
    EXPECT_EQ(actors[p].vpad_double, FR_DIR_DOWN);
}

TEST_F(Vpad, MenuControllerMergesKeysAndGamepadZero)
{
    const int m = pad_actor(FR_PAD_MENU);
    frame({KEY_ENTER});
    EXPECT_EQ(actors[m].vpad_b[0], 1);
    frame({});
    EXPECT_EQ(actors[m].vpad_b[0], 0);

    script.pad_present[0] = true;
    script.buttons[0] = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    frame({});
    EXPECT_EQ(actors[m].vpad_b[0], 1);
    // The right face button gives button 2, while the upper one has no place on this pad, so
    // button 3 stays released.
    script.buttons[0] = {GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_UP};
    frame({});
    EXPECT_EQ(actors[m].vpad_b[0], 0);
    EXPECT_EQ(actors[m].vpad_b[2], 1);
    EXPECT_EQ(actors[m].vpad_b[3], 0);  // not on the menu pad
    script.buttons[0] = {};
    frame({KEY_BACKSPACE});
    EXPECT_EQ(actors[m].vpad_b[2], 1);

    // A stick pushed down and the left key arrive in the same frame, and both directions must
    // show: the two devices are merged, with neither replacing the other.
    script.axes[0][GAMEPAD_AXIS_LEFT_Y] = 0.8f;
    frame({KEY_LEFT});
    EXPECT_EQ(actors[m].vpad_d[1], 1);
    EXPECT_EQ(actors[m].vpad_d[2], 1);

    // Buttons 1 and 3..7 and the latches of 3..7 are cleared every frame.
    for (int k = 0; k < 8; ++k) actors[m].vpad_b[k] = actors[m].vpad_b_r[k] = 1;
    frame({});
    EXPECT_EQ(actors[m].vpad_b[1], 0);
    for (int k = 3; k < 8; ++k) EXPECT_EQ(actors[m].vpad_b[k] + actors[m].vpad_b_r[k], 0) << k;

    // No double taps on the menu pad.
    for (int n : {4, 3, 2}) {
        for (int i = 0; i < n; ++i) frame({KEY_RIGHT});
        frame({});
    }
    EXPECT_EQ(actors[m].vpad_last_d[0], -1);
    EXPECT_EQ(actors[m].vpad_double, -1);
}

TEST_F(Vpad, GamepadsMapButtonsAndSticks)
{
    const int g1 = pad_actor(4);  // gamepad 1
    script.pad_present[1] = true;
    // The directional pad's right gives direction 3, and the three buttons give indexes 1, 5 and
    // 7. The stick at -0.6 adds up, so pad and stick work together.
    script.buttons[1] = {GAMEPAD_BUTTON_LEFT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_LEFT, GAMEPAD_BUTTON_LEFT_TRIGGER_2,
                         GAMEPAD_BUTTON_RIGHT_TRIGGER_2};
    script.axes[1][GAMEPAD_AXIS_LEFT_Y] = -0.6f;
    script.axes[1][GAMEPAD_AXIS_LEFT_X] = -0.4f;  // not past half way
    frame({KEY_UP, KEY_K});                       // the keyboard is not this pad
    const FR_actor_struct& a = actors[g1];
    EXPECT_EQ((std::vector<int>{a.vpad_d[0], a.vpad_d[1], a.vpad_d[2], a.vpad_d[3]}), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ((std::vector<int>(a.vpad_b, a.vpad_b + 8)), (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 1}));
}

TEST_F(Vpad, MissingGamepadReadsReleasedAndPlugsAreLogged)
{
    LogCapture log;
    const int g = pad_actor(6);  // gamepad 3
    // The button is scripted as held while the pad is absent, so the mapper must check presence
    // before it trusts a button reading.
    script.buttons[3] = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN};
    frame({});
    EXPECT_EQ(actors[g].vpad_b[0], 0);
    script.pad_present[3] = true;
    frame({});
    EXPECT_EQ(actors[g].vpad_b[0], 1);
    script.pad_present[3] = false;
    frame({});
    EXPECT_EQ(actors[g].vpad_b[0], 0);
    // Each change of presence is logged once. The first frame, with the pad absent from the start,
    // logs nothing.
    const std::vector<std::string> expected = {"[FR VPAD] Gamepad 3 connected: Scripted Pad",
                                               "[FR VPAD] Gamepad 3 disconnected"};
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(Vpad, AnUnpluggedGamepadLeavesItsPlayerTheStandInKeys)
{
    // Player 1 chose gamepad 1 and player 2 gamepad 2; neither is plugged in.
    const int p1 = pad_actor(FR_PAD_GAMEPAD_0);
    const int p2 = pad_actor(FR_PAD_GAMEPAD_0 + 1);
    actors[p1].standin_keys = FR_PAD_KEYS_ARROWS;
    actors[p2].standin_keys = FR_PAD_KEYS_WASD;
    frame({KEY_LEFT, KEY_K, KEY_D});
    EXPECT_EQ(actors[p1].vpad_d[FR_DIR_LEFT], 1);
    EXPECT_EQ(actors[p1].vpad_b[0], 1);
    EXPECT_EQ(actors[p1].vpad_d[FR_DIR_RIGHT], 0);
    EXPECT_EQ(actors[p2].vpad_d[FR_DIR_RIGHT], 1);
    EXPECT_EQ(actors[p2].vpad_d[FR_DIR_LEFT], 0);

    // Plugged in, the gamepad alone drives its player again.
    script.pad_present[0] = true;
    script.buttons[0] = {GAMEPAD_BUTTON_RIGHT_FACE_LEFT};
    frame({KEY_LEFT, KEY_K});
    EXPECT_EQ(actors[p1].vpad_d[FR_DIR_LEFT], 0);
    EXPECT_EQ(actors[p1].vpad_b[0], 0);
    EXPECT_EQ(actors[p1].vpad_b[1], 1);

    // Without a stand-in an unplugged gamepad reads released, keys or not.
    const int bot = pad_actor(FR_PAD_GAMEPAD_0 + 2);
    frame({KEY_LEFT, KEY_W});
    EXPECT_EQ(actors[bot].vpad_d[FR_DIR_LEFT], 0);
    EXPECT_EQ(actors[bot].vpad_d[FR_DIR_UP], 0);
}

// Two players on the two keyboard layouts, moved by a small consumer of their
// pads over real logic ticks: each direction held moves one unit per tick,
// and each press of button 0 (acted on once per press) hops.
TEST_F(Vpad, TwoKeyboardPlayersDriveMovement)
{
    const int p1 = pad_actor(1), p2 = pad_actor(2);
    FR_move_actor(p1, 100.0f, 100.0f, 0.0f);
    FR_move_actor(p2, 500.0f, 100.0f, 0.0f);
    auto consume = [](int who) {
        FR_actor_struct& a = actors[who];
        a.pos.x += static_cast<float>(a.vpad_d[FR_DIR_RIGHT] - a.vpad_d[FR_DIR_LEFT]);
        a.pos.y += static_cast<float>(a.vpad_d[FR_DIR_DOWN] - a.vpad_d[FR_DIR_UP]);
        // The latch turns a held button into a single hop. Without it each held frame would start
        // the rise again.
        if (a.vpad_b[0] && !a.vpad_b_r[0]) {
            a.vpad_b_r[0] = 1;
            FR_set_rise(who, 2.0f, 5);
        }
    };
    auto play = [&](std::set<int> keys, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: pads are mapped first, the consumers read them, and the logic
            // tick then applies the rise they started.
            frame(keys);
            consume(p1);
            consume(p2);
            BE_behavior_handler();
        }
    };
    // Player 1 goes from x 100 to 110 here and to 115 in the next line, where down also takes y to
    // 105. Player 2 goes up from y 100 to 90, then left from x 500 to 495.
    play({KEY_RIGHT, KEY_W}, 10);
    play({KEY_RIGHT, KEY_DOWN, KEY_A, KEY_G}, 5);  // player 2 holds its hop button
    play({KEY_G}, 5);
    // One released frame clears the latch, so the next G counts as a new press.
    play({}, 1);
    play({KEY_G}, 1);  // a second press
    // Gives the second hop time to finish: a rise of 2 a tick for 5 ticks adds 10.
    play({}, 10);
    EXPECT_EQ(actors[p1].pos.x, 115.0f);
    EXPECT_EQ(actors[p1].pos.y, 105.0f);
    EXPECT_EQ(actors[p1].pos.z, 0.0f);
    EXPECT_EQ(actors[p2].pos.x, 495.0f);
    EXPECT_EQ(actors[p2].pos.y, 90.0f);
    EXPECT_EQ(actors[p2].pos.z, 20.0f);  // two hops of 10

    // The computer opponent drives player 2 the same way.
    actors[p2].inject_d[FR_DIR_RIGHT] = 1;
    play({}, 7);
    EXPECT_EQ(actors[p2].pos.x, 502.0f);
    EXPECT_EQ(actors[p1].pos.x, 115.0f);
}

}  // namespace
