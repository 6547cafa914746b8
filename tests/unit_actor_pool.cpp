// The actor pool: allocation, reset, the snapshot's field selection, the
// drawing order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include "actor_support.h"

namespace {

using Pool = ActorTest;

// Exercises the actor pool through the global arrays it shares with the program. Slots are
// allocated, moved and destroyed in actors; FR_take_snapshot copies chosen fields into snapshot;
// FR_prep_for_sort then turns the copies into keys, and FR_quicksort orders them in sorted and
// sort_val. The order of these calls matters, because each stage reads what the previous one left.
// One table of the record's fields serves two tests: the first proves that it covers the record,
// the second uses it to check what the snapshot copies.
TEST_F(Pool, AllocatorsNeverHandOutSlotZeroAndReportAFullPool)
{
    EXPECT_EQ(FR_get_free_actor(), 1);
    EXPECT_EQ(FR_create_actor(), 1);
    EXPECT_EQ(actors[1].type, 1);
    EXPECT_FALSE(actors[1].active);  // created, not yet shown
    EXPECT_EQ(actors[0].type, 0);

    // Slot 1 is already taken, so the calls must hand out 2, 3 and so on in order up to the last
    // slot; the assertion stops at the first number out of line.
    for (int i = 2; i < FR_MAX_ACTORS; ++i) ASSERT_EQ(FR_create_actor(), i);
    EXPECT_EQ(FR_create_actor(), -1);
    EXPECT_EQ(FR_get_free_actor(), -1);

    // Every slot has a type, but none is active: the plain allocators still
    // find slot 1 (never 0, which is free in both senses).
    EXPECT_EQ(get_free_actor(), 1);
    // Slot 1 already has a type, yet spawn_actor takes it, because this family of allocators goes
    // by the active flag and the FR_ family by the type.
    const int s = spawn_actor(10.0f, 20.0f, 1.0f, 2.0f);
    EXPECT_EQ(s, 1);
    EXPECT_TRUE(actors[s].active);
    EXPECT_EQ(actors[s].team, 1);
    EXPECT_TRUE(actors[s].shadow);
    // The test pins the range of the starting frame and not one value, so any frame from 1 to 23
    // is accepted.
    EXPECT_GE(actors[s].frame_x, 1);
    EXPECT_LE(actors[s].frame_x, 23);
    EXPECT_EQ(actors[s].pos.y, 20.0f);
    EXPECT_EQ(actors[s].path.y, 2.0f);

    // Slot 0 is left inactive on purpose: the -1 results below then show that the search passes
    // over it, not that it was occupied.
    for (int i = 1; i < FR_MAX_ACTORS; ++i) actors[i].active = true;
    EXPECT_EQ(spawn_actor(0, 0, 0, 0), -1);
    EXPECT_EQ(get_free_actor(), -1);
    EXPECT_FALSE(actors[0].active);
}

TEST_F(Pool, DestroyResetsEverythingButTheKeptFields)
{
    const int s = make_actor(3.0f, 4.0f, 5.0f);
    FR_actor_struct& a = actors[s];
    // The fields that the reset must restore get values unlike their expected ones, so a field
    // that the reset misses cannot pass by already holding the right value.
    a.timer = 77;
    a.two_pass = true;
    a.scr_p = Vector2{1.0f, 2.0f};
    a.scr_s = Vector2{3.0f, 4.0f};
    a.v_stop_x = 8.0f;
    a.mode = 3;
    a.blend = 0.2f;
    a.behavior[2] = BE_ID_FADE;
    a.b_suicide[2] = true;
    // An entry deep inside the queue shows that the reset reaches past the first rows.
    a.move_queue[100][1] = 5;
    a.hit_box.owner = 9;
    a.hit_box.facing = 1;
    a.vpad_last_d[0] = 2;
    a.self_destruct = 10;

    FR_destroy_actor(s);
    EXPECT_EQ(a.type, 0);
    EXPECT_FALSE(a.active);
    // The reset values are not all zero: mode and blend return to 1, the queue to -1, the box's
    // facing to 3 and the width to 16. Clearing the record with zero bytes would fail here.
    EXPECT_EQ(a.mode, 1);
    EXPECT_EQ(a.blend, 1.0f);
    EXPECT_EQ(a.behavior[2], 0);
    EXPECT_FALSE(a.b_suicide[2]);
    EXPECT_EQ(a.move_queue[100][1], -1);
    EXPECT_EQ(a.hit_box.owner, -1);
    EXPECT_EQ(a.hit_box.facing, 3);
    EXPECT_EQ(a.vpad_last_d[0], -1);
    EXPECT_EQ(a.vpad_double, -1);
    EXPECT_EQ(a.self_destruct, -1);
    EXPECT_EQ(a.abs_f_x, FR_UNSET);
    EXPECT_EQ(a.capture_by_GUI, FR_UNSET);
    EXPECT_EQ(a.w, 16);
    EXPECT_EQ(a.following, -1);
    EXPECT_EQ(a.pos.z, 0.0f);
    EXPECT_EQ(a.v_z, 0.0f);
    // Kept.
    EXPECT_EQ(a.timer, 77);
    // These fields outlive the slot's occupant, so a new actor in this slot starts with the old
    // values unless its creator sets them.
    EXPECT_TRUE(a.two_pass);
    EXPECT_EQ(a.scr_p.x, 1.0f);
    EXPECT_EQ(a.scr_s.y, 4.0f);
    EXPECT_EQ(a.v_stop_x, 8.0f);
}

TEST_F(Pool, SlotChecksLogAndDoNothing)
{
    // The capture has to exist before the calls whose messages it collects.
    LogCapture log;
    FR_destroy_actor(-1);
    // FR_MAX_ACTORS is the first index past the end, so the limit itself must be refused, although
    // the message says greater than MAX.
    FR_destroy_actor(FR_MAX_ACTORS);
    FR_move_actor(5000, 1, 2, 3);
    FR_move_actor_v(-3, 1, 2, 3);
    const std::vector<std::string> lines = log.lines();
    // Four bad calls give exactly four lines. The assertion is fatal because the checks below
    // index into the list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[TRAP] : FR_destroy_actor tried to access an object < 0!");
    EXPECT_EQ(lines[1], "[TRAP] : FR_destroy_actor tried to access an object > MAX!");
    EXPECT_EQ(lines[2], "[TRAP] : FR_move_actor tried to access an object > MAX!");
    EXPECT_EQ(lines[3], "[TRAP] : FR_move_actor_v tried to access an object < 0!");
}

TEST_F(Pool, MoveActorKeepsTheScaledCopy)
{
    const int s = make_actor();
    FR_move_actor(s, 1.5f, -2.0f, 3.0f);
    // The copy is the position times 10000: 1.5 becomes 15000 and -2 becomes -20000.
    EXPECT_EQ(actors[s].v_x, 15000.0f);
    EXPECT_EQ(actors[s].v_y, -20000.0f);
    FR_move_actor_v(s, 7.0f, 8.0f, 9.0f);
    EXPECT_EQ(actors[s].pos.x, 7.0f);
    // FR_move_actor_v changes the position but not the scaled copy, so after this call the two no
    // longer agree.
    EXPECT_EQ(actors[s].v_x, 15000.0f);
}

TEST_F(Pool, DestroyTypeSweepsEverySlotIncludingZero)
{
    // No allocator hands out slot 0, so its type is written by hand to show that the sweep starts
    // there.
    actors[0].type = 47;
    // The middle actor keeps type 1 from make_actor and must survive between two that are
    // destroyed.
    const int a = make_actor(), b = make_actor(), c = make_actor();
    actors[a].type = 47;
    actors[c].type = 47;
    FR_destroy_actor_type(47);
    EXPECT_EQ(actors[0].type, 0);
    EXPECT_EQ(actors[a].type, 0);
    EXPECT_EQ(actors[b].type, 1);
    EXPECT_EQ(actors[c].type, 0);
}

// ---------------------------------------------------------------------------
// Snapshot: every field of the record, and whether drawing gets it.

struct Field {
    const char* name;
    // In bytes, within FR_actor_struct. The offset locates the field in raw memory, and the
    // alignment lets the coverage test work out where padding belongs.
    size_t offset, size, align;
    // True if FR_take_snapshot is expected to copy the field.
    bool snapped;
    // Also true for an array of bool, since the macro strips the array extents. Such fields need
    // valid boolean bytes instead of the fill pattern.
    bool is_bool;
};

// Builds a row from the member's own declaration, so offset, size and alignment follow the struct
// when it changes; the snapshot flag alone is kept by hand.
#define FIELD(f, snap)                                                                                         \
    Field{#f, offsetof(FR_actor_struct, f), sizeof(FR_actor_struct::f), alignof(decltype(FR_actor_struct::f)), \
          snap, std::is_same_v<std::remove_all_extents_t<decltype(FR_actor_struct::f)>, bool>}

// The order of the rows is free: one test sorts them by offset and the other finds each field by
// its offset. A field added to the record needs a row here with its flag.
const std::vector<Field>& actor_fields()
{
    // Built on the first call and then shared by reference, which is why the test that sorts takes
    // its own copy.
    static const std::vector<Field> fields = {
        FIELD(pos, true), FIELD(path, false), FIELD(target, false), FIELD(scr_p, false), FIELD(scr_s, false),
        FIELD(tex, true), FIELD(hit_box, false), FIELD(contact_box, false), FIELD(tint, true),
        FIELD(timer, false), FIELD(active, true), FIELD(ethereal, true), FIELD(two_pass, false),
        FIELD(shadow, true), FIELD(horizon_fade, true), FIELD(invert_collision, false), FIELD(fbo, true),
        FIELD(scalable, true), FIELD(projection, true), FIELD(sheet, true), FIELD(owner, true), FIELD(id, true),
        FIELD(type, true), FIELD(team, true), FIELD(lives, true), FIELD(mode, true), FIELD(state, true),
        FIELD(mass, false), FIELD(model, false), FIELD(hint, true), FIELD(oriented, true), FIELD(x_jitter, true),
        FIELD(x_offset, true), FIELD(y_offset, true), FIELD(origin_y, true), FIELD(accessory, true),
        FIELD(s_angle, true), FIELD(v_trim, true), FIELD(vertical_offset, true), FIELD(abs_x, true),
        FIELD(abs_y, true), FIELD(abs_z, true), FIELD(frame_x, true), FIELD(frame_y, true), FIELD(abs_f_x, true),
        FIELD(abs_f_y, true), FIELD(w, true), FIELD(h, true), FIELD(facing, true), FIELD(following, true),
        FIELD(f_offset, true), FIELD(blend, true), FIELD(max_blend, true), FIELD(scale, true),
        FIELD(scale_mod, true), FIELD(h_scale, true), FIELD(sunken, true), FIELD(shader, true),
        FIELD(s_vars, true), FIELD(shield, true), FIELD(shield_time, true), FIELD(stun, false),
        FIELD(stun_time, false), FIELD(controller, true), FIELD(standin_keys, false), FIELD(capture_by_GUI, true), FIELD(ignore_floor, true),
        FIELD(lock_state, true), FIELD(ai_state, true), FIELD(jump_state, true), FIELD(move_state, true),
        FIELD(ai_tendency, false), FIELD(waves, true), FIELD(inject_b, false), FIELD(vpad_b, false),
        FIELD(vpad_b_r, false), FIELD(inject_d, false), FIELD(vpad_d, false), FIELD(vpad_d_r, false),
        FIELD(vpad_a, false), FIELD(vpad_last_d, false), FIELD(vpad_double, false), FIELD(sequencer, true),
        FIELD(seq_vars, true), FIELD(v_angle, true), FIELD(v_x, true), FIELD(v_y, true), FIELD(v_z, true),
        FIELD(v_comp_x, true), FIELD(v_comp_y, true), FIELD(v_comp_z, true), FIELD(v_stop_x, true),
        FIELD(v_stop_y, true), FIELD(v_stop_z, true), FIELD(v_base, false), FIELD(v_last, false),
        FIELD(attribs, true), FIELD(actions, false), FIELD(move_queue, false), FIELD(move_depth, false),
        FIELD(b_suicide, false), FIELD(self_destruct, false), FIELD(behavior, false), FIELD(b_vars, false),
        FIELD(b_delay_max, false), FIELD(b_delay_cur, false), FIELD(anim, false), FIELD(standing, false),
    };
    return fields;
}

TEST_F(Pool, FieldTableCoversTheWholeRecord)
{
    // Each field starts where the previous one ends, rounded up to its
    // alignment: nothing of the record is missing from the table.
    std::vector<Field> f = actor_fields();
    std::sort(f.begin(), f.end(), [](const Field& a, const Field& b) { return a.offset < b.offset; });
    size_t end = 0;
    for (const Field& x : f) {
        // Rounds up to the next multiple of the alignment: with end at 13 and an alignment of 4,
        // (13 + 3) / 4 * 4 gives 16. A row left out can make the next field start later than this.
        const size_t aligned = (end + x.align - 1) / x.align * x.align;
        EXPECT_EQ(x.offset, aligned) << x.name;
        end = x.offset + x.size;
    }
    // What remains after the last field may be tail padding, which is always shorter than the
    // record's alignment.
    EXPECT_LE(sizeof(FR_actor_struct) - end, alignof(FR_actor_struct) - 1);
}

TEST_F(Pool, SnapshotCopiesExactlyTheFieldsDrawingReads)
{
    const int s = 7;
    auto* live = reinterpret_cast<unsigned char*>(&actors[s]);
    auto* copy = reinterpret_cast<unsigned char*>(&snapshot[s]);
    // Distinct byte patterns; booleans must hold real boolean values.
    for (size_t i = 0; i < sizeof(FR_actor_struct); ++i) {
        // The values run from 0x41 to 0x57, so they never equal the 0xC3 fill of the copy. The
        // period of 23 is no multiple of 4, so neighbouring four-byte fields differ and a copy
        // from the wrong place shows.
        live[i] = static_cast<unsigned char>(0x41 + i % 23);
        copy[i] = 0xC3;
    }
    for (const Field& f : actor_fields()) {
        if (!f.is_bool) continue;
        std::memset(live + f.offset, 1, f.size);
        std::memset(copy + f.offset, 0, f.size);
    }
    // A zero type would make the slot count as free, and the snapshot would then skip the fields
    // under test.
    ASSERT_NE(actors[s].type, 0);

    FR_take_snapshot();
    for (const Field& f : actor_fields()) {
        if (f.snapped) {
            EXPECT_EQ(std::memcmp(copy + f.offset, live + f.offset, f.size), 0) << f.name << " was not copied";
        } else {
            // Bytes that were not copied still hold their fill, which is 0 for booleans and 0xC3
            // for the rest.
            const unsigned char untouched = f.is_bool ? 0 : 0xC3;
            bool same = true;
            for (size_t i = 0; i < f.size; ++i) same = same && copy[f.offset + i] == untouched;
            EXPECT_TRUE(same) << f.name << " was copied";
        }
    }
    // Slot 7 is the one slot with a type, so the count also shows that free slots are left out.
    EXPECT_EQ(FR_flags.total_actors, 1);
}

TEST_F(Pool, SnapshotOfAFreeSlotOnlyClearsItsType)
{
    const int s = make_actor(50.0f, 60.0f);
    FR_take_snapshot();
    EXPECT_EQ(snapshot[s].pos.x, 50.0f);
    FR_destroy_actor(s);
    FR_take_snapshot();
    EXPECT_EQ(snapshot[s].type, 0);
    EXPECT_EQ(snapshot[s].pos.x, 50.0f);  // stale, never drawn
    EXPECT_EQ(FR_flags.total_actors, 0);
}

TEST_F(Pool, SnapshotCopiesTheTimerCounts)
{
    timer[58].acc = 600;
    timer[58].tt = true;
    timer[58].dn = true;
    timer[58].span = 1440;
    // Cleared after the live values are set, so whatever is non-zero below was written by the
    // snapshot, and a span still at 0 was not copied.
    std::memset(snapshot_timer, 0, sizeof snapshot_timer);
    FR_take_snapshot();
    EXPECT_EQ(snapshot_timer[58].acc, 600);
    EXPECT_TRUE(snapshot_timer[58].tt);
    EXPECT_TRUE(snapshot_timer[58].dn);
    EXPECT_EQ(snapshot_timer[58].span, 0);  // only what drawing reads
}

// ---------------------------------------------------------------------------
// Drawing order

// Keys straight into the snapshot, as the projection would leave them.
void place(int slot, float sx, float sy, bool active = true)
{
    // Written to the snapshot and not to actors, so FR_take_snapshot must not run afterwards: it
    // would find the live slot free and clear this type again.
    snapshot[slot].type = 1;
    snapshot[slot].active = active;
    snapshot[slot].scr_p = Vector2{sx, sy};
}

// Reads sorted from front to back, leaves out the -1 of empty places and returns the slot numbers
// in drawing order.
std::vector<int> drawing_order()
{
    std::vector<int> out;
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (sorted[i] != -1) out.push_back(sorted[i]);
    return out;
}

TEST_F(Pool, SortPutsEmptiesFirstThenTopToBottom)
{
    for (auto& s : snapshot) s.type = 0;
    place(5, 100.0f, 300.0f);
    place(9, 900.0f, 100.0f);
    place(12, 10.0f, 100.0f);     // same row as 9, further left: smaller key
    place(20, 0.0f, 50.5f);
    place(30, 640.0f, 360.0f, false);  // inactive: not sorted
    place(40, 500.0f, 700.0f);
    FR_prep_for_sort(0);
    // Before the sort, sorted and sort_val are still indexed by slot, so checks on a given slot
    // belong between the two calls.
    EXPECT_EQ(sorted[30], -1);
    // The key is x / 1280 + y. On the shared row at 100, slot 12 gets about 100.008 and slot 9
    // about 100.703. An x below 1280 adds less than one, so whole rows never mix.
    EXPECT_FLOAT_EQ(sort_val[9], 900.0f / 1280.0f + 100.0f);
    FR_quicksort(0, FR_MAX_ACTORS - 1);

    EXPECT_EQ(drawing_order(), (std::vector<int>{20, 12, 9, 5, 40}));
    // Five actors are placed, so all the places but the last five must be empty.
    for (int i = 0; i < FR_MAX_ACTORS - 5; ++i) ASSERT_EQ(sorted[i], -1) << i;
    for (int i = 1; i < FR_MAX_ACTORS; ++i) ASSERT_LE(sort_val[i - 1], sort_val[i]) << i;
}

TEST_F(Pool, KeysBelowMinusOneSortBeforeTheEmptiesAndNanDoesNotBreakTheSort)
{
    for (auto& s : snapshot) s.type = 0;
    // Its key is -40, below the -1 that empties get, so this slot comes before them and the
    // empties start at the second place.
    place(3, 0.0f, -40.0f);  // above the top of the screen
    place(4, 0.0f, 10.0f);
    // Comparisons with NaN are false, which can upset a partition loop. Its y of 5 would put slot
    // 6 between 8 and 4, but it is expected last.
    place(6, std::numeric_limits<float>::quiet_NaN(), 5.0f);
    place(8, 0.0f, 2.0f);
    FR_prep_for_sort(0);
    FR_quicksort(0, FR_MAX_ACTORS - 1);
    EXPECT_EQ(sorted[0], 3);
    EXPECT_EQ(sorted[1], -1);
    EXPECT_EQ(drawing_order(), (std::vector<int>{3, 8, 4, 6}));
}

TEST_F(Pool, FullPoolSortsInOrder)
{
    // 7919 is one less than 11 times 720, so y runs 0, 719, 718 and down: apart from slot 0 the
    // keys start almost in reverse, which makes the sort move nearly everything.
    for (int i = 0; i < FR_MAX_ACTORS; ++i) place(i, static_cast<float>((i * 37) % 1280), static_cast<float>((i * 7919) % 720));
    FR_prep_for_sort(0);
    FR_quicksort(0, FR_MAX_ACTORS - 1);
    for (int i = 1; i < FR_MAX_ACTORS; ++i) ASSERT_LE(sort_val[i - 1], sort_val[i]) << i;
    std::vector<int> order = drawing_order();
    // Ascending keys alone would not reveal a slot lost or listed twice. Sorted by number, the
    // slots must give each index once.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < FR_MAX_ACTORS; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(Pool, SortActorsProjectsThroughTheSceneCameraFirst)
{
    PR_set_2d_camera();
    const int low = make_actor(300.0f, 600.0f, 0.0f);
    // Height is subtracted from the row on screen: 600 - 250 = 350. That is above mid at 400 and
    // low at 600, although high and low share the same y.
    const int high = make_actor(300.0f, 600.0f, 250.0f);  // lifted: higher on screen, drawn first
    const int mid = make_actor(900.0f, 400.0f, 0.0f);
    // FR_sort_actors works on the snapshot, so the new actors must be copied there first.
    FR_take_snapshot();
    FR_sort_actors();
    EXPECT_EQ(snapshot[high].scr_p.y, 350.0f);
    EXPECT_EQ(drawing_order(), (std::vector<int>{high, mid, low}));
}

}  // namespace
