// The injected pad: the menu pad held by injected presses alone, whatever
// keys and gamepad 0 do.
#include <set>

#include "actor_support.h"

namespace {

std::set<int> held_keys;
std::set<int> held_pad_buttons;  // gamepad 0

const FR_vpad_source_struct keys_and_pad = {
    [](int key) { return held_keys.count(key) > 0; },
    [](int pad) { return pad == 0; },
    [](int pad, int button) { return pad == 0 && held_pad_buttons.count(button) > 0; },
    [](int, int) { return 0.9f; },  // both sticks pushed hard
    [](int) { return "Scripted Pad"; },
};

class InjectedPad : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        held_keys.clear();
        held_pad_buttons.clear();
        FR_set_vpad_source(&keys_and_pad);
    }
    static int held(const FR_actor_struct& a)
    {
        int n = 0;
        for (int k = 0; k < 4; ++k) n += a.vpad_d[k];
        for (int k = 0; k < 8; ++k) n += a.vpad_b[k];
        return n;
    }
};

TEST_F(InjectedPad, KeysAndGamepadNeverReachItAndInjectionsHoldItLikeTheMenuPad)
{
    const int menu = make_actor(), injected = make_actor();
    actors[menu].controller = FR_PAD_MENU;
    actors[injected].controller = FR_PAD_INJECTED;

    // Every key and button the menu pad reads.
    held_keys = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_BACKSPACE, KEY_K, KEY_W};
    held_pad_buttons = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_LEFT_FACE_UP};
    FR_map_vpads();
    EXPECT_EQ(held(actors[menu]), 6) << "the menu pad reads them";
    EXPECT_EQ(held(actors[injected]), 0);

    // Injected: the four directions and buttons 0 and 2, as on the menu pad.
    FR_actor_struct& a = actors[injected];
    held_keys.clear();
    held_pad_buttons.clear();
    for (int k = 0; k < 4; ++k) a.inject_d[k] = 1;
    for (int k = 0; k < 8; ++k) a.inject_b[k] = 1;
    FR_map_vpads();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.vpad_d[k], 1) << "direction " << k;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(a.vpad_b[k], k == 0 || k == 2 ? 1 : 0) << "button " << k;

    // A latch set by a consumer stays while the press is held and clears on release.
    a.vpad_d_r[FR_DIR_DOWN] = 1;
    a.vpad_b_r[0] = 1;
    FR_map_vpads();
    EXPECT_EQ(a.vpad_d_r[FR_DIR_DOWN], 1);
    EXPECT_EQ(a.vpad_b_r[0], 1);
    for (int& d : a.inject_d) d = 0;
    for (int& b : a.inject_b) b = 0;
    held_keys = {KEY_DOWN, KEY_ENTER};  // still held on the keyboard: makes no difference
    FR_map_vpads();
    EXPECT_EQ(held(a), 0);
    EXPECT_EQ(a.vpad_d_r[FR_DIR_DOWN], 0);
    EXPECT_EQ(a.vpad_b_r[0], 0);

    // No double taps from quick injected presses.
    for (int n : {4, 3, 2}) {
        a.inject_d[FR_DIR_RIGHT] = 1;
        for (int i = 0; i < n; ++i) FR_map_vpads();
        a.inject_d[FR_DIR_RIGHT] = 0;
        FR_map_vpads();
    }
    EXPECT_EQ(a.vpad_double, -1);
}

}  // namespace
