/*
 * Keeps the pool of sprite actors and works out the order in which they are drawn. Logic claims,
 * moves and frees slots in `actors`; FR_take_snapshot copies what drawing needs into `snapshot`
 * under the same slot numbers. FR_sort_actors then ranks the snapshot by screen position into
 * `sorted`, and FR_merge_actors walks that ranking once per pass and hands matching slots to the
 * draw hook. A frame therefore needs snapshot, sort and merge in that order. Type 0 marks a free
 * slot for FR_create_actor and the snapshot, while `active` decides whether an actor enters the
 * ranking.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "FRAMEWORK.h"

FR_actor_struct actors[FR_MAX_ACTORS];
FR_actor_struct snapshot[FR_MAX_ACTORS];
// Indexed by drawing rank, not by slot: `sorted[i]` names the slot drawn at rank i and
// `sort_val[i]` is its key. The two arrays must be changed together.
int sorted[FR_MAX_ACTORS];
float sort_val[FR_MAX_ACTORS];
Texture2D placeholder;
FR_hooks_struct FR_hooks;

// Until the first sort the drawing order is empty.
static const bool order_cleared = [] {
    // Static storage starts as zeros, which would make every rank name slot 0, so -1 is written
    // before the first frame.
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        sorted[i] = -1;
        sort_val[i] = -1.0f;
    }
    return true;
}();

// Bad references already logged, one bit per FR_ref_kind, per actor.
static unsigned char bad_ref_logged[FR_MAX_ACTORS];

// ---------------------------------------------------------------------------
// Reset values

static void reset_hitbox(FR_hitbox_struct* h)
{
    h->active = false;
    h->advanced = 0;
    h->priority = 0;
    h->owner = -1;
    h->lifespan = 0;
    h->facing = 3;
    h->time_stamp = 0;
    h->power = 0.0f;
    h->area = Rectangle{0.0f, 0.0f, 0.0f, 0.0f};
}

// The record every reset copies from; the few fields that survive a reset are
// put back afterwards.
static const FR_actor_struct& reset_template()
{
    static FR_actor_struct t;
    static bool made = false;
    if (made) return t;
    // Fields not set below stay zero. That includes `type`, so copying this record over an actor
    // is what frees its slot.
    std::memset(&t, 0, sizeof t);
    reset_hitbox(&t.hit_box);
    reset_hitbox(&t.contact_box);
    t.tint = Color{255, 255, 255, 255};
    t.owner = -1;
    t.mode = 1;
    t.oriented = -1;
    t.accessory = -1;
    t.abs_x = t.abs_y = t.abs_z = FR_UNSET;
    t.abs_f_x = t.abs_f_y = FR_UNSET;
    t.w = 16;
    t.h = 16;
    t.facing = 3;
    t.following = -1;
    t.blend = 1.0f;
    t.max_blend = 1.0f;
    t.scale = 1.0f;
    t.scale_mod = 1.0f;
    t.h_scale = 1.0f;
    t.capture_by_GUI = FR_UNSET;
    t.ignore_floor = FR_UNSET;
    t.vpad_last_d[0] = -1;
    t.vpad_double = -1;
    t.v_base = 1.0f;
    for (auto& m : t.move_queue) m[0] = m[1] = m[2] = -1;
    t.self_destruct = -1;
    made = true;
    return t;
}

void FR_destroy_hitbox(FR_hitbox_struct* hitbox)
{
    if (!hitbox) return;
    reset_hitbox(hitbox);
}

void FR_destroy_actor(int slot)
{
    if (!FR_check_object(slot, "FR_destroy_actor")) return;
    // The hook runs before the reset so it can still read the dying actor's position and type.
    // FR_create_actor also comes through here, so the hook can be called for a slot whose type is
    // already 0.
    if (FR_flags.running && !FR_flags.total_lockdown && FR_hooks.spawn_on_destruct) FR_hooks.spawn_on_destruct(slot);

    FR_actor_struct& a = actors[slot];
    // Kept through a reset: scene counter, screen points, stop point.
    const int keep_timer = a.timer;
    const bool keep_two_pass = a.two_pass;
    const Vector2 keep_scr_p = a.scr_p;
    const Vector2 keep_scr_s = a.scr_s;
    const float keep_stop[3] = {a.v_stop_x, a.v_stop_y, a.v_stop_z};

    a = reset_template();
    a.tex = placeholder;
    a.timer = keep_timer;
    a.two_pass = keep_two_pass;
    a.scr_p = keep_scr_p;
    a.scr_s = keep_scr_s;
    a.v_stop_x = keep_stop[0];
    a.v_stop_y = keep_stop[1];
    a.v_stop_z = keep_stop[2];
    FR_move_actor(slot, 0.0f, 0.0f, 0.0f);
    // Lets the slot's next occupant log its own bad references.
    bad_ref_logged[slot] = 0;
}

void FR_destroy_actor_type(int type)
{
    // The type is compared as each slot is reached. If the destruction hook spawns an actor of
    // this type, it is destroyed too when it lands in a higher slot, but stays when it lands in a
    // lower one.
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (actors[i].type == type) FR_destroy_actor(i);
}

// Sets both forms of the position: x = 600 gives pos.x 600 and v_x 6000000. FR_move_actor_v
// changes `pos` alone and leaves the scaled copy as it was.
void FR_move_actor(int slot, float x, float y, float z)
{
    if (!FR_check_object(slot, "FR_move_actor")) return;
    FR_actor_struct& a = actors[slot];
    a.pos = Vector3{x, y, z};
    a.v_x = x * 10000.0f;
    a.v_y = y * 10000.0f;
    a.v_z = z * 10000.0f;
}

void FR_move_actor_v(int slot, float x, float y, float z)
{
    if (!FR_check_object(slot, "FR_move_actor_v")) return;
    actors[slot].pos = Vector3{x, y, z};
}

void FR_draw_actor_types(int slot)
{
    FR_check_object(slot, "FR_draw_actor_types");
}

// Tells whether `value` lies in 0..limit-1. A failure is logged once per kind and actor until that
// actor is destroyed, so a bad reference met on every tick does not flood the log. When `who` is
// itself out of range there is no bit to remember it by, and each call logs. Kinds must stay below
// 8 to fit the byte.
bool FR_valid_ref(int who, int value, int limit, FR_ref_kind kind, const char* field)
{
    if (value >= 0 && value < limit) return true;
    const unsigned char bit = static_cast<unsigned char>(1u << kind);
    if (who >= 0 && who < FR_MAX_ACTORS) {
        if (bad_ref_logged[who] & bit) return false;
        bad_ref_logged[who] |= bit;
    }
    log("[ ERROR ] : Bad %s in actor %d: %d (valid 0..%d); skipped", field, who, value, limit - 1);
    return false;
}

// ---------------------------------------------------------------------------
// Allocation

int FR_get_free_actor()
{
    // The search starts at 1, so slot 0 is never handed out. Nothing is reserved here: until the
    // caller sets a type, the next call returns the same slot.
    for (int i = 1; i < FR_MAX_ACTORS; ++i)
        if (actors[i].type == 0) return i;
    return -1;
}

// Returns a freshly reset slot claimed with type 1, or -1 when the pool is full. `active` is still
// false, so the actor is not drawn until the caller sets it.
int FR_create_actor()
{
    const int slot = FR_get_free_actor();
    if (slot < 0) return -1;
    FR_destroy_actor(slot);
    actors[slot].type = 1;
    return slot;
}

// Tests `active`, unlike FR_get_free_actor, which tests `type`.
int get_free_actor()
{
    for (int i = 1; i < FR_MAX_ACTORS; ++i)
        if (!actors[i].active) return i;
    return -1;
}

// No reset runs here: fields not assigned below, such as `tex` and `scale`, keep what the slot
// held.
int spawn_actor(float x, float y, float path_x, float path_y)
{
    const int slot = get_free_actor();
    if (slot < 0) return -1;
    FR_actor_struct& a = actors[slot];
    a.mode = 1;
    a.blend = 1.0f;
    a.shadow = true;
    a.timer = 0;
    a.frame_x = 1 + FR_quick_rand(23);  // 1..23, from the seeded generator so runs repeat
    a.frame_y = 0;
    a.pos = Vector3{x, y, 0.0f};
    a.path = Vector3{path_x, path_y, 0.0f};
    a.type = 1;
    a.team = 1;
    a.active = true;
    return slot;
}

// ---------------------------------------------------------------------------
// Snapshot

// Exactly the fields drawing reads; everything else in the snapshot record
// keeps what it had (scr_p and scr_s live only in the snapshot).
static void copy_for_drawing(FR_actor_struct& d, const FR_actor_struct& s)
{
    // A field that drawing starts to read must be added to this list, or the draw code sees a
    // stale value from an earlier frame or occupant.
    d.pos = s.pos;
    d.tex = s.tex;
    d.tint = s.tint;
    d.active = s.active;
    d.ethereal = s.ethereal;
    d.shadow = s.shadow;
    d.horizon_fade = s.horizon_fade;
    d.fbo = s.fbo;
    d.scalable = s.scalable;
    d.projection = s.projection;
    d.sheet = s.sheet;
    d.owner = s.owner;
    d.id = s.id;
    d.type = s.type;
    d.team = s.team;
    d.lives = s.lives;
    d.mode = s.mode;
    d.state = s.state;
    d.hint = s.hint;
    d.oriented = s.oriented;
    d.x_jitter = s.x_jitter;
    d.x_offset = s.x_offset;
    d.y_offset = s.y_offset;
    d.origin_y = s.origin_y;
    d.accessory = s.accessory;
    d.s_angle = s.s_angle;
    d.v_trim = s.v_trim;
    d.vertical_offset = s.vertical_offset;
    d.abs_x = s.abs_x;
    d.abs_y = s.abs_y;
    d.abs_z = s.abs_z;
    d.frame_x = s.frame_x;
    d.frame_y = s.frame_y;
    d.abs_f_x = s.abs_f_x;
    d.abs_f_y = s.abs_f_y;
    d.w = s.w;
    d.h = s.h;
    d.facing = s.facing;
    d.following = s.following;
    d.f_offset = s.f_offset;
    d.blend = s.blend;
    d.max_blend = s.max_blend;
    d.scale = s.scale;
    d.scale_mod = s.scale_mod;
    d.h_scale = s.h_scale;
    d.sunken = s.sunken;
    std::memcpy(d.shader, s.shader, sizeof d.shader);
    std::memcpy(d.s_vars, s.s_vars, sizeof d.s_vars);
    d.shield = s.shield;
    d.shield_time = s.shield_time;
    d.controller = s.controller;
    d.capture_by_GUI = s.capture_by_GUI;
    d.ignore_floor = s.ignore_floor;
    d.lock_state = s.lock_state;
    d.ai_state = s.ai_state;
    d.jump_state = s.jump_state;
    d.move_state = s.move_state;
    std::memcpy(d.waves, s.waves, sizeof d.waves);
    d.sequencer = s.sequencer;
    d.seq_vars[0] = s.seq_vars[0];
    d.seq_vars[1] = s.seq_vars[1];
    d.v_angle = s.v_angle;
    d.v_x = s.v_x;
    d.v_y = s.v_y;
    d.v_z = s.v_z;
    d.v_comp_x = s.v_comp_x;
    d.v_comp_y = s.v_comp_y;
    d.v_comp_z = s.v_comp_z;
    d.v_stop_x = s.v_stop_x;
    d.v_stop_y = s.v_stop_y;
    d.v_stop_z = s.v_stop_z;
    std::memcpy(d.attribs, s.attribs, sizeof d.attribs);
}

void FR_take_snapshot()
{
    FR_flags.total_actors = 0;
    int count = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        if (actors[i].type != 0) {
            copy_for_drawing(snapshot[i], actors[i]);
            ++count;
        } else {
            // Only the type is cleared; the rest of the record is stale, so readers must check
            // `type` first.
            snapshot[i].type = 0;
        }
    }
    if (count > 0) FR_flags.total_actors = count;
    for (int i = 0; i < FR_MAX_TIMERS; ++i) {
        snapshot_timer[i].tt = timer[i].tt;
        snapshot_timer[i].dn = timer[i].dn;
        snapshot_timer[i].acc = timer[i].acc;
    }
}

// ---------------------------------------------------------------------------
// Drawing order

void FR_prep_for_sort(int mode)
{
    if (mode != 0) return;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        sorted[i] = -1;
        sort_val[i] = -1.0f;
        const FR_actor_struct& s = snapshot[i];
        if (s.type != 0 && s.active) {
            sorted[i] = i;
            // Screen y decides and x breaks near ties: x = 640, y = 300 gives 300.5. Larger keys
            // are drawn later, so actors lower on the screen cover those above. `scr_p` must
            // already be projected, which is the work of the sort_prep hook.
            sort_val[i] = static_cast<float>(static_cast<double>(s.scr_p.x) / 1280.0 + static_cast<double>(s.scr_p.y));
        }
    }
}

void FR_swap_int(int n1, int n2, int /*index*/)
{
    if (n1 < 0 || n1 >= FR_MAX_ACTORS || n2 < 0 || n2 >= FR_MAX_ACTORS) {
        log("[ ERROR ] : Slot OOB in call to FR_swap_int. Slot = %d", (n1 < 0 || n1 >= FR_MAX_ACTORS) ? n1 : n2);
        return;
    }
    std::swap(sorted[n1], sorted[n2]);
    std::swap(sort_val[n1], sort_val[n2]);
}

namespace {
struct SortEntry {
    float key;
    int slot;
};

// Ascending by key; a key that is not a number sorts after every other, so the
// order stays a strict weak ordering whatever the projection produced.
bool entry_before(const SortEntry& a, const SortEntry& b)
{
    const bool an = std::isnan(a.key), bn = std::isnan(b.key);
    if (an != bn) return bn;  // the number comes first
    if (!an && a.key != b.key) return a.key < b.key;
    // std::sort does not keep equal elements in order, so the slot number settles ties and
    // overlapping actors do not swap places between frames.
    return a.slot < b.slot;
}
}  // namespace

// Sorts sorted/sort_val ascending by key between two indices, inclusive.
// Empty entries (slot -1, key -1) are all alike and are set aside, so an
// almost empty pool costs next to nothing; the rest are sorted and the empties
// put back where the key -1 belongs.
void FR_quicksort(int low, int high)
{
    if (low < 0) low = 0;
    if (high >= FR_MAX_ACTORS) high = FR_MAX_ACTORS - 1;
    if (low >= high) return;
    // One shared buffer serves all calls, so two sorts must not run at the same time.
    static SortEntry live[FR_MAX_ACTORS];
    int n_live = 0, n_empty = 0;
    for (int i = low; i <= high; ++i) {
        if (sorted[i] == -1 && sort_val[i] == -1.0f)
            ++n_empty;
        else
            live[n_live++] = SortEntry{sort_val[i], sorted[i]};
    }
    std::sort(live, live + n_live, entry_before);
    int out = low, k = 0;
    // Keys below -1 go ahead of the empties. For example, keys 300.5, -5 and one empty come out as
    // -5, empty, 300.5. A NaN key fails this comparison and ends up in the last loop.
    while (k < n_live && live[k].key < -1.0f) {
        sorted[out] = live[k].slot;
        sort_val[out++] = live[k++].key;
    }
    for (int e = 0; e < n_empty; ++e) {
        sorted[out] = -1;
        sort_val[out++] = -1.0f;
    }
    while (k < n_live) {
        sorted[out] = live[k].slot;
        sort_val[out++] = live[k++].key;
    }
}

void FR_sort_actors()
{
    // Projection has to come first because the keys are built from the screen points it writes.
    if (FR_hooks.sort_prep) FR_hooks.sort_prep();
    FR_prep_for_sort(0);
    FR_quicksort(0, FR_MAX_ACTORS - 1);
}

bool FR_merge_selects(const FR_actor_struct& s, int mode)
{
    if (s.type == 0 || s.mode == 0) return false;  // type 0: freed since the order was made
    switch (mode) {
    // Modes 0 and 2 never pick the same actor, since type 666 is left to mode 2. Mode 1 looks only
    // at `capture_by_GUI`, so a type 666 actor with that field at 1 is picked by both 1 and 2.
    case 0: return s.capture_by_GUI == FR_UNSET && s.type != 666;
    case 1: return s.capture_by_GUI == 1;
    case 2: return s.type == 666;
    default: return true;
    }
}

void FR_merge_actors(int mode)
{
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        const int slot = sorted[i];
        // Empty ranks can sit between live ones, because negative keys sort ahead of them, so the
        // walk skips them instead of stopping.
        if (slot < 0 || slot >= FR_MAX_ACTORS) continue;
        if (FR_merge_selects(snapshot[slot], mode) && FR_hooks.draw_actor) FR_hooks.draw_actor(slot);
    }
}
