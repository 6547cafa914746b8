/*
 * Fills free actor slots and tentacles with the starting state of the game's effects, props and
 * fighters. The usual path runs through PR_spawn_actor, which takes a slot from the pool, finds
 * the type's texture and cell size in a fixed table and sets common defaults; the caller then
 * overrides tint, scale and draw mode and attaches fades, paths and other behaviours. A spawner
 * with an int result returns an index into actors, or into tentacles for the kraken and logo arms,
 * and -1 on failure, so the index has to be tested before use. A spawner that makes several actors
 * returns the last one and leaves the earlier ones in place if a later one is refused. The fight's
 * colours come from comparing a slot with demo_vars.player_1, which must therefore hold the first
 * fighter's slot by then.
 */
#include <cmath>
#include <cstdio>

#include "PROJECT.h"

namespace {

// Sheet and cell size of every actor type PR_spawn_actor knows.
struct actor_sheet {
    // Key of the lookup in sheet_of, which stops at the first match, so a type should appear once.
    int type;
    // Points at the global texture instead of copying it, so the table can be built before the
    // texture is loaded and still yields whatever the global holds at the moment of a spawn.
    Texture2D* tex;
    // Default cell width and height, copied into the actor; a spawner may replace them afterwards,
    // as PR_spawn_ring does with w.
    int w, h;
};

// A type without a row here is refused by PR_spawn_actor. Types can share a texture and differ in
// cell size alone: 2 and 3 both read t_64x, one in cells of 64 by 64 and the other in cells of 8
// by 8.
const actor_sheet sheets[] = {
    {1, &t_32x, 32, 32},          // default type of FR_create_actor
    {2, &t_64x, 64, 64},          // scene props
    {3, &t_64x, 8, 8},            // exploding letters
    {6, &t_32x, 32, 32},          // bird
    {7, &t_16x, 16, 16},          // pedestrian
    {8, &t_geo_vbar, 16, 128},    // party beam
    {10, &t_trees, 128, 128},     // forest trees
    {14, &t_dagon, 128, 256},     // the sea god
    {15, &t_32x, 32, 32},         // sweat drop
    {31, &t_16x, 16, 16},         // fremen
    {32, &t_16x, 16, 16},         // kitty
    {33, &t_16x, 16, 16},         // splash, grit
    {34, &t_16x, 16, 16},         // thumper
    {42, &t_32x, 32, 32},         // fighter, afterimage
    {43, &t_16x, 16, 16},         // shield
    {44, &t_star, 64, 64},        // stun stars, sparks, slam shower
    {45, &t_32x, 32, 32},         // bullet
    {46, &t_64x, 64, 64},         // death-shower shafts, hit flash
    {47, &t_32x, 32, 32},         // grenade
    {48, &t_32x, 32, 32},         // running trail
    {50, &t_16x, 1, 1},           // ring
    {69, &t_16x, 16, 16},         // tentacle anchor
    {88, &t_star, 64, 64},        // rocket
    {89, &t_smoke, 32, 32},       // smoke
    {666, &t_64x, 64, 64},        // overlay glyphs
};

// Linear search that gives null for an unknown type. The pointer leads into the static table, so
// it stays valid for the whole run.
const actor_sheet* sheet_of(int type)
{
    for (const actor_sheet& s : sheets)
        if (s.type == type) return &s;
    return nullptr;
}

}  // namespace

// Tells whether a texture is one of the sheets in the table. Size is compared along with the id
// because a graphics id can be handed out again after a texture is unloaded.
bool PR_is_actor_sheet(const Texture2D& texture)
{
    // Id 0 is raylib's mark of a texture that isn't loaded; without this test an empty texture
    // would match a sheet that hasn't been loaded yet.
    if (texture.id == 0) return false;
    for (const actor_sheet& s : sheets)
        if (s.tex->id == texture.id && s.tex->width == texture.width && s.tex->height == texture.height) return true;
    return false;
}

namespace {

constexpr Color spark_orange = {255, 161, 0, 255};
constexpr Color smoke_grey = {111, 111, 111, 255};

void reserve_failed(const char* name)
{
    log("[ ERROR ] : Couldn't reserve an actor slot when spawning %s", name);
}

// PR_spawn_actor with the spawner's own line when the pool refuses.
int spawn_named(int type, int frame_x, float x, float y, float z, const char* name)
{
    const int slot = PR_spawn_actor(type, frame_x, x, y, z);
    // PR_spawn_actor has already logged the cause by now, so a refusal gives two lines: the
    // general one and this one with the spawner's name. It is also logged when the type was
    // unknown, not just when the pool was full.
    if (slot < 0) reserve_failed(name);
    return slot;
}

// Selects the actor's shader and copies six values into it. Taking the array by reference to
// exactly six floats makes a list of another length a compile error, and the copy means the
// caller's array may be a local.
void set_shader_values(int slot, const float (&values)[6])
{
    FR_actor_struct& a = actors[slot];
    a.shader[0] = 2;  // the wave shader
    for (int i = 0; i < 6; ++i) a.s_vars[i] = values[i];
}

constexpr float spark_values[6] = {10, 10, 20, 20, 8, 8};
constexpr float smoke_values[6] = {15, 15, 40, 40, 8, 8};

// Shared by the tentacle spawners: the textured discs, outline and suckers.
void textured_hooks(ARM_tentacle* t)
{
    t->custom_arm_draw = draw_arm;
    t->custom_border_draw = draw_border;
    t->custom_sucker_draw = draw_sucker;
}

// The quiet, slowly whipping arm of the kraken and of the game's logo.
void slow_whip(ARM_tentacle* t)
{
    // Works as a preset: callers run it straight after PR_new_tentacle and then set length,
    // segments and diameters. Calling it later would overwrite their own values for any field
    // listed here.
    t->max_pop = 1.2f;
    t->whip = 0.184f;
    t->whip_start = 25.0f;
    t->whip_end = 100.0f;
    t->curl = 0.2f;
    t->curl_start = 75.0f;
    t->curl_end = 100.0f;
    t->min_stretch = 40.0f;
    t->sucker_diameter_s = 8.0f;
    t->sucker_diameter_e = 4.0f;
    t->frequency_a = 0.467f;
    t->frequency_b = 0.567f;
    t->suckered = false;
    t->bordered = false;
}

}  // namespace

// The base of the other spawners. Types below 1 are turned away before a slot is taken; an unknown
// type is found out afterwards, so that path has to give the slot back. Fields not set here, such
// as scale, tint and facing, keep what FR_create_actor left in them.
int PR_spawn_actor(int type, int frame_x, float x, float y, float z)
{
    if (type < 1) {
        log("[ ERROR ] : Type OOB in call to %s. Type = %d", "PR_spawn_actor", type);
        return -1;
    }
    const int slot = FR_create_actor();
    if (slot < 0) {
        log("[ ERROR ] : Couldn't reserve an actor slot when spawning");
        return -1;
    }
    const actor_sheet* sheet = sheet_of(type);
    if (sheet == nullptr) {
        log("Unrecognized actor type during spawn. Type = %d", type);
        FR_destroy_actor(slot);  // back to a free slot
        return -1;
    }
    FR_actor_struct& a = actors[slot];
    // Copies raylib's small texture handle, not the pixels. An actor keeps this handle even if the
    // global is later pointed at another texture.
    a.tex = *sheet->tex;
    a.w = sheet->w;
    a.h = sheet->h;
    FR_move_actor_v(slot, x, y, z);
    a.frame_x = frame_x;
    a.frame_y = 0;
    a.type = type;
    a.id = 1;
    a.team = 3;
    a.active = true;
    return slot;
}

int PR_spawn_ring(float x, float y, float z, Color color)
{
    const int slot = spawn_named(50, 0, x, y, z, "ring");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.tint = color;
    a.mode = 2;
    // Replaces the cell width of 1 that the table gives type 50.
    a.w = 10;  // the band's thickness
    // Equal to the first value of the growth below, 5 to 100, so the ring doesn't jump in size
    // when the behaviour first runs.
    a.scale = 5.0f;
    FR_set_dscale(slot, 0, BE_VAR_SCALE, 5.0f, 100.0f, 0.0f, 0.01f);
    FR_set_fade(slot, -0.01f, true);
    return slot;
}

// Lays two beams of one colour over each other at the position of `who`: a wider one in draw mode
// 2 and a narrower one in the default mode. The slot returned is the second beam's.
int PR_spawn_party_beam(int who)
{
    if (!FR_check_object(who, "PR_spawn_party_beam")) return -1;
    const Vector3 at = actors[who].pos;
    // Drawn once, outside the loop, so that both beams get the same hue.
    const float hue = FR_quick_rand_f(360.0f);
    const float push[2] = {10.0f, 15.0f};
    int slot = -1;
    for (int beam = 0; beam < 2; ++beam) {
        slot = PR_spawn_actor(8, 0, at.x, at.y, at.z + 3.0f);
        if (slot < 0) return -1;
        // The different pushes, 10 and 15, put the two beams at slightly different depths, so they
        // don't lie in one plane.
        PR_bump_actor_away_from_camera(slot, push[beam]);
        FR_actor_struct& a = actors[slot];
        a.tint = ColorFromHSV(hue, 1.0f, 1.0f);
        a.scale = 0.5f;
        if (beam == 0) {
            a.mode = 2;
            a.scale = 0.65f;
        }
        // Half of the 128-high cell, which puts the pivot at the beam's middle.
        a.origin_y = 64;
        // The coin is tossed for each beam separately, so the pair may turn the same way or
        // against each other.
        FR_set_rotation(slot, FR_quick_rand(2) == 0 ? 0.35f : -0.35f);
        FR_set_scale(slot, 0.006f, false);
        FR_set_fade(slot, -0.005f, true);
    }
    return slot;
}

int PR_spawn_rocket()
{
    // Starts somewhere from -2200 up to about -400, far to one side, and the path below carries it
    // toward positive x.
    const float x = static_cast<float>(FR_quick_rand(1800) - 2200);
    const int slot = spawn_named(88, 0, x, 0.0f, 400.0f, "rocket");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.scale = 0.5f;
    a.tint = Color{253, 249, 0, 255};
    a.mode = 2;
    a.capture_by_GUI = 1;
    FR_set_rotation(slot, 8.0f);
    FR_set_path(slot, 0.5f, 0.0f, -0.2f, 6.0f + FR_quick_rand_f(2.0f));
    // Its smoke: a trail puff every third tick.
    const int b = BE_get_free_behavior(slot);
    // With no free behaviour the rocket still flies, just without smoke; the test keeps a negative
    // index out of the arrays.
    if (b >= 0) {
        a.behavior[b] = PR_BE_TRAIL;
        a.b_delay_max[b] = 2;
        a.b_delay_cur[b] = 0;
    }
    return slot;
}

int PR_spawn_rocket_trail(int who)
{
    if (!FR_check_object(who, "PR_spawn_rocket_trail")) return -1;
    const Vector3 at = actors[who].pos;
    const int slot = spawn_named(89, 0, at.x, at.y - 1.0f, at.z + 24.0f, "rocket");
    if (slot < 0) return -1;
    // Drifts against the rocket's own path, whose x step is positive while this one lies between
    // -0.4 and -0.6, so the puffs fall behind.
    FR_set_path(slot, -0.4f - FR_quick_rand_f(0.2f), 0.0f, 0.3f + FR_quick_rand_f(0.2f), 3.0f);
    FR_actor_struct& a = actors[slot];
    a.scale = 0.5f;
    a.capture_by_GUI = 1;
    a.tint = smoke_grey;
    FR_set_fade(slot, -0.001f, true);
    FR_set_scale(slot, -0.001f, true);
    // Copies the values alone. set_shader_values would also write shader[0], which is left here as
    // FR_create_actor set it.
    for (int i = 0; i < 6; ++i) a.s_vars[i] = smoke_values[i];
    return slot;
}

// Spawns a glyph and a smaller halo that rise, grow and fade together, and returns the halo's
// slot. When last_glyph lies outside 0 to 6 the first draw is accepted at once.
int PR_spawn_demon_glyph(float x, float y, float z, float scale)
{
    // Seven glyph cells; never the one shown last.
    int cell = FR_quick_rand(7);
    while (cell == demo_vars.last_glyph) cell = FR_quick_rand(7);

    // One row per layer. A frame_x of -1 marks a layer whose cell is picked at random in the loop,
    // and the scale column is a fraction of the caller's scale.
    const struct {
        int frame_x;
        float dy, dz, scale, growth, rise;
    } parts[2] = {
        {cell, 0.0f, 0.0f, 0.25f, 0.007f, 0.25f},  // the glyph
        {-1, -1.0f, -1.0f, 0.2f, 0.006f, 0.2f},    // its halo, a cell drawn below
    };
    int slot = -1;
    for (int p = 0; p < 2; ++p) {
        const int frame_x = parts[p].frame_x >= 0 ? parts[p].frame_x : FR_quick_rand(4);
        slot = spawn_named(666, frame_x, x, y + parts[p].dy, z + parts[p].dz, "demon glyph");
        if (slot < 0) return -1;
        // Recorded only once the glyph itself exists, so a refused spawn doesn't bar that cell
        // from the next call. It holds even if the halo is then refused.
        if (p == 0) demo_vars.last_glyph = cell;
        FR_actor_struct& a = actors[slot];
        a.frame_y = 1;
        // With a caller's scale of 2 the glyph starts at 0.5 and the halo at 0.4.
        a.scale = scale * parts[p].scale;
        a.tint = FR_grab_gradient(spark_orange, WHITE, 0.0f, FR_quick_rand_f(0.8f));
        FR_set_fade(slot, -0.01f, true);
        FR_set_rotation(slot, FR_quick_rand_f(4.0f) - 2.0f);
        FR_set_scale(slot, parts[p].growth, false);
        FR_set_path(slot, 0.0f, 0.0f, parts[p].rise, 1.0f);
        set_shader_values(slot, spark_values);
    }
    return slot;
}

// Takes an index into people, not an actor slot, which is why it has its own range test in place
// of FR_check_object.
int PR_spawn_sweat(int p_slot)
{
    if (p_slot < 0 || p_slot >= PR_PEOPLE) {
        log("[ ERROR } : person OOB in call to %s. Slot = %d", "PR_spawn_sweat", p_slot);
        return -1;
    }
    // The drop follows the person in x alone, landing 128 to 228 to the right of pos.x. Its y is a
    // fixed band from 160 to 260, whatever the person's y.
    const float x = 128.0f + people[p_slot].pos.x + FR_quick_rand_f(100.0f);
    const float y = 160.0f + FR_quick_rand_f(100.0f);
    const int slot = PR_spawn_actor(15, 9, x, y, 0.0f);
    if (slot < 0) return -1;
    actors[slot].scale = 1.25f;
    FR_set_fade(slot, -0.01f, true);
    FR_set_rise(slot, -1.0f, 9999);
    return slot;
}

// Builds the thumper from two actors, a still frame and a floating core, so the core can move on
// its own. Only the core's slot is returned; the frame's is not reported to the caller.
int PR_spawn_thumper(float x, float y, float z)
{
    const int frame = spawn_named(34, 4, x, y, z, "thumper");
    if (frame < 0) return -1;
    actors[frame].projection = 1;
    const int core = spawn_named(34, 5, x, y, z + 1.0f, "thumper");
    if (core < 0) return -1;
    actors[core].projection = 1;
    // Overrides the y passed in, for the core only, so that it starts on the 4 given to
    // FR_set_float as the first end of its float.
    actors[core].pos.y = 4.0f;
    FR_set_float(core, 4.0f, 5.0f, 0, 1);
    return core;
}

int PR_spawn_kitty(float x, float y, float z)
{
    const int slot = spawn_named(32, 0, x, y, z, "kitty");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.frame_y = 2;
    a.projection = 1;
    const int b = FR_set_animator(slot, 0, 0);
    // After the frame count of 4 come four groups of cell x, cell y and hold time: cells 0 to 3 of
    // row 2, held 6 each. The count must agree with the number of groups, since the arguments
    // carry no other end mark.
    FR_store_anim(slot, 0, 1, 4, 0, 2, 6, 1, 2, 6, 2, 2, 6, 3, 2, 6);
    // Needs the animator's own behaviour index; the test skips this when no behaviour was free.
    if (b >= 0) a.b_vars[b][2] = static_cast<float>(FR_quick_rand(4));  // cats don't step in time
    a.facing = 2;
    a.actions = FR_quick_rand(100);
    return slot;
}

namespace {

// Common body of the splash and the grit, which differ in projection and in how fast they fade.
int spawn_sand(float x, float y, float z, int projection, float fade)
{
    const int slot = spawn_named(33, 7, x, y, z, "splash");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.scale_mod = 1.0f;
    a.projection = projection;
    // One full cell height down. The sink of -1 over 16 steps brings it to 16 - 16 = 0, so depth
    // and step count have to change together.
    a.sunken = 16.0f;
    FR_set_sink(slot, -1.0f, 16);  // rises out of the ground
    FR_set_fade(slot, fade, true);
    return slot;
}

}  // namespace

int PR_spawn_splash(float x, float y, float z)
{
    return spawn_sand(x, y, z, 1, -0.02f);
}

// Fades at half the splash's rate, -0.01 against -0.02, so it stays visible about twice as long.
int PR_spawn_grit(float x, float y, float z)
{
    return spawn_sand(x, y, z, 0, -0.01f);
}

// Fills the slot by hand without PR_spawn_actor, repeating the texture and 16 by 16 cell of type
// 31. A change to that row of the table must be made here too.
int PR_spawn_fremen(float x, float y, float z)
{
    const int slot = FR_create_actor();
    if (slot < 0) {
        reserve_failed("fremen");
        return -1;
    }
    FR_actor_struct& a = actors[slot];
    a.tex = t_16x;
    a.w = 16;
    a.h = 16;
    FR_move_actor_v(slot, x, y, z);
    a.type = 31;
    a.id = 1;
    a.team = 3;
    a.frame_x = 3;
    a.projection = 1;
    a.active = true;
    return slot;
}

// Sets `quantity` tentacles evenly on a circle, each with an invisible-to-the-caller anchor actor,
// using tentacle slots from `start` upward. A quantity of 0 or less skips the loop, so nothing is
// divided by it and the result is -1.
int PR_spawn_tentacle_roll(int start, int quantity, float radius)
{
    int slot = -1;
    for (int i = 0; i < quantity; ++i) {
        // With four arms the angles are 0, 90, 180 and 270, which gives the offsets (0, -radius),
        // (radius, 0), (0, radius) and (-radius, 0).
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(quantity);
        const float dx = radius * std::sin(angle * DEG2RAD);
        const float dy = -radius * std::cos(angle * DEG2RAD);
        slot = PR_spawn_actor(69, 0, 500.0f + dx, 500.0f + dy, 0.0f);
        if (slot < 0) return -1;
        // The anchor's id is its tentacle's index, and i_data[0] below holds the anchor's slot, so
        // each can be found from the other.
        actors[slot].id = start + i;
        actors[slot].scale = 1.0f;

        // Has to succeed before tentacles[start + i] is read. On failure the loop goes on to the
        // next arm and the anchor just made stays.
        if (PR_new_tentacle(start + i, dx, dy, 0.0f) < 0) {
            printf("*** FAILED ***\n");
            continue;
        }
        ARM_tentacle* t = tentacles[start + i];
        textured_hooks(t);
        t->cut_covered = true;  // drawn opaque with the actors, under no shader
        t->min_stretch = 40.0f;
        t->length = 280.0f + static_cast<float>(FR_quick_rand(450));
        // Derived from length, so it must come after it: a length of 280 allows a stretch of 1260.
        t->max_stretch = 4.5f * t->length;
        // Spreads the curl from -2 to just under 2, so arms bend either way.
        t->curl = static_cast<float>(FR_quick_rand(400)) / 100.0f - 2.0f;
        t->segments = 50;
        t->curl_start = 30.0f + static_cast<float>(FR_quick_rand(5000)) / 100.0f;
        // These four lines scale the diameters that PR_new_tentacle left, so running them twice
        // would thicken the arm twice.
        t->arm_diameter_s *= 1.75f;
        t->arm_diameter_e *= 1.5f;
        t->sucker_diameter_s *= 1.75f;
        t->sucker_diameter_e *= 1.5f;
        t->arm_color = ColorFromHSV(270.0f + static_cast<float>(FR_quick_rand(50)), 1.0f, 1.0f);
        t->i_data[0] = slot;
        // Copies of the starting angle, length and curl, kept apart from the live fields. They are
        // taken last so that they hold the randomised values.
        t->f_data[0] = t->arm_angle;
        t->f_data[1] = t->length;
        t->f_data[2] = t->curl;
    }
    return slot;
}

int PR_spawn_kraken_arms()
{
    // The kraken uses the last four tentacle slots, so other users should keep their ranges below
    // this one.
    constexpr int first = PR_MAX_TENTACLES - 4;
    int made = -1;
    bool failed = false;
    for (int k = 0; k < 4; ++k) {
        const int slot = first + k;
        if (PR_new_tentacle(slot, 320.0f, 128.0f + 10.0f * k, 270.0f) < 0) {
            printf("*** FAILED ***\n");
            // One refused arm doesn't stop the others. The result is then -1 even though some arms
            // may exist, so -1 here doesn't mean that nothing was made.
            failed = true;
            continue;
        }
        ARM_tentacle* t = tentacles[slot];
        textured_hooks(t);
        slow_whip(t);
        t->length = 250.0f + FR_quick_rand_f(50.0f);
        // The random length of 250 to 300 gives a limit of 1125 to 1350; as in the roll, length
        // has to be set first.
        t->max_stretch = 4.5f * t->length;
        t->arm_diameter_s = 7.0f;
        t->arm_diameter_e = 4.0f;
        t->segments = 60;
        t->arm_color = WHITE;
        made = slot;
    }
    return failed ? -1 : made;
}

// Places one arm of the logo in screen coordinates, with x and y in logo units that are enlarged
// three times.
int PR_spawn_zorb_arm(int slot, float x, float y)
{
    const float mid_x = FR_flags.screen_w / 2.0f;
    const float third_y = FR_flags.screen_h / 3.0f;
    // An x of 120 falls on the middle of the screen, as 3 * 120 = 360. On a screen 1280 by 720, x
    // = 0 and y = 0 land at (280, 240).
    const float at_x = mid_x - 360.0f + 3.0f * x;
    const float at_y = third_y + 3.0f * y;
    // Measured between a centre point 72 below the upper third line and the arm's base, so each
    // arm's direction depends on where it sits around that centre.
    const float angle = FR_2d_angle_360_f(mid_x, third_y + 72.0f, at_x, at_y);
    if (PR_new_tentacle(slot, at_x, at_y, angle) < 0) {
        printf("*** FAILED ***\n");
        return -1;
    }
    ARM_tentacle* t = tentacles[slot];
    textured_hooks(t);
    slow_whip(t);
    t->segments = 32;
    // The same ratio of 4.5 as the other arms, written out for the fixed length: 4.5 * 80 = 360.
    t->max_stretch = 360.0f;
    t->length = 80.0f;
    t->arm_diameter_s = 16.0f;
    t->arm_diameter_e = 8.0f;
    t->arm_color = Color{100, 0, 170, 255};
    t->f_data[0] = at_y;  // its resting height; the logo rises from it
    return slot;
}

// Resets one background squid, which is three floats in demo_vars and not an actor, so no pool
// slot is used. The second parameter has no effect.
void PR_spawn_background_squid(int slot, bool /*edge_only*/)
{
    if (slot < 0 || slot >= 24) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "PR_spawn_background_squid", slot);
        return;
    }
    float* squid = demo_vars.dagon_squid[slot];
    squid[0] = FR_quick_rand_f(static_cast<float>(FR_flags.screen_w));
    squid[1] = FR_quick_rand_f(200.0f);
    // The size lies between 0.05 and 0.65 before the sign is chosen, so the value can't come out
    // as zero.
    squid[2] = 0.05f + FR_quick_rand_f(0.6f);
    if (FR_quick_rand(100) % 2 == 1) squid[2] = -squid[2];
}

// Ignores the position it is given and picks a spot between 470 and 530 on both axes.
int PR_spawn_birb(float /*x*/, float /*y*/, float /*z*/)
{
    const float x = 470.0f + static_cast<float>(FR_quick_rand(6000)) / 100.0f;
    const float y = 470.0f + static_cast<float>(FR_quick_rand(6000)) / 100.0f;
    const int slot = PR_spawn_actor(6, 46, x, y, 0.0f);
    if (slot < 0) return -1;
    actors[slot].scale = 0.75f;
    FR_set_animator(slot, 0, 0);
    // Six frames that run up and back down, 46 47 48 49 48 47, so the loop returns to 46 without
    // showing either end cell twice in a row.
    FR_store_anim(slot, 0, 1, 6, 46, 0, 4, 47, 0, 4, 48, 0, 4, 49, 0, 4, 48, 0, 4, 47, 0, 4);
    FR_set_path(slot, 0.25f, 0.0f, 0.0f, 1.0f);
    return slot;
}

int PR_spawn_pedestrian(float x, float y, float z)
{
    // Cell 1 is also the first frame of the animation stored below, so the figure doesn't change
    // when the animator starts.
    const int slot = PR_spawn_actor(7, 1, x, y, z);
    if (slot < 0) return -1;
    actors[slot].scale = 1.0f;
    FR_set_animator(slot, 0, 0);
    FR_store_anim(slot, 0, 1, 2, 1, 0, 16, 2, 0, 16);
    if (FR_quick_rand(2) == 1) actors[slot].facing = 2;
    return slot;
}

void PR_bump_actor_away_from_camera(int who, float distance)
{
    if (!FR_check_object(who, "PR_bump_actor_away_from_camera")) return;
    // The factor shrinks the push: a distance of 10 moves the actor about 0.17 units and 15 about
    // 0.26. ANGLE.x goes straight to sin and cos and so is in radians; at 0 the whole move is
    // toward negative y. The z position is untouched.
    actors[who].pos.x += std::sin(ANGLE.x) * distance * 0.0174532930f;
    actors[who].pos.y -= std::cos(ANGLE.x) * distance * 0.0174532930f;
}

// ---------------------------------------------------------------------------
// The fight's spawners.

namespace {

constexpr Color p1_tint = {255, 161, 0, 255};
constexpr Color p2_tint = {22, 230, 255, 255};
constexpr Color p1_smoke = {230, 41, 55, 255};
constexpr Color p2_smoke = {0, 121, 241, 255};

bool is_player_1(int who)
{
    // Compares actor slots, not player numbers. Any other slot counts as the second fighter,
    // including a projectile's, so callers pass the fighter or look up the owner.
    return who == demo_vars.player_1;
}

// The fighter's own colour: orange for player 1, cyan for the other.
Color player_tint(int who)
{
    return is_player_1(who) ? p1_tint : p2_tint;
}

}  // namespace

Color PR_player_smoke(int who)
{
    return is_player_1(who) ? p1_smoke : p2_smoke;
}

// Here `player` is a player number, 0 for the first, because the new fighter's slot can't have
// been stored in demo_vars.player_1 yet. That is why the tint is chosen directly and not through
// player_tint.
int PR_spawn_investigator(int player)
{
    const int slot = spawn_named(42, PR_CEL_IDLE, 0.0f, 0.0f, 0.0f, "investigator");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.tint = player == 0 ? p1_tint : p2_tint;
    a.scale = 1.5f;
    a.mode = 2;
    a.model = 1;
    a.abs_f_y = 0;
    a.origin_y = 8;
    a.attribs[PR_AT_HEALTH] = PR_FIGHTER_HEALTH;
    a.attribs[PR_AT_SHIELD_RESERVE] = 1.0f;
    // Fills the whole run of freshness attributes, both ends included, so it relies on their
    // indices being consecutive.
    for (int k = PR_AT_FRESH_SIDE; k <= PR_AT_FRESH_NEUTRAL; ++k) a.attribs[k] = 1.0f;
    // Spans -5 to 6 across and -16 to 0 in the other direction.
    a.contact_box.area = Rectangle{-5.0f, -16.0f, 11.0f, 16.0f};
    a.shield = 0.0f;
    a.shield_time = 0.0f;
    return slot;
}
namespace {

constexpr Color star_yellow = {253, 249, 0, 255};

// A hue from the fighter's band: 10..55 for player 1, 165..210 for the other.
float player_hue(bool first)
{
    return (first ? 10.0f : 165.0f) + FR_quick_rand_f(45.0f);
}

Color player_spark(int who)
{
    // A new hue on each call, so the sparks of one burst differ while staying in the fighter's
    // band.
    return ColorFromHSV(player_hue(is_player_1(who)), 1.0f, 1.0f);
}

// +1 toward a fighter facing right, -1 toward one facing left.
float toward_facing(int who)
{
    // Anything other than PR_FACE_RIGHT counts as left, so the result is never 0 and a shot always
    // gets a direction.
    return actors[who].facing == PR_FACE_RIGHT ? 1.0f : -1.0f;
}

void log_refusal_when(const char* name)
{
    log("[ ERROR ] : Couldn't reserve an actor slot when %s", name);
}

// The shrink that ends a spark or a puff: a little faster or slower each time.
float shrink_rate()
{
    // Lies between -0.017 and -0.007; the fixed part keeps it from reaching 0, which would leave a
    // spark at full size.
    return -FR_quick_rand_f(0.01f) - 0.007f;
}

// The sparks of a dive and of its landing: player-hued stars that spin, fade
// and shrink away.
void set_up_spark(int slot, int who, float scale)
{
    // The caller must already have tested the slot. Position and path are left to it, since the
    // dive's sparks stay put while the shower's fly apart.
    FR_actor_struct& a = actors[slot];
    a.scale = scale;
    a.tint = player_spark(who);
    FR_set_rotation(slot, FR_quick_rand_f(16.0f) - 8.0f);
    FR_set_fade(slot, -0.001f, true);
    FR_set_scale(slot, shrink_rate(), true);
    set_shader_values(slot, spark_values);
}

}  // namespace

// `strength` is measured on a scale of 0 to 30 for the starting opacity, so 15 begins at about one
// half.
int PR_spawn_afterimage(int who, int strength)
{
    if (!FR_check_object(who, "PR_spawn_afterimage")) return -1;
    const Vector3 at = actors[who].pos;
    const int slot = spawn_named(42, PR_CEL_DODGE, at.x, at.y, at.z, "afterimage");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.scale = 1.5f;
    a.facing = actors[who].facing;
    a.mode = 2;
    a.tint = player_tint(who);
    // Fades from a strength-given opacity and ends with the fade.
    const int fade = FR_set_ascale(slot, 0, BE_VAR_BLEND, FR_norm_f(static_cast<float>(strength), 0.0f, 30.0f),
                                   0.0f, 0.0f, 0.065f);
    if (fade >= 0) a.b_suicide[fade] = true;
    FR_set_ascale(slot, 0, BE_VAR_H_SCALE, 1.0f, 0.1f, 0.0f, 0.13f);
    return slot;
}

int PR_spawn_shield(int who)
{
    if (!FR_check_object(who, "PR_spawn_shield")) return -1;
    FR_actor_struct& f = actors[who];
    const int slot = spawn_named(43, 0, f.pos.x, f.pos.y + 1.0f, f.pos.z, "shield");
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    // Blend, angle and scale begin at the first values of the three behaviours below, so the
    // shield doesn't show at full size before they first run.
    a.blend = 0.0f;
    a.s_angle = 0.0f;
    a.tint = player_tint(who);
    a.owner = who;
    // A copy taken at spawn, separate from the fighter's attribute. PR_kill_shield later
    // multiplies the shield's scale by it.
    a.attribs[0] = f.attribs[PR_AT_SHIELD_RESERVE];  // its strength
    a.attribs[1] = 0.0f;                             // its flash when struck
    a.scale = 0.05f;
    // Grows, turns half a turn and shows itself.
    FR_set_dscale(slot, 0, BE_VAR_SCALE, 0.05f, 1.0f, 0.05f, 0.065f);
    FR_set_dscale(slot, 0, BE_VAR_S_ANGLE, 0.0f, 180.0f, 0.0f, 0.065f);
    FR_set_dscale(slot, 0, BE_VAR_BLEND, 0.0f, 1.0f, 0.0f, 0.065f);
    // The second half of a two-way link: the shield knows its fighter by owner, the fighter its
    // shield by accessory. PR_kill_shield depends on it, so it is set only once the shield exists.
    f.accessory = slot;
    return slot;
}

void PR_kill_shield(int who)
{
    if (!FR_check_object(who, "PR_kill_shield")) return;
    FR_actor_struct& f = actors[who];
    // -1 means that the fighter holds no shield, so a second kill in a row ends here.
    if (f.accessory == -1) {
        log("Foo to the bar. Baborting");
        return;
    }
    f.shield = 0.0f;
    f.shield_time = 0.0f;
    const int slot = f.accessory;
    // Cleared before the shield is checked, so the fighter lets go of the slot even if the shield
    // actor no longer exists.
    f.accessory = -1;
    if (!FR_check_object(slot, "PR_kill_shield")) return;
    FR_actor_struct& s = actors[slot];
    // Whatever it was still growing into, it now swells and fades out.
    BE_clear_behavior_type(slot, BE_ID_ACCEL_VARIABLE);
    // A shield of scale 1 with strength 0.5 starts its burst at 0.5 and swells to 6.5. It is read
    // after the old growth has been removed, so nothing else is driving the scale.
    const float size = s.scale * s.attribs[0];
    FR_set_dscale(slot, 0, BE_VAR_SCALE, size, 6.0f + size, 0.0f, 0.05f);
    FR_set_dscale(slot, 0, BE_VAR_BLEND, 1.0f, 0.0f, 0.0f, 0.05f);
    s.self_destruct = 100;
    s.tint = WHITE;
}

int PR_spawn_stun_stars(int who)
{
    if (!FR_check_object(who, "PR_spawn_stun_stars")) return -1;
    const Vector3 at = actors[who].pos;
    int slot = -1;
    for (int i = 0; i < 3; ++i) {
        slot = spawn_named(44, 0, at.x, at.y + 1.0f, at.z, "stun stars");
        if (slot < 0) return -1;
        FR_actor_struct& a = actors[slot];
        a.scale = 0.15f;
        a.tint = star_yellow;
        a.mode = 2;
        a.owner = who;
        // Circles 64 above the fighter's feet, a third of a turn apart.
        const float phase = 120.0f * static_cast<float>(i);
        // Uses behaviour 0 without asking for a free one, which works because the actor is new.
        // Attaching another behaviour before this point could have it overwritten.
        float* b = a.b_vars[0];
        b[0] = 0.0f;    // offset x
        b[1] = 0.0f;    // offset y
        b[2] = 64.0f;   // offset z
        b[3] = phase;   // angle of the sideways swing
        b[4] = 40.0f;   // its reach
        b[5] = phase;   // angle of the depth swing
        b[6] = 8.0f;    // its reach
        a.behavior[0] = PR_BE_ORBIT;
        a.b_delay_max[0] = 0;
        a.b_delay_cur[0] = 0;
    }
    return slot;
}

int PR_spawn_bullet(int who)
{
    if (!FR_check_object(who, "PR_spawn_bullet")) return -1;
    const Vector3 at = actors[who].pos;
    const float dir = toward_facing(who);
    // Starts 36 in front of the fighter, on the side it faces, and 36 up.
    const int slot = spawn_named(45, 14, at.x + 36.0f * dir, at.y - 1.0f, at.z + 36.0f, "pistol bullet");
    if (slot < 0) return -1;
    FR_set_path(slot, 26.0f * dir, 0.0f, 0.0f, 1.0f);
    FR_actor_struct& a = actors[slot];
    // Only the left case is written; a shot to the right keeps the facing that FR_create_actor
    // gave it.
    if (dir < 0.0f) a.facing = PR_FACE_LEFT;
    a.tint = Color{200, 122, 255, 255};
    a.mode = 2;
    a.owner = who;
    a.self_destruct = 300;
    return slot;
}

// The three strength arguments matter in mode 0 alone, where they set the smoke's opacity. An
// unknown mode returns -1 without a log line.
int PR_spawn_spark_trail(int who, int mode, int min_str, int max_str, int strength)
{
    if (!FR_check_object(who, "PR_spawn_spark_trail")) return -1;
    const Vector3 at = actors[who].pos;
    if (mode == 0) {
        // The dash: a puff of the fighter's smoke with a glow over it.
        const float dx = FR_quick_rand_f(30.0f) - 15.0f;
        const float dz = FR_quick_rand_f(30.0f) - 15.0f;
        const Color tint = PR_player_smoke(who);
        const int smoke = spawn_named(89, 21, at.x + dx, at.y - 1.0f, at.z + dz, "rocket charge smoke");
        if (smoke < 0) return -1;
        FR_actor_struct& s = actors[smoke];
        s.tint = tint;
        s.scale = 0.5f;
        const float opacity =
            FR_norm_f(static_cast<float>(strength), static_cast<float>(min_str), static_cast<float>(max_str));
        const int fade = FR_set_ascale(smoke, 0, BE_VAR_BLEND, opacity, 0.0f, 0.0f, 0.025f);
        if (fade >= 0) s.b_suicide[fade] = true;
        // Drawn once and used for both actors, so the smoke and its glow shrink in step.
        const float shrink = shrink_rate();
        FR_set_scale(smoke, shrink, false);
        set_shader_values(smoke, smoke_values);

        const int glow = spawn_named(89, 21, at.x + dx, at.y - 2.0f, at.z + dz, "rocket charge glow");
        // A refused glow returns -1, but the smoke already made goes on and ends by itself.
        if (glow < 0) return -1;
        FR_actor_struct& g = actors[glow];
        g.tint = tint;
        g.scale = 0.7f;
        g.mode = 2;
        FR_set_fade(glow, -0.001f, true);
        FR_set_scale(glow, shrink, false);
        set_shader_values(glow, smoke_values);
        return glow;
    }
    if (mode == 1) {
        // The dive: four sparks about the fighter's middle.
        int slot = -1;
        for (int i = 0; i < 4; ++i) {
            const float x = at.x + FR_quick_rand_f(30.0f) - 15.0f;
            // The spread of 30 is centred 10 above the feet, so sparks appear from 5 below to 25
            // above the fighter's z.
            const float z = at.z + 10.0f + FR_quick_rand_f(30.0f) - 15.0f;
            slot = spawn_named(44, 0, x, at.y - 1.0f, z, "kick slam");
            if (slot < 0) return -1;
            set_up_spark(slot, who, 0.3f + FR_quick_rand_f(0.2f));
        }
        return slot;
    }
    if (mode == 2) {
        // A launched fighter trails grey smoke like a rocket.
        const int slot = PR_spawn_actor(89, 0, at.x, at.y - 1.0f, at.z + 24.0f);
        // Calls PR_spawn_actor directly so that the refusal can be logged in its own wording.
        if (slot < 0) {
            log_refusal_when("smash trail");
            return -1;
        }
        FR_set_path(slot, -0.4f - FR_quick_rand_f(0.2f), 0.0f, 0.3f + FR_quick_rand_f(0.2f), 3.0f);
        FR_actor_struct& a = actors[slot];
        a.scale = 0.5f;
        a.tint = smoke_grey;
        FR_set_fade(slot, -0.001f, true);
        FR_set_scale(slot, -0.001f, true);
        set_shader_values(slot, smoke_values);
        return slot;
    }
    return -1;
}

// Takes up to 64 slots at once. If the pool runs dry partway, the sparks made so far still play
// and the result is -1. The second parameter has no effect.
int PR_spawn_kick_slam_shower(int who, int /*impact_mode*/)
{
    if (!FR_check_object(who, "PR_spawn_kick_slam_shower")) return -1;
    const Vector3 at = actors[who].pos;
    int slot = -1;
    for (int i = 0; i < 64; ++i) {
        slot = spawn_named(44, 0, at.x, at.y - 1.0f, at.z + 10.0f, "slam shower");
        if (slot < 0) return -1;
        // The sideways range of -5 to 5 is wider than the vertical one of -3 to 3, so the burst
        // spreads flat.
        const float px = FR_quick_rand_f(10.0f) - 5.0f;
        const float pz = FR_quick_rand_f(6.0f) - 3.0f;
        FR_set_path(slot, px, 0.0f, pz, 1.0f);
        set_up_spark(slot, who, 0.4f + FR_quick_rand_f(0.3f));
    }
    return slot;
}

int PR_spawn_death_shower(int who, int direction)
{
    if (!FR_check_object(who, "PR_spawn_death_shower")) return -1;
    // Tested before the sound is played, so a direction outside 0 to 3 makes neither noise nor
    // light.
    if (direction < 0 || direction > 3) return -1;
    FR_play_sfx(PR_SFX_DEATH_SHOWER, 1.0f);
    const Vector3 at = actors[who].pos;
    int slot = -1;
    for (int i = 0; i < 10; ++i) {
        // Shafts of light shoot back in from the edge the fighter left by.
        float x, z;
        if (direction <= 1) {
            x = at.x + FR_quick_rand_f(200.0f) - 100.0f;
            z = at.z + (direction == 1 ? -200.0f : 0.0f) + FR_quick_rand_f(100.0f) - 50.0f;
        } else {
            x = at.x + (direction == 2 ? 380.0f : -380.0f) + FR_quick_rand_f(100.0f) - 50.0f;
            z = at.z - 700.0f + FR_quick_rand_f(140.0f) - 70.0f;
        }
        slot = spawn_named(46, 11, x, at.y + 1.0f, z, "death shower");
        if (slot < 0) return -1;
        FR_actor_struct& a = actors[slot];
        const float speed = 15.0f + FR_quick_rand_f(10.0f);
        // Pairs each direction of travel with the turn that lines the shaft up with it: 180 for a
        // negative rise, 90 for a positive strafe and 270 for a negative one. A positive rise
        // needs no turn, so case 1 leaves s_angle alone.
        switch (direction) {
        case 0:
            FR_set_rise(slot, -speed, 9999);
            a.s_angle = 180.0f;
            break;
        case 1: FR_set_rise(slot, speed, 9999); break;
        case 2:
            FR_set_strafe(slot, speed, 9999);
            a.s_angle = 90.0f;
            break;
        default:
            FR_set_strafe(slot, -speed, 9999);
            a.s_angle = 270.0f;
            break;
        }
        // Matches the first value of the narrowing below, which thins the shaft from 1 to 0.05.
        a.h_scale = 1.0f;
        a.scale = 6.0f + FR_quick_rand_f(3.0f);
        a.tint = ColorFromHSV(FR_quick_rand_f(360.0f), 1.0f, 1.0f);
        a.mode = 2;
        FR_set_fade(slot, -0.01f, true);
        FR_set_dscale(slot, 0, BE_VAR_H_SCALE, 1.0f, 0.05f, 0.0f, 0.065f);
    }
    return slot;
}

int PR_spawn_grenades(int who, float spam_factor, float damage)
{
    if (!FR_check_object(who, "PR_spawn_grenades")) return -1;
    // The more often the fighter throws, the wider the spread.
    static constexpr float one[] = {0.0f};
    // Angles are in degrees from straight up, so 355 and 5 lean five degrees to either side.
    static constexpr float two[] = {355.0f, 5.0f};
    static constexpr float three[] = {350.0f, 0.0f, 10.0f};
    // Indexed by the grenade's place in the throw, so later ones fly slower and the group spreads
    // out. It needs at least as many entries as the longest angle list.
    static constexpr float speeds[] = {20.0f, 18.0f, 16.0f};
    const float* angles = three;
    int count = 3;
    // A factor of 0.5 throws one grenade, 0.6 throws two and 0.8 throws three; both limits belong
    // to the smaller throw.
    if (spam_factor <= 0.5f) {
        angles = one;
        count = 1;
    } else if (spam_factor <= 0.75f) {
        angles = two;
        count = 2;
    }
    const Vector3 at = actors[who].pos;
    const Color tint = player_tint(who);
    int slot = -1;
    for (int i = 0; i < count; ++i) {
        slot = spawn_named(47, 12, at.x, at.y + 1.0f, at.z + 35.0f, "grenade toss");
        if (slot < 0) return -1;
        FR_actor_struct& a = actors[slot];
        const double r = angles[i] * rad_conv;
        // Sine goes to x and cosine to z because the angle starts from vertical. The second
        // grenade of a pair, at 5 degrees and speed 18, gets about 1.6 sideways and 17.9 upward.
        a.path.x = static_cast<float>(std::sin(r) * speeds[i]);
        a.path.z = static_cast<float>(std::cos(r) * speeds[i]);
        a.tint = tint;
        a.behavior[0] = PR_BE_GRENADE_TOSS;
        a.b_delay_max[0] = 0;
        a.b_delay_cur[0] = 0;
        PR_set_hitbox(slot, damage, 850, 240, PR_HIT_GRENADE);
        PR_set_hitbox_area(slot, -4.0f, -8.0f, 8.0f, 8.0f);
        a.hit_box.owner = who;
        a.self_destruct = 240;
        // Read again by PR_spawn_grenade_explosion to pick the thrower's colours, so it has to
        // outlast the flight.
        a.owner = who;
    }
    return slot;
}

// `who` is the actor that blows up, normally a grenade, not its thrower. The quake is set before
// any slot is asked for, so the screen shakes even if the pool refuses the whole cloud.
int PR_spawn_grenade_explosion(int who)
{
    if (!FR_check_object(who, "PR_spawn_grenade_explosion")) return -1;
    FR_flags.quake_duration = 15;
    FR_flags.quake_magnitude = 20;
    const Vector3 at = actors[who].pos;
    // A grenade takes its thrower's colours.
    const int thrower = actors[who].owner;
    // Accepts either the fighter itself or something it owns. The test for a negative owner keeps
    // an actor without one from matching should player_1 also be negative.
    const bool first = is_player_1(who) || (thrower >= 0 && is_player_1(thrower));
    constexpr float fire_values[6] = {10, 10, 16, 16, 8, 8};
    constexpr float cloud_values[6] = {16, 16, 20, 20, 8, 8};
    int slot = -1;
    for (int i = 0; i < 64; ++i) {
        slot = spawn_named(89, 0, at.x, at.y + 2.0f, at.z + 10.0f, "grenade explosion");
        if (slot < 0) return -1;
        FR_actor_struct& a = actors[slot];
        float px, pz;
        // The fire comes first, so when slots run short it is the smoke that is lost.
        if (i < 32) {  // the fireball
            px = FR_quick_rand_f(8.0f) - 4.0f;
            pz = FR_quick_rand_f(6.0f) - 3.0f;
            a.mode = 2;
            a.scale = 0.75f + FR_quick_rand_f(0.2f);
            // Hues run from 10 to 45 or from 165 to 200, a narrower band than player_hue gives.
            a.tint = ColorFromHSV(FR_quick_rand_f(35.0f) + (first ? 10.0f : 165.0f), 1.0f, 1.0f);
            set_shader_values(slot, fire_values);
        } else {  // the smoke after it
            px = FR_quick_rand_f(6.0f) - 3.0f;
            pz = FR_quick_rand_f(4.0f) - 2.0f;
            a.scale = 1.0f + FR_quick_rand_f(0.2f);
            a.tint = smoke_grey;
            set_shader_values(slot, cloud_values);
        }
        FR_set_fade(slot, -0.001f, true);
        FR_set_scale(slot, shrink_rate(), true);
        FR_set_path(slot, px, 0.0f, pz, 1.0f);
    }
    return slot;
}

int PR_spawn_running_trail(int who)
{
    if (!FR_check_object(who, "PR_spawn_running_trail")) return -1;
    const Vector3 at = actors[who].pos;
    const int slot = PR_spawn_actor(48, 13, at.x, at.y - 1.0f, at.z);
    if (slot < 0) {
        log_refusal_when("running trail");
        return -1;
    }
    FR_actor_struct& a = actors[slot];
    a.tint = Color{128, 128, 128, 255};
    // The same scale as the fighter in PR_spawn_investigator, so the trail matches it in size.
    a.scale = 1.5f;
    a.facing = actors[who].facing;
    FR_set_fade(slot, -0.05f, true);
    return slot;
}

int PR_spawn_hit_flash(int who, int direction)
{
    if (!FR_check_object(who, "PR_spawn_hit_flash")) return -1;
    // Other facing values are refused because the code below knows only a left and a right side.
    if (direction != PR_FACE_LEFT && direction != PR_FACE_RIGHT) return -1;
    const bool left = direction == PR_FACE_LEFT;
    const Vector3 at = actors[who].pos;
    const int cell = 12 + FR_quick_rand(3);
    const int slot = spawn_named(46, cell, at.x + (left ? -24.0f : 24.0f), at.y + 1.0f, at.z, "hit flash");
    if (slot < 0) return -1;
    // A streak flying off the struck side, within 20 degrees of level.
    const float angle = (left ? 250.0f : 70.0f) + FR_quick_rand_f(40.0f);
    FR_actor_struct& a = actors[slot];
    a.facing = direction;
    // The cell is turned 90 degrees short of the flight angle, so a level flight to the right,
    // angle 90, needs no turn, and one to the left, angle 270, gets 180.
    a.s_angle = angle - 90.0f;
    const double r = angle * rad_conv;
    // Angle 90 gives (17, 0) in x and z and 270 gives (-17, 0). At the ends of the range, such as
    // 70, the streak moves about 16 sideways and 5.8 up.
    FR_set_path(slot, static_cast<float>(17.0 * std::sin(r)), 0.0f, static_cast<float>(17.0 * std::cos(r)), 1.0f);
    FR_set_fade(slot, -0.075f, true);
    FR_set_scale(slot, 0.075f, false);
    a.scale = 0.2f + FR_quick_rand_f(0.2f);
    a.tint = ColorFromHSV(FR_quick_rand_f(360.0f), 0.5f, 1.0f);
    return slot;
}
