// The behaviour engine driven tick by tick: one table per family.
#include <cmath>
#include <functional>

#include "actor_support.h"

namespace {

using Behave = ActorTest;

// One behaviour case: set it up on a fresh actor, run some ticks, check.
struct Case {
    // Fed to SCOPED_TRACE, so a failed expectation inside the shared loop still says which row it
    // belongs to.
    const char* name;
    // Gets the index of the new actor and runs once, before the first tick.
    std::function<void(int)> setup;
    // May be 0; the check then sees just what the setter wrote, as in the pop-in case that expects
    // a scale of 0.
    int ticks;
    std::function<void(int)> check;
};

// Builds each row's actor after a full clear, so no slot, flag or countdown leaks from one row
// into the next and rows can be reordered freely.
void run_cases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FR_clear_variables();
        // Set after the clear so that it can't undo them. With running off or total_lockdown on,
        // the handler does nothing and rows would check an untouched actor.
        FR_flags.running = true;
        FR_flags.total_lockdown = false;
        const int s = FR_create_actor();
        actors[s].active = true;
        c.setup(s);
        for (int i = 0; i < c.ticks; ++i) BE_behavior_handler();
        // Runs even when the actor has been destroyed: its entry in the array stays readable, and
        // a type of 0 is how rows recognise a dead actor.
        c.check(s);
    }
}

// ---------------------------------------------------------------------------
// Movement

TEST_F(Behave, Movement)
{
    run_cases({
        {"rise 2 x5 lifts by 10 and frees the slot", [](int s) { FR_set_rise(s, 2.0f, 5); }, 5,
         [](int s) {
             // Five runs of 2 give 10, and the slot is already free on the tick of the last move;
             // no extra tick is spent finding the end.
             EXPECT_FLOAT_EQ(actors[s].pos.z, 10.0f);
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"rise has run only four times after four ticks", [](int s) { FR_set_rise(s, 2.0f, 5); }, 4,
         [](int s) {
             EXPECT_FLOAT_EQ(actors[s].pos.z, 8.0f);
             EXPECT_EQ(actors[s].behavior[0], BE_ID_RISE);
         }},
        {"a countdown of 0 still runs once", [](int s) { FR_set_strafe(s, -3.0f, 0); }, 3,
         [](int s) {
             // Three ticks pass but x moves by -3 just once, so the move is applied before the
             // countdown is tested.
             EXPECT_FLOAT_EQ(actors[s].pos.x, -3.0f);
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"sink cuts the sprite", [](int s) { FR_set_sink(s, 0.5f, 4); }, 10,
         [](int s) { EXPECT_FLOAT_EQ(actors[s].sunken, 2.0f); }},
        {"path moves by path times the factor, forever", [](int s) { FR_set_path(s, 1.0f, -2.0f, 0.5f, 3.0f); }, 10,
         [](int s) {
             // Ten runs at factor 3: 1 * 3 * 10 = 30, -2 * 3 * 10 = -60, 0.5 * 3 * 10 = 15. There
             // is no countdown, so the slot stays taken.
             EXPECT_FLOAT_EQ(actors[s].pos.x, 30.0f);
             EXPECT_FLOAT_EQ(actors[s].pos.y, -60.0f);
             EXPECT_FLOAT_EQ(actors[s].pos.z, 15.0f);
             EXPECT_EQ(actors[s].behavior[0], BE_ID_PATH);
         }},
        {"rotation wraps into 0..360", [](int s) {
             // 350 + 3 * 7 = 371, which wraps to 11.
             actors[s].s_angle = 350.0f;
             FR_set_rotation(s, 7.0f);
         }, 3, [](int s) { EXPECT_FLOAT_EQ(actors[s].s_angle, 11.0f); }},
        {"float bobs height around its anchor", [](int s) {
             // Place the actor before starting the float: the setter is given no anchor, so the 40
             // it bobs around has to come from the actor's own position.
             FR_move_actor(s, 0, 0, 40.0f);
             FR_set_float(s, 10.0f, 30.0f, 0, 0);
         }, 4, [](int s) {
             // Angles 0, 30, 60, 90 shown; the last run wrote 10 sin 90.
             EXPECT_NEAR(actors[s].pos.z, 50.0f, 1e-4);
             // The angle steps after the height is written, so it is already at 120 although the
             // height still shows 90.
             EXPECT_FLOAT_EQ(actors[s].b_vars[0][2], 120.0f);
         }},
        {"float on the depth axis writes pos.y", [](int s) {
             // The last argument of 1 picks the depth axis. The first run is at angle 0 and leaves
             // y at 100; the second, at 90 degrees, adds the full 5.
             FR_move_actor(s, 0, 100.0f, 0);
             FR_set_float(s, 5.0f, 90.0f, 0, 1);
         }, 2, [](int s) {
             EXPECT_NEAR(actors[s].pos.y, 105.0f, 1e-4);
             EXPECT_EQ(actors[s].pos.z, 0.0f);
         }},
        {"float with a delay of 2 moves every third tick", [](int s) { FR_set_float(s, 10.0f, 30.0f, 2, 0); }, 6,
         [](int s) { EXPECT_FLOAT_EQ(actors[s].b_vars[0][2], 60.0f); }},
        {"id 2 writes v_z and steps 4 degrees, wrapping below 360", [](int s) {
             // Written straight into slot 1 with slot 0 left empty, so the handler must carry on
             // past a free slot.
             actors[s].behavior[1] = BE_ID_FLOAT;
             actors[s].b_vars[1][0] = 250.0f;  // anchor 2.5
             actors[s].b_vars[1][1] = 8.0f;
             actors[s].b_vars[1][2] = 356.0f;
         }, 2, [](int s) {
             // The first run uses 356 and steps to 360, which wraps to 0. The sine is then 0,
             // leaving the bare anchor of 2.5, and the angle moves on to 4.
             EXPECT_NEAR(actors[s].v_z, 2.5f, 1e-4);  // second run at angle 0
             EXPECT_FLOAT_EQ(actors[s].b_vars[1][2], 4.0f);
         }},
    });
}

TEST_F(Behave, TossesLandAndFadeAway)
{
    run_cases({
        {"height toss: friction, gravity, landing starts a dying fade",
         [](int s) { FR_set_tosser(s, 2.0f, 1.0f, 4.0f, 1.0f, 0.5f, 0.0f, 1.0f); }, 1,
         [](int s) {
             // The move uses the full speeds first; only then does friction halve x from 2 to 1
             // and gravity take z from 4 to 3. Swapping the steps would change every later
             // position.
             EXPECT_FLOAT_EQ(actors[s].pos.x, 2.0f);
             EXPECT_FLOAT_EQ(actors[s].pos.z, 4.0f);
             EXPECT_FLOAT_EQ(actors[s].b_vars[0][0], 1.0f);
             EXPECT_FLOAT_EQ(actors[s].b_vars[0][2], 3.0f);
         }},
        {"height toss lands after z goes below 0", [](int s) { FR_set_tosser(s, 0, 0, 3.0f, 1.0f, 1.0f, 0.0f, 1.0f); },
         8, [](int s) {
             // z: 3, 5, 6, 6, 5, 3, 0, -4 -> landed on the eighth tick
             EXPECT_EQ(actors[s].pos.z, 0.0f);
             // Being exactly at 0 on the seventh tick isn't a landing; the height has to go below
             // 0. It is then put back to 0, and the toss's own slot is reused for the fade.
             EXPECT_EQ(actors[s].behavior[0], BE_ID_FADE);
             // This mark is what makes the fade destroy the actor when it finishes, rather than
             // just free the slot.
             EXPECT_TRUE(actors[s].b_suicide[0]);
         }},
        {"the landing fade destroys the actor eight runs later",
         [](int s) { FR_set_tosser(s, 0, 0, 3.0f, 1.0f, 1.0f, 0.0f, 1.0f); }, 16,
         [](int s) { EXPECT_EQ(actors[s].type, 0); }},
        {"depth toss uses pos.y", [](int s) { FR_set_tosser(s, 0, 1.0f, 0, 2.0f, 1.0f, 1.0f, 1.0f); }, 3,
         [](int s) {
             // With a speed of 1 and gravity of 2, the steps are 1, -1 and -3. The third takes y
             // below 0, and landing sets it back to exactly 0.
             EXPECT_EQ(actors[s].pos.y, 0.0f);  // 1, 0, then -3: landed
             EXPECT_EQ(actors[s].behavior[0], BE_ID_FADE);
         }},
        {"gravity toss lobs and lands", [](int s) {
             actors[s].v_angle = 90.0f;
             actors[s].behavior[0] = PR_BE_GRAVITY_TOSS;
             actors[s].b_vars[0][0] = 1000.0f;
             actors[s].b_vars[0][1] = 320.0f;
         }, 40, [](int s) {
             // Offset falls to -1.76 and is back at 0 on the 21st run.
             EXPECT_EQ(actors[s].behavior[0], 0);
             EXPECT_EQ(actors[s].vertical_offset, 0.0f);
             EXPECT_NEAR(actors[s].pos.x, 21.0f, 1e-3);
         }},
        {"grenade bounces off the floor", [](int s) {
             // The position matters as much as the speed: 5 - 10 + 32 = 27 has to fall within the
             // floor band at this spot for the bounce to happen on the first run.
             FR_move_actor(s, 600.0f, 575.0f, 5.0f);
             actors[s].path = Vector3{2.0f, 0.0f, -10.0f};
             actors[s].behavior[0] = PR_BE_GRENADE_TOSS;
         }, 1, [](int s) {
             // z + path.z + 32 lands in the floor band: the fall turns up.
             EXPECT_GT(actors[s].path.z, 0.0f);
             EXPECT_FLOAT_EQ(actors[s].path.x, 1.5f);
         }},
    });
}

// ---------------------------------------------------------------------------
// Fades

TEST_F(Behave, Fades)
{
    run_cases({
        {"fade in 0.25 from 0 reaches 1 on the fourth run", [](int s) {
             // A fade starts from the current blend, so it has to be 0 here for four steps of 0.25
             // to be needed.
             actors[s].blend = 0.0f;
             FR_set_fade(s, 0.25f, false);
         }, 4, [](int s) {
             EXPECT_FLOAT_EQ(actors[s].blend, 1.0f);
             // Reaching 1 doesn't end a fade in. The next run finds blend already full and frees
             // the slot, unlike a fade out, which ends on the run that reaches 0.
             EXPECT_EQ(actors[s].behavior[0], BE_ID_FADE);
         }},
        {"and frees the slot on the fifth", [](int s) {
             actors[s].blend = 0.0f;
             FR_set_fade(s, 0.25f, false);
         }, 5, [](int s) { EXPECT_EQ(actors[s].behavior[0], 0); }},
        {"fade in with die destroys at the end", [](int s) {
             // The first run takes blend from 0.5 to 1; the second finds it full and destroys the
             // actor.
             actors[s].blend = 0.5f;
             FR_set_fade(s, 0.5f, true);
         }, 2, [](int s) { EXPECT_EQ(actors[s].type, 0); }},
        {"fade out with die destroys on reaching 0", [](int s) { FR_set_fade(s, -0.3f, true); }, 4,
         [](int s) { EXPECT_EQ(actors[s].type, 0); }},
        {"fade out without die stops at 0", [](int s) { FR_set_fade(s, -0.3f, false); }, 10,
         [](int s) {
             // The step of 0.3 doesn't divide 1 evenly: 0.7, 0.4, 0.1, then -0.2, which is clamped
             // to exactly 0.
             EXPECT_EQ(actors[s].blend, 0.0f);
             EXPECT_EQ(actors[s].behavior[0], 0);
             EXPECT_EQ(actors[s].type, 1);
         }},
        {"fade out on an invisible actor waits", [](int s) {
             // Already at 0 before the first run, so the fade has nothing to take away. It must
             // not count this as arriving, or the die flag would destroy the actor at once.
             actors[s].blend = 0.0f;
             FR_set_fade(s, -0.1f, true);
         }, 5, [](int s) {
             EXPECT_EQ(actors[s].behavior[0], BE_ID_FADE);
             EXPECT_EQ(actors[s].type, 1);
         }},
        {"id 99 code 18 nudges blend forever, clamped", [](int s) {
             // The first value holds the code of the variable to change and the second the step
             // added on each run.
             actors[s].behavior[0] = BE_ID_MODIFY_VARIABLE;
             actors[s].b_vars[0][0] = BE_VAR_BLEND;
             actors[s].b_vars[0][1] = -0.3f;
         }, 5, [](int s) {
             // Five steps of -0.3 add up to -1.5, yet blend stops at 0. This code has no end
             // condition, so the slot stays busy even at the limit.
             EXPECT_EQ(actors[s].blend, 0.0f);
             EXPECT_EQ(actors[s].behavior[0], BE_ID_MODIFY_VARIABLE);
         }},
        {"id 99 code 78 is counted: runs b2 + 1 times", [](int s) {
             actors[s].behavior[0] = BE_ID_MODIFY_VARIABLE;
             actors[s].b_vars[0][0] = BE_VAR_V_TRIM;
             actors[s].b_vars[0][1] = 0.1f;
             actors[s].b_vars[0][2] = 3.0f;
         }, 10, [](int s) {
             // A count of 3 gives four runs, 4 * 0.1 = 0.4, and the remaining six ticks add
             // nothing.
             EXPECT_NEAR(actors[s].v_trim, 0.4f, 1e-6);
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"id 99 code 30 advances a wave byte", [](int s) {
             actors[s].behavior[0] = BE_ID_MODIFY_VARIABLE;
             actors[s].b_vars[0][0] = BE_VAR_WAVES;
             // Three runs add 300, which doesn't fit in a byte and wraps to 44.
             actors[s].b_vars[0][1] = 100.0f;
             actors[s].b_vars[0][3] = 2.0f;
         }, 3, [](int s) { EXPECT_EQ(actors[s].waves[2][2], 300 & 255); }},
        {"id 98 walks a shader value and ends one step past", [](int s) {
             actors[s].shader[0] = 2;
             actors[s].s_vars[3] = 0.0f;
             FR_set_mod_shader(s, 3, 1.0f, 0.25f, 1);
         }, 5, [](int s) {
             // The fourth run lands exactly on the target of 1.0 and doesn't end it; the fifth
             // goes past to 1.25, and that value is kept rather than pulled back.
             EXPECT_FLOAT_EQ(actors[s].s_vars[3], 1.25f);
             EXPECT_EQ(actors[s].behavior[0], 0);
             EXPECT_EQ(actors[s].shader[0], 0);  // killed on arrival
         }},
    });
}

// ---------------------------------------------------------------------------
// Scaling and pop-in

TEST_F(Behave, Scaling)
{
    // The first two rows leave the tenth run itself unchecked, since ten float steps of 0.1 need
    // not add up to exactly 1. The actor must be alive after nine and gone after eleven.
    run_cases({
        {"scale -0.1 with die destroys on the tenth run, within rounding",
         [](int s) { FR_set_scale(s, -0.1f, true); }, 9, [](int s) { EXPECT_EQ(actors[s].type, 1); }},
        {"... gone by the eleventh", [](int s) { FR_set_scale(s, -0.1f, true); }, 11,
         [](int s) { EXPECT_EQ(actors[s].type, 0); }},
        {"pseudo-3D actors scale scale_mod", [](int s) {
             actors[s].projection = 2;
             FR_set_scale(s, 0.5f, false);
         }, 2, [](int s) {
             // Two runs of 0.5 go to scale_mod, 1 to 2, because of the projection set above; the
             // plain scale must stay as it was.
             EXPECT_FLOAT_EQ(actors[s].scale_mod, 2.0f);
             EXPECT_FLOAT_EQ(actors[s].scale, 1.0f);
         }},
        {"pop-in starts from nothing", [](int s) { FR_set_pop_in(s, 2.0f, 10.0f); }, 0,
         [](int s) { EXPECT_EQ(actors[s].scale, 0.0f); }},
        {"pop-in overshoots half way", [](int s) { FR_set_pop_in(s, 2.0f, 10.0f); }, 5,
         [](int s) { EXPECT_NEAR(actors[s].scale, 2.25f, 1e-5); }},  // back ease-out, 12.5 % over
        {"pop-in settles on the final scale and ends", [](int s) { FR_set_pop_in(s, 2.0f, 10.0f); }, 10,
         [](int s) {
             // The overshoot peak of 2 * 1.125 = 2.25 has died away by run ten, and the slot is
             // freed on that same run.
             EXPECT_FLOAT_EQ(actors[s].scale, 2.0f);
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"ascale eases scale in from low to high, then ends", [](int s) {
             // Five runs for four steps of 0.25, because the first run writes the value at
             // position 0 before any step is taken.
             FR_set_ascale(s, 0, BE_VAR_SCALE, 1.0f, 3.0f, 0.0f, 0.25f);
         }, 5, [](int s) {
             // Positions 0, .25, .5, .75, 1.0 (clamped): the last run writes the far end.
             EXPECT_FLOAT_EQ(actors[s].scale, 3.0f);
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"dscale eases out: most of the way after one step", [](int s) {
             // The first run writes position 0 and the second position 0.25, where tanh(0.75) is
             // about 0.635, so z is near 63.5 after a quarter of the way.
             FR_set_dscale(s, 0, BE_VAR_POS_Z, 0.0f, 100.0f, 0.0f, 0.25f);
         }, 2, [](int s) { EXPECT_NEAR(actors[s].pos.z, 100.0f * std::tanh(0.75f), 1e-3); }},
        {"accel on an unknown code ends at once", [](int s) {
             // 7 lies outside the range of 1 to 3 passed below, so any write to scale would be
             // noticed.
             actors[s].scale = 7.0f;
             FR_set_ascale(s, 0, 55, 1.0f, 3.0f, 0.0f, 0.25f);
         }, 1, [](int s) {
             EXPECT_EQ(actors[s].scale, 7.0f);
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"spin squashes through zero and turns back", [](int s) {
             actors[s].behavior[0] = PR_BE_SPIN_H;
             actors[s].b_vars[0][0] = 0.0f;
             actors[s].b_vars[0][1] = 0.5f;
         }, 5, [](int s) {
             // 0.5, 0, -0.5, -1, -1.5 -> -1 and widening again
             EXPECT_FLOAT_EQ(actors[s].h_scale, -1.0f);
             // The first value is the direction. Landing exactly on -1 in the fourth run doesn't
             // flip it; trying to go past in the fifth does, and the width is held at -1.
             EXPECT_EQ(actors[s].b_vars[0][0], 1.0f);
         }},
    });
}

// ---------------------------------------------------------------------------
// Hue

TEST_F(Behave, HueShift)
{
    run_cases({
        {"hue walks toward the target and tints", [](int s) {
             // The walk begins at the hue of the current tint, so a pure red gives a known start:
             // six steps of 10 reach 60.
             actors[s].tint = Color{255, 0, 0, 255};  // hue 0
             FR_set_hue_shift(s, 120.0f, 10.0f);
         }, 6, [](int s) {
             const Vector3 hsv = ColorToHSV(actors[s].tint);
             // Tint channels are bytes, so converting to hue and back loses a little; a tolerance
             // of 1 covers that.
             EXPECT_NEAR(hsv.x, 60.0f, 1.0f);  // yellow
             EXPECT_EQ(actors[s].behavior[0], BE_ID_HUE_SHIFT);
         }},
        {"arriving ends it, keeping the colour", [](int s) {
             actors[s].tint = Color{255, 0, 0, 255};
             FR_set_hue_shift(s, 120.0f, 10.0f);
         }, 14, [](int s) {
             const Vector3 hsv = ColorToHSV(actors[s].tint);
             EXPECT_EQ(actors[s].behavior[0], 0);
             // Twelve steps would cover 120 and 14 ticks leave room to finish. The tolerance is
             // one step of 10 plus 1 for rounding.
             EXPECT_NEAR(hsv.x, 120.0f, 11.0f);  // green, one step either side
             EXPECT_NEAR(hsv.y, 1.0f, 0.01f);
             EXPECT_NEAR(hsv.z, 1.0f, 0.01f);
         }},
    });
}

// ---------------------------------------------------------------------------
// Animator

TEST_F(Behave, AnimatorShowsEachCelForItsTicksThenEnds)
{
    const int s = make_actor();
    FR_set_animator(s, 0, 0);
    // After the actor come the list (0 for anim, 1 for standing), the loop flag and the cel count,
    // then three numbers per cel: frame_x, frame_y and ticks.
    FR_store_anim(s, 0, 0, 3, 4, 1, 6, 5, 1, 6, 6, 1, 6);
    std::vector<int> frames;
    for (int i = 0; i < 20; ++i) {
        ticks(1);
        frames.push_back(actors[s].frame_x);
    }
    // The first cel shows one sample short of its 6 ticks, because its sixth run already moves on.
    // The second shows all six, and the last stays visible after the animation has ended.
    const std::vector<int> expected = {4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(actors[s].frame_y, 1);
    // The sixth run on cel 0 moves to cel 1; the end is found on the sixth run
    // of the last cel.
    EXPECT_EQ(BE_check_behavior(s, BE_ID_ANIMATE), -1);
    EXPECT_FALSE(FR_is_animating(s));
    // Ending also resets the list: its first entry held 4 and is now the end marker, so playing
    // again needs a new FR_store_anim.
    EXPECT_EQ(actors[s].anim[0][0], FR_ANIM_END);
}

TEST_F(Behave, LoopingAnimationCycles)
{
    const int s = make_actor();
    FR_set_animator(s, 0, 0);
    FR_store_anim(s, 0, 1, 2, 1, 0, 2, 2, 0, 2);
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        ticks(1);
        frames.push_back(actors[s].frame_x);
    }
    // Only the very first cel is one tick short; from then on, including after the wrap back to
    // the start, each cel shows for its full 2 ticks.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 2, 1, 1, 2, 2, 1}));
    EXPECT_NE(BE_check_behavior(s, BE_ID_ANIMATE), -1);
}

TEST_F(Behave, AnimationDiesWithItsActorWhenMarked)
{
    const int s = make_actor();
    const int slot = FR_set_animator(s, 0, 0);
    // The animator uses the same per-slot mark as fades: when the list runs out on the second
    // tick, the actor goes with it.
    actors[s].b_suicide[slot] = true;
    FR_store_anim(s, 0, 0, 1, 3, 0, 2);
    ticks(2);
    EXPECT_EQ(actors[s].type, 0);
}

TEST_F(Behave, SkippedCelEndsTheList)
{
    const int s = make_actor();
    FR_set_animator(s, 0, 0);
    FR_store_anim(s, 0, 1, 3, 1, 0, 1, -1, 0, 1, 3, 0, 1);
    // The cel with frame -1 is stored as an end marker in its own place. The cel after it and the
    // loop marker are still written, but playback never gets to them.
    EXPECT_EQ(actors[s].anim[1][0], FR_ANIM_END);
    EXPECT_EQ(actors[s].anim[2][0], 3);
    EXPECT_EQ(actors[s].anim[3][0], FR_ANIM_LOOP);
    ticks(2);
    EXPECT_FALSE(FR_is_animating(s));
}

TEST_F(Behave, TooManyCelsKeepSixteenAndLog)
{
    LogCapture log;
    const int s = make_actor();
    FR_set_animator(s, 0, 0);
    FR_store_anim(s, 0, 1, 15, 0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1, 4, 0, 1, 5, 0, 1, 6, 0, 1, 7, 0, 1, 8, 0, 1, 9, 0,
                  1, 10, 0, 1, 11, 0, 1, 12, 0, 1, 13, 0, 1, 14, 0, 1);
    // The list has 16 entries and the marker takes one, so 15 cels is the most that fits with a
    // working end or loop.
    EXPECT_EQ(actors[s].anim[15][0], FR_ANIM_LOOP);  // fifteen cels and the marker fit
    EXPECT_EQ(count_lines(log, "Too many animation cels"), 0);

    FR_store_anim(s, 0, 1, 18, 0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1, 4, 0, 1, 5, 0, 1, 6, 0, 1, 7, 0, 1, 8, 0, 1, 9, 0,
                  1, 10, 0, 1, 11, 0, 1, 12, 0, 1, 13, 0, 1, 14, 0, 1, 15, 0, 1, 16, 0, 1, 17, 0, 1);
    // Of 18 cels, numbers 0 to 15 are kept and fill the list, leaving no entry for the loop
    // marker.
    EXPECT_EQ(actors[s].anim[15][0], 15);
    EXPECT_EQ(actors[s].standing[0][0], 0);  // nothing spilled into the next list
    EXPECT_EQ(count_lines(log, "[ WARNING] : Too many animation cels passed to store_anim!"), 1);

    // Without an end marker the animator runs off its last cel, says so and stops.
    for (int i = 0; i < 17; ++i) ticks(1);
    // Logged once and not on each later tick, because the animator frees its slot when it runs off
    // the list.
    EXPECT_EQ(count_lines(log, "Animation frame OOB in call to animate actor. Actor = " + std::to_string(s)), 1);
    EXPECT_EQ(BE_check_behavior(s, BE_ID_ANIMATE), -1);
}

TEST_F(Behave, AnimatorWithACorruptCelIndexStops)
{
    LogCapture log;
    const int s = make_actor();
    const int slot = FR_set_animator(s, 0, 0);
    FR_store_anim(s, 0, 1, 2, 1, 0, 2, 2, 0, 2);
    // The third value is the animator's current cel index. Spoil it after the list is stored and
    // just before the tick, so the animator is what meets it.
    actors[s].b_vars[slot][2] = -3.0f;
    ticks(1);
    EXPECT_EQ(count_lines(log, "Frame = -3"), 1);
    EXPECT_EQ(actors[s].behavior[slot], 0);
}

TEST_F(Behave, StandingListLeavesTheAnimatorAlone)
{
    const int s = make_actor();
    FR_store_anim(s, 1, 0, 2, 7, 1, 4, 8, 1, 4);
    EXPECT_EQ(actors[s].standing[0][0], 7);
    // Two cels at 0 and 1, with the end marker right behind them because the loop flag is 0.
    EXPECT_EQ(actors[s].standing[2][0], FR_ANIM_END);
    EXPECT_EQ(actors[s].anim[0][0], FR_ANIM_END);
}

// ---------------------------------------------------------------------------
// Slots, periods, countdowns, engine state

TEST_F(Behave, SetterOverwritesSlotFiveWhenAllAreBusy)
{
    const int s = make_actor();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(FR_set_rotation(s, 1.0f), i);
    // With all six slots busy, the setter doesn't fail: it replaces whatever was in the last slot
    // and returns 5 as usual.
    EXPECT_EQ(FR_set_path(s, 1, 0, 0, 1.0f), 5);
    EXPECT_EQ(actors[s].behavior[5], BE_ID_PATH);
    // Still 5 although nothing is free, so a caller can't take the result as proof that the slot
    // is empty.
    EXPECT_EQ(BE_get_free_behavior(s), 5);

    // The animator takes over its own slot rather than a new one.
    BE_clear_behavior(s, 2);
    EXPECT_EQ(FR_set_animator(s, 0, 0), 2);
    BE_clear_behavior(s, 4);
    // Slot 4 is free, yet the animator stays in slot 2 and just takes the new delay, so an actor
    // never gets a second animator this way.
    EXPECT_EQ(FR_set_animator(s, 3, 0), 2);
    EXPECT_EQ(actors[s].b_delay_max[2], 3);
}

TEST_F(Behave, DelayRunsEveryNPlusOneTicks)
{
    const int s = make_actor();
    const int slot = FR_set_strafe(s, 1.0f, 100);
    // A delay of 2 means two idle ticks between runs: 9 / 3 = 3 runs of 1. The countdown of 100
    // keeps the strafe from ending first.
    actors[s].b_delay_max[slot] = 2;
    ticks(9);
    EXPECT_FLOAT_EQ(actors[s].pos.x, 3.0f);
}

TEST_F(Behave, SelfDestructAndJitterCountDown)
{
    const int a = make_actor(), b = make_actor();
    // A value of 1 destroys the actor on the very next tick and 3 on the third. Each actor counts
    // on its own, and jitter drops by 1 per tick alongside.
    actors[a].self_destruct = 1;
    actors[b].self_destruct = 3;
    actors[b].x_jitter = 2;
    ticks(1);
    EXPECT_EQ(actors[a].type, 0);
    EXPECT_EQ(actors[b].type, 1);
    EXPECT_EQ(actors[b].x_jitter, 1);
    ticks(2);
    EXPECT_EQ(actors[b].type, 0);
}

TEST_F(Behave, NothingRunsUnlessTheShowIsLiveAndUnlocked)
{
    const int s = make_actor();
    FR_set_rise(s, 1.0f, 10);
    // One live tick would be enough to destroy this actor, so its survival shows that countdowns
    // are held back along with behaviours.
    actors[s].self_destruct = 1;
    FR_flags.total_lockdown = true;
    ticks(3);
    FR_flags.total_lockdown = false;
    FR_flags.running = false;
    ticks(3);
    EXPECT_EQ(actors[s].pos.z, 0.0f);
    EXPECT_EQ(actors[s].type, 1);
}

TEST_F(Behave, ClearingByTypeSparesTheSuicideFlag)
{
    const int s = make_actor();
    FR_set_fade(s, -0.01f, true);
    FR_set_rotation(s, 1.0f);
    // Frees the slot but leaves b_suicide set, and doesn't destroy the actor even though the fade
    // was marked to do so.
    BE_clear_behavior_type(s, BE_ID_FADE);
    EXPECT_EQ(actors[s].behavior[0], 0);
    EXPECT_EQ(actors[s].behavior[1], BE_ID_ROTATE);
    EXPECT_EQ(actors[s].type, 1);
    // The slot is already empty here, and the call still destroys the actor because of the
    // leftover mark. Calling BE_clear_behavior on a slot can therefore end the actor.
    BE_clear_behavior(s, 0);  // the slot remembers it was marked to die
    EXPECT_EQ(actors[s].type, 0);
}

TEST_F(Behave, BadArgumentsAreLoggedAndIgnored)
{
    LogCapture log;
    // The first index past the end. A setter given a bad actor returns -1, which callers must not
    // use as a slot.
    EXPECT_EQ(FR_set_fade(FR_MAX_ACTORS, 0.1f, false), -1);
    EXPECT_EQ(FR_set_rise(-1, 1.0f, 3), -1);
    EXPECT_EQ(BE_get_free_behavior(-5), -1);
    EXPECT_EQ(BE_check_behavior(9000, 4), -1);
    // Goes through BE_check_behavior, which is why the same log line is expected twice.
    EXPECT_FALSE(FR_is_animating(9000));
    // Actor 3 is in range; it is slot 6 that is one past the last slot, and this check writes two
    // log lines.
    EXPECT_EQ(BE_validate_params(3, 6), 0);
    FR_store_anim(-2, 0, 0, 0);
    const std::vector<std::string> lines = log.lines();
    const std::vector<std::string> expected = {
        "[ ERROR ] : Who OOB in call to FR_set_fade. Who = 2048",
        "[ ERROR ] : Who OOB in call to FR_set_rise. Who = -1",
        "[ ERROR ] : WHO parameter OOB in call to get_free_behavior()! who = -5",
        "[ ERROR ] : WHO parameter OOB in call to check_behavior()! who = 9000",
        "[ ERROR ] : WHO parameter OOB in call to check_behavior()! who = 9000",
        "[ ERROR ] : SLOT parameter OOB in call to BE_validate_params",
        "[ STATS ] : slot = 6",
        "[TRAP] : FR_store_anim tried to access an object < 0!",
    };
    // Compares the whole log, so the order, the wording and the absence of extra lines all matter.
    EXPECT_EQ(lines, expected);
}

TEST_F(Behave, BadIndicesInParametersAreLoggedOnceAndSkipped)
{
    LogCapture log;
    const int s = make_actor();
    actors[s].behavior[0] = BE_ID_MODIFY_VARIABLE;
    actors[s].b_vars[0][0] = BE_VAR_B_VARS;
    actors[s].b_vars[0][1] = 1.0f;
    actors[s].b_vars[0][2] = 5.0f;
    actors[s].b_vars[0][3] = 7.0f;  // no behaviour slot 7
    // Unlike the two modifiers, which end when their index is bad, an orbit with a bad owner keeps
    // its slot and can start working once the owner is valid.
    actors[s].behavior[1] = PR_BE_ORBIT;
    actors[s].owner = -4;
    const int t = make_actor();
    actors[t].behavior[0] = BE_ID_MODIFY_SHADER;
    actors[t].b_vars[0][0] = 12.0f;  // no shader value 12
    ticks(5);
    EXPECT_EQ(actors[s].behavior[0], 0);
    EXPECT_EQ(actors[s].behavior[1], PR_BE_ORBIT);  // stays, skipped each tick
    EXPECT_EQ(actors[t].behavior[0], 0);
    EXPECT_EQ(count_lines(log, "Bad behaviour slot index in actor " + std::to_string(s) + ": 7"), 1);
    EXPECT_EQ(count_lines(log, "Bad owner in actor " + std::to_string(s) + ": -4"), 1);
    EXPECT_EQ(count_lines(log, "Bad shader value index in actor " + std::to_string(t) + ": 12"), 1);
    // Five ticks passed and the orbit met its bad owner on each one, so a total of three lines
    // shows that a repeated fault is logged once.
    EXPECT_EQ(log.lines().size(), 3u);
}

// ---------------------------------------------------------------------------
// The show's behaviours

TEST_F(Behave, ProjectBehaviours)
{
    run_cases({
        {"hop moves, slows, then rests 60 ticks", [](int s) {
             actors[s].behavior[0] = PR_BE_HOP;
             actors[s].b_vars[0][3] = 1.0f;
         }, 46, [](int s) {
             // 0.95^45 < 0.1 after the 45th run; the 46th rests.
             EXPECT_EQ(actors[s].frame_x, 8);
             // The 46th tick is the first of the 60 rest ticks, leaving 59.
             EXPECT_FLOAT_EQ(actors[s].b_vars[0][4], 59.0f);
         }},
        {"orbit circles the owner", [](int s) {
             // The owner is made and placed before the first tick, since the orbit reads its
             // position on that tick.
             const int o = FR_create_actor();
             FR_move_actor(o, 100.0f, 200.0f, 5.0f);
             actors[s].owner = o;
             actors[s].behavior[0] = PR_BE_ORBIT;
             actors[s].b_vars[0][0] = 10.0f;
             actors[s].b_vars[0][3] = 90.0f;
             actors[s].b_vars[0][4] = 20.0f;
         }, 1, [](int s) {
             // The whole offset of 30 falls on x, 100 + 30, while y and z are simply the owner's.
             EXPECT_FLOAT_EQ(actors[s].pos.x, 130.0f);
             EXPECT_FLOAT_EQ(actors[s].pos.y, 200.0f);
             EXPECT_FLOAT_EQ(actors[s].pos.z, 5.0f);
             EXPECT_FLOAT_EQ(actors[s].s_angle, 6.0f);
         }},
        {"vector: full speed through the delay, then decays and ends", [](int s) {
             actors[s].v_angle = 180.0f;  // pos.y += -cos... moves up the screen
             actors[s].behavior[0] = PR_BE_VECTOR;
             actors[s].b_vars[0][0] = 100.0f;
             actors[s].b_vars[0][1] = 2.0f;
             actors[s].b_vars[0][2] = 100.0f;
             actors[s].b_vars[0][3] = 50.0f;
         }, 5, [](int s) {
             // Runs at speed 100, 100, 100 (percent 100), 50 (percent 50): 350 * 0.015
             EXPECT_NEAR(actors[s].pos.y, -5.25f, 1e-4);
             // The fifth run finds the percentage used up, adds no movement and frees the slot.
             EXPECT_EQ(actors[s].behavior[0], 0);
         }},
        {"vector with a turn", [](int s) {
             actors[s].behavior[0] = PR_BE_VECTOR_TURN;
             // Four runs turn -5 in all, so a value of 10 turns the actor by -1.25 per run.
             actors[s].b_vars[0][1] = 10.0f;
         }, 4, [](int s) { EXPECT_FLOAT_EQ(actors[s].v_angle, -5.0f); }},
        {"flicker keeps blend in 0.25..0.74", [](int s) { actors[s].behavior[0] = PR_BE_FLICKER; }, 1,
         [](int s) {
             // The blend is picked anew and can't be predicted, so only its range is checked; the
             // small extra on the upper bound allows for float rounding.
             EXPECT_GE(actors[s].blend, 0.25f);
             EXPECT_LE(actors[s].blend, 0.74f + 1e-6f);
         }},
    });
}

TEST_F(Behave, TeamTwoStandsStillDuringTheTitle)
{
    const int s = make_actor();
    actors[s].team = 2;
    actors[s].behavior[0] = PR_BE_VECTOR_TURN;
    actors[s].b_vars[0][1] = 10.0f;
    FR_set_rise(s, 1.0f, 10);  // framework behaviours still run
    PR_flags.title_movement = true;
    ticks(3);
    EXPECT_EQ(actors[s].v_angle, 0.0f);
    EXPECT_EQ(actors[s].pos.z, 3.0f);
    PR_flags.title_movement = false;
    // Either flag alone holds the show's own behaviours still for this team.
    PR_flags.shop_movement = true;
    ticks(1);
    EXPECT_EQ(actors[s].v_angle, 0.0f);
    PR_flags.shop_movement = false;
    ticks(1);
    // One free tick gives one turn of -1.25. Had the four held ticks been saved up, the angle
    // would be -6.25.
    EXPECT_FLOAT_EQ(actors[s].v_angle, -1.25f);
}

}  // namespace
