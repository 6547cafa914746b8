// Procedural tentacles: the node chain, suckers, reaching for a point and
// relaxing back, the record store and the table of tentacle slots.
#include <cmath>
#include <set>
#include <vector>

#include "log_capture.h"
#include "support.h"

namespace {

// Marks a node's z as untouched. A real z is a disc size, which runs from 30 down to 10 at zoom 1
// with the default arm, so it can't be mistaken for this value.
constexpr float NOT_WRITTEN = -12345.0f;

// A tentacle from the store with its defaults, freed with the fixture.
class Tentacle : public ::testing::Test {
protected:
    // The store is emptied before the record is taken, so records left by another test don't
    // count. Seeding before the init makes its random length, phases and frequencies repeat from
    // run to run. The base is at (640, 600) and angle 0 points up the screen.
    void SetUp() override
    {
        PR_free_all_tentacles();
        FR_seed_rand(1234);
        t = ARM_new_tentacle();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use t
        // without checking it.
        ASSERT_NE(t, nullptr);
        ARM_init_tentacle(t, 640.0f, 600.0f, 0.0f);
    }
    // The record belongs to the store, so it goes back through ARM_free_tentacle, which also nulls
    // t, and is never deleted.
    void TearDown() override
    {
        ARM_free_tentacle(&t);
        PR_free_all_tentacles();
    }
    // A still, straight arm: no wave, no curl.
    void straighten()
    {
        t->whip = 0.0f;
        t->curl = 0.0f;
    }
    // Looks at the whole table and not just the first t->segments nodes, so a write past the end
    // of the arm is counted too. The caller must fill every z with NOT_WRITTEN beforehand.
    int nodes_written() const
    {
        int n = 0;
        for (const Vector3& v : t->a_coords) n += v.z != NOT_WRITTEN ? 1 : 0;
        return n;
    }
    // Finds the node by exact coordinates, which works only while staggered is off and
    // sucker_offset is 0. A sucker moved off its node matches nothing and is left out of the list.
    std::vector<int> sucker_nodes() const  // node index under each present sucker, in slot order
    {
        std::vector<int> out;
        // The first slot whose w is not positive ends the list, and the index is tested before the
        // slot is read.
        for (int s = 0; s < ARM_MAX_SEGMENTS && t->s_coords[s].w > 0.0f; ++s) {
            for (int i = 0; i < t->segments; ++i) {
                if (t->a_coords[i].x == t->s_coords[s].x && t->a_coords[i].y == t->s_coords[s].y) {
                    out.push_back(i);
                    break;
                }
            }
        }
        return out;
    }
    // One frame of a locked or unwinding tentacle, as the actors run it.
    void frame()
    {
        // The calculation lays out all nodes afresh, so it has to come before the lock
        // compensation, which shifts those same nodes toward the point. In the other order the
        // shift would be overwritten. The wave goes last and only moves the phases on for the next
        // frame.
        ARM_calc_tentacle(t);
        if (t->locked) {
            ARM_lock_compensation(t, 2.5f);
            ARM_lock_compensation(t, 2.5f);
        }
        if (t->unwind) ARM_unwind_lock(t, 0.05f);
        ARM_wave_tentacle(t);
    }
    // Reads the nodes as last calculated, so the result is current only after ARM_calc_tentacle or
    // a frame().
    float tip_to_lock() const
    {
        const Vector3& tip = t->a_coords[t->segments - 1];
        return ARM_return_dist(tip.x, tip.y, t->lock.x, t->lock.y);
    }

    ARM_tentacle* t = nullptr;
};

// Counts outside 1 to 256 are pulled to the nearest limit, and the corrected count is written back
// to segments: 0 and -5 become 1, 300 becomes 256. Counts such as 100 and 192, which don't divide
// 256, must still give exactly that many nodes.
TEST_F(Tentacle, OneNodePerSegmentWithinTheTable)
{
    struct Case {
        int segments, nodes;
    };
    const Case cases[] = {{1, 1},   {2, 2},     {3, 3},     {7, 7},   {50, 50},  {56, 56}, {60, 60},
                          {64, 64}, {100, 100}, {192, 192}, {255, 255}, {256, 256},
                          {0, 1},   {-5, 1},    {300, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        // Refilled for each case, since the nodes of an earlier, longer arm would otherwise still
        // count as written.
        for (Vector3& v : t->a_coords) v.z = NOT_WRITTEN;
        t->segments = c.segments;
        ARM_calc_tentacle(t);
        EXPECT_EQ(nodes_written(), c.nodes);
        EXPECT_EQ(t->segments, c.nodes);
        for (int i = 0; i < c.nodes; ++i) EXPECT_TRUE(std::isfinite(t->a_coords[i].x) && std::isfinite(t->a_coords[i].y)) << i;
    }
}

// The arm is walked in 256 fine steps, and a node is taken every 256 / segments steps. With length
// 256, zoom 1 and 64 segments a step is 1 pixel and every 4th is kept, so node 0 lies 1 pixel from
// the base, node 1 lies 5 pixels away, and neighbours are 4 pixels apart.
TEST_F(Tentacle, StillArmIsAStraightLineOfShrinkingDiscs)
{
    straighten();
    t->length = 256.0f;
    struct Case {
        float angle, zoom;
        int segments;
    };
    // These segment counts all divide 256, so the integer division for the node interval below is
    // exact.
    const Case cases[] = {{0.0f, 1.0f, 64}, {90.0f, 1.0f, 64}, {135.0f, 2.0f, 64}, {270.0f, 0.5f, 256}, {30.0f, 1.0f, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        t->arm_angle = c.angle;
        t->zoom = c.zoom;
        t->segments = c.segments;
        ARM_calc_tentacle(t);
        const float step = t->length * c.zoom / 256.0f;
        const int every = 256 / c.segments;
        // Angles run clockwise from straight up and y grows downward, hence sine for x and minus
        // cosine for y: 90 degrees gives (1, 0).
        const float dx = std::sin(c.angle * DEG2RAD), dy = -std::cos(c.angle * DEG2RAD);
        for (int i = 0; i < c.segments; ++i) {
            const int k = i * every;  // the fine step at which node i is taken
            const float along = (k + 1) * step;
            EXPECT_NEAR(t->a_coords[i].x, 640.0f + dx * along, 0.01f) << i;
            EXPECT_NEAR(t->a_coords[i].y, 600.0f + dy * along, 0.01f) << i;
            // Disc size falls linearly over the fine steps, not over the nodes. With 64 segments
            // the last node is taken at step 252, so its size is 30 - 20 * 252 / 255, about 10.24,
            // and not quite 10.
            EXPECT_NEAR(t->a_coords[i].z, (30.0f + (10.0f - 30.0f) * k / 255.0f) * c.zoom, 1e-3f) << i;
        }
        EXPECT_NEAR(ARM_return_dist(t->a_coords[0].x, t->a_coords[0].y, t->a_coords[1].x, t->a_coords[1].y),
                    t->length * c.zoom / c.segments, 1e-3f);
    }
}

// The first node must sit one fine step out along the arm's own angle at every phase; if the wave
// reached it, the arm would swing loose from its base.
TEST_F(Tentacle, WaveSwaysTheArmButNotItsBase)
{
    t->curl = 0.0f;
    t->whip = 6.0f;
    t->arm_angle = 40.0f;
    const float step = t->length / 256.0f;
    // Keeps the largest deviation over all phases, because at a single phase the tip may happen to
    // lie on the arm's own line.
    float sway = 0.0f;
    for (float phase : {0.0f, 45.0f, 90.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE(phase);
        t->angle_a = phase;
        ARM_calc_tentacle(t);
        const Vector3& first = t->a_coords[0];
        EXPECT_NEAR(first.x, 640.0f + std::sin(40.0f * DEG2RAD) * step, 1e-3f);
        EXPECT_NEAR(first.y, 600.0f - std::cos(40.0f * DEG2RAD) * step, 1e-3f);
        const Vector3& tip = t->a_coords[t->segments - 1];
        sway = std::max(sway, std::fabs(ARM_return_angle(640.0f, 600.0f, tip.x, tip.y) - 40.0f));
    }
    EXPECT_GT(sway, 1.0f);  // the rest of the arm does move with the phase
}

// With curl_start at 50 the first half of the nodes must keep the arm's angle, here 0, while the
// bend builds up from node to node in the second half.
TEST_F(Tentacle, CurlBendsOnlyItsRangeOfTheArm)
{
    straighten();
    t->curl = 1.0f;
    t->curl_start = 50.0f;
    ARM_calc_tentacle(t);
    const int half = t->segments / 2;
    for (int i = 1; i < half; ++i) EXPECT_NEAR(ARM_return_angle_between_segments(t, i), 0.0f, 0.01f) << i;
    // The turn adds up past the middle, clockwise.
    EXPECT_GT(ARM_return_angle_between_segments(t, t->segments - 2), 90.0f);
}

TEST_F(Tentacle, SuckersEveryGapNodesFromTheBase)
{
    straighten();
    // Without stagger and offset each sucker lies exactly on its node, which sucker_nodes() relies
    // on.
    t->staggered = false;
    t->sucker_offset = 0.0f;
    struct Case {
        int gap_start, gap_end, segments;
        std::vector<int> nodes;
    };
    // Equal start and end gaps give even spacing. A gap of 4 on 16 nodes yields 0, 4, 8 and 12;
    // the next would be node 16, which is past the tip. A gap longer than the arm still leaves the
    // sucker at node 0.
    const Case cases[] = {
        {4, 4, 16, {0, 4, 8, 12}},
        {1, 1, 5, {0, 1, 2, 3, 4}},
        {3, 3, 1, {0}},
        {6, 6, 10, {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap_start);
        t->gap_start = c.gap_start;
        t->gap_end = c.gap_end;
        t->segments = c.segments;
        ARM_calc_tentacle(t);
        ARM_calc_suckers(t);
        EXPECT_EQ(sucker_nodes(), c.nodes);
    }

    // The default spacing, 4 nodes at the base down to 0 at the tip, crowds
    // the suckers toward the tip; sizes shrink along the arm.
    t->gap_start = 4;
    // The gap shrinks to 0 at the tip, yet the walk must still advance by at least one node each
    // time, or it would pile suckers on one node.
    t->gap_end = 0;
    t->segments = 64;
    ARM_calc_tentacle(t);
    ARM_calc_suckers(t);
    const std::vector<int> nodes = sucker_nodes();
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], 0);
    EXPECT_EQ(nodes[1], 4);
    int base_half = 0;
    for (size_t i = 1; i < nodes.size(); ++i) {
        EXPECT_GE(nodes[i] - nodes[i - 1], 1) << i;
        EXPECT_LE(nodes[i] - nodes[i - 1], 4) << i;
    }
    for (int n : nodes) base_half += n < 32 ? 1 : 0;
    // Doubling the count avoids the rounding of an integer division: 12 of 25 suckers gives 24 <
    // 25, while 13 gives 26 and fails.
    EXPECT_LT(2 * base_half, static_cast<int>(nodes.size()));  // most of them toward the tip
    EXPECT_EQ(std::vector<int>(nodes.end() - 16, nodes.end()), [] {
        std::vector<int> last;  // gaps of 1 and then 0: every node of the last quarter
        for (int i = 48; i < 64; ++i) last.push_back(i);
        return last;
    }());
    EXPECT_FLOAT_EQ(t->s_coords[0].z, 16.0f);
    EXPECT_FLOAT_EQ(t->s_coords[nodes.size() - 1].z, 4.0f);
    // The slot after the last sucker carries a negative w, the end mark at which sucker_nodes()
    // stops.
    EXPECT_LT(t->s_coords[nodes.size()].w, 0.0f);
}

TEST_F(Tentacle, StaggeredSuckersAlternateSides)
{
    straighten();  // pointing up: the sucker side is +x
    // An even gap of 2 puts sucker n on node 2n, which the loop below uses to find its node.
    t->gap_start = t->gap_end = 2;
    ARM_calc_tentacle(t);
    ARM_calc_suckers(t);
    for (int n = 0; n < 4; ++n) {
        const Vector4& s = t->s_coords[n];
        const Vector3& node = t->a_coords[2 * n];
        // Half the size to one side or the other, then the full size (offset 100 %) outward.
        const float want = (n % 2 == 0 ? 1.5f : 0.5f) * s.z;
        EXPECT_NEAR(s.x - node.x, want, 1e-3f) << n;
        EXPECT_NEAR(s.y, node.y, 1e-3f) << n;
    }
    // The table still holds suckers from the first half, so a negative w in every slot shows that
    // switching them off also clears the old ones.
    t->suckered = false;
    ARM_calc_tentacle(t);
    ARM_calc_suckers(t);
    for (const Vector4& s : t->s_coords) EXPECT_LT(s.w, 0.0f);
}

TEST_F(Tentacle, ReachesForTheLockedPointAndRelaxesBack)
{
    // The point is about 436 pixels from the base at about 37 degrees. The arm starts at 0 degrees
    // with a random length from 250 to 450, so it has to turn, and usually to change its length as
    // well.
    t->lock = Vector3{900.0f, 250.0f, 0.0f};
    const float angle0 = t->arm_angle, curl0 = t->curl, length0 = t->length;
    ARM_lock_tentacle(t);
    int frames = 0;
    // The frame limits here and below turn a tentacle that never settles into a failed check
    // instead of an endless loop.
    while (frames < 600 && tip_to_lock() > 4.0f) {
        frame();
        ++frames;
    }
    EXPECT_LE(tip_to_lock(), 4.0f) << "after " << frames << " frames";
    EXPECT_NE(t->arm_angle, angle0);
    EXPECT_EQ(t->curl, 0.0f);

    // Locking again while it holds the point keeps the pose it will go back to.
    ARM_lock_tentacle(t);
    // By now the arm has its reaching pose. If the second lock saved that, unlocking would return
    // to the reach and not to the original rest.
    EXPECT_EQ(t->old_state[2], length0);

    ARM_unlock_tentacle(t);
    EXPECT_TRUE(t->unwind);
    frames = 0;
    while (frames < 2000 && t->unwind) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(t->unwind) << "still unwinding after " << frames << " frames";
    // Compared exactly: the unwinding must end on the saved values themselves, not merely close to
    // them.
    EXPECT_EQ(t->arm_angle, angle0);
    EXPECT_EQ(t->curl, curl0);
    EXPECT_EQ(t->length, length0);
}

// A strength of 1 covers the whole difference at once, where 0.05 takes many calls. All three
// values are altered after the lock, so the restored ones must come from old_state, which holds
// angle, curl and length in that order.
TEST_F(Tentacle, UnwindRestoresInOneCallAtFullStrength)
{
    ARM_lock_tentacle(t);
    t->arm_angle = 37.6f;
    t->curl = -1.5f;
    t->length += 220.0f;
    ARM_unlock_tentacle(t);
    ARM_unwind_lock(t, 1.0f);
    EXPECT_FALSE(t->unwind);
    EXPECT_EQ(t->arm_angle, t->old_state[0]);
    EXPECT_EQ(t->curl, t->old_state[1]);
    EXPECT_EQ(t->length, t->old_state[2]);
}

// Length and curl match the saved pose from the start, so the unwinding must not count as finished
// until the angle is back too. From 60 to 350 degrees is 70 the short way across 0, although the
// plain difference is 290.
TEST_F(Tentacle, TurnedArmTurnsBackWhenLengthAndCurlAreAlreadyBack)
{
    t->arm_angle = 350.0f;
    ARM_lock_tentacle(t);
    t->arm_angle = 60.0f;  // turned 70 degrees, across 0, nothing else changed
    ARM_unlock_tentacle(t);
    int calls = 0;
    while (calls < 2000 && t->unwind) {
        ARM_unwind_lock(t, 0.05f);
        ++calls;
    }
    EXPECT_FALSE(t->unwind);
    // More than ten calls means the arm turned back gradually and did not jump to the saved angle.
    EXPECT_GT(calls, 10);
    EXPECT_EQ(t->arm_angle, 350.0f);
}

// Halfway through unwinding, the length is still between the stretched and the original value.
// Saving it at the new lock would make that the rest pose, and repeated locking would let the arm
// drift.
TEST_F(Tentacle, LockingWhileUnwindingKeepsTheRestPose)
{
    const float length0 = t->length;
    ARM_lock_tentacle(t);
    t->length += 150.0f;
    ARM_unlock_tentacle(t);
    ARM_unwind_lock(t, 0.05f);
    // Guards the setup: if one call had already finished the unwinding, the second lock would test
    // nothing.
    ASSERT_TRUE(t->unwind);
    ARM_lock_tentacle(t);
    EXPECT_FALSE(t->unwind);
    EXPECT_EQ(t->old_state[2], length0);
}

TEST_F(Tentacle, TipAlreadyOnThePointIsLeftAsCalculated)
{
    ARM_calc_tentacle(t);
    const Vector3& tip = t->a_coords[t->segments - 1];
    // Three pixels is inside the 4 pixel tolerance, so the compensation has nothing to do.
    t->lock = Vector3{tip.x + 3.0f, tip.y, 0.0f};
    const float length = t->length, angle = t->arm_angle, curl = t->curl;
    // A copy is needed because the compensation edits the nodes in place.
    std::vector<Vector3> before(t->a_coords, t->a_coords + t->segments);
    ARM_lock_tentacle(t);
    ARM_lock_compensation(t, 2.5f);
    for (int i = 0; i < t->segments; ++i) {
        EXPECT_EQ(t->a_coords[i].x, before[i].x) << i;
        EXPECT_EQ(t->a_coords[i].y, before[i].y) << i;
    }
    EXPECT_EQ(t->length, length);
    EXPECT_EQ(t->arm_angle, angle);
    EXPECT_EQ(t->curl, curl);
}

// Covers the final correction alone, with turning and stretching at rest. With 64 segments the
// last node is taken at step 253 of 256, about 296.5 pixels up at y 303.5, so some 8.5 pixels are
// left for the bend to close.
TEST_F(Tentacle, SettledLockBendsTheLastQuarterOntoThePoint)
{
    straighten();
    t->length = 300.0f;
    // Straight up, 5 pixels past the arm's length: length and aim are settled
    // (inside their dead bands), and the tip is more than 4 pixels short.
    t->lock = Vector3{640.0f, 295.0f, 0.0f};
    struct Case {
        int segments;
        int first_moved;  // nodes before this are untouched
    };
    const Case cases[] = {{64, 47}, {8, 5}, {3, 2}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        t->segments = c.segments;
        // Locking an arm that is already locked keeps its earlier saved pose, so the flag is
        // cleared to give each case a fresh lock.
        t->locked = false;
        ARM_lock_tentacle(t);
        ARM_calc_tentacle(t);
        std::vector<Vector3> before(t->a_coords, t->a_coords + c.segments);
        ARM_lock_compensation(t, 2.0f);
        const Vector3& tip = t->a_coords[c.segments - 1];
        EXPECT_EQ(tip.x, 640.0f);
        EXPECT_EQ(tip.y, 295.0f);
        // The early nodes must stay exactly where they were calculated, so the bend can't shift
        // the base or the middle of the arm.
        for (int i = 0; i < c.first_moved; ++i) EXPECT_EQ(t->a_coords[i].y, before[i].y) << i;
        for (int i = 0; i < c.segments; ++i) EXPECT_EQ(t->a_coords[i].z, before[i].z) << i;
        // The 5 pixels between length and point fall inside the dead band, so the length must not
        // creep toward the point.
        EXPECT_EQ(t->length, 300.0f);
    }
}

TEST_F(Tentacle, InitUsesTheSharedSeededGenerator)
{
    FR_seed_rand(77);
    ARM_init_tentacle(t, 1.0f, 2.0f, 33.0f);
    // Copied by value, since the second init overwrites the same record.
    const ARM_tentacle first = *t;
    FR_seed_rand(77);
    ARM_init_tentacle(t, 1.0f, 2.0f, 33.0f);
    EXPECT_EQ(t->length, first.length);
    EXPECT_EQ(t->angle_a, first.angle_a);
    EXPECT_EQ(t->angle_b, first.angle_b);
    EXPECT_EQ(t->frequency_a, first.frequency_a);
    EXPECT_EQ(t->frequency_b, first.frequency_b);

    for (int i = 0; i < 200; ++i) {
        ARM_init_tentacle(t, 1.0f, 2.0f, 33.0f);
        EXPECT_GE(t->length, 250.0f);
        EXPECT_LE(t->length, 450.0f);
        EXPECT_GE(t->angle_a, 0.0f);
        EXPECT_LE(t->angle_a, 360.0f);
        EXPECT_GE(t->frequency_a, 0.0f);
        EXPECT_LE(t->frequency_b, 6.5f);
        EXPECT_EQ(t->pos.x, 1.0f);
        EXPECT_EQ(t->arm_angle, 33.0f);
        EXPECT_EQ(t->segments, 64);
        // The last sucker slot holds the end mark as well, so init reaches the end of that table.
        EXPECT_EQ(t->s_coords[255].w, -1.0f);
    }

    const float a = t->angle_a, b = t->angle_b;
    ARM_wave_tentacle(t);
    // Each phase moves on by its own frequency and wraps at 360: 358 plus 5 becomes 3.
    EXPECT_NEAR(t->angle_a, std::fmod(a + t->frequency_a, 360.0f), 1e-4f);
    EXPECT_NEAR(t->angle_b, std::fmod(b + t->frequency_b, 360.0f), 1e-4f);
}

// Drains the store completely. The set drops duplicates, so equal sizes show that no record was
// handed out twice.
TEST(TentacleStore, HandsOutEveryRecordOnceThenNone)
{
    PR_free_all_tentacles();
    std::vector<ARM_tentacle*> taken;
    for (int i = 0; i < ARM_MAX_TENTACLES; ++i) {
        ARM_tentacle* t = ARM_new_tentacle();
        ASSERT_NE(t, nullptr) << i;
        taken.push_back(t);
    }
    EXPECT_EQ(std::set<ARM_tentacle*>(taken.begin(), taken.end()).size(), taken.size());
    EXPECT_EQ(ARM_new_tentacle(), nullptr);
    EXPECT_EQ(ARM_tentacles_in_use(), ARM_MAX_TENTACLES);

    // The slot table reports a full store with -1 and leaves the slot empty.
    EXPECT_EQ(PR_new_tentacle(9, 0.0f, 0.0f, 0.0f), -1);
    EXPECT_EQ(tentacles[9], nullptr);

    // Remembered before the free, because ARM_free_tentacle nulls the caller's pointer. This is
    // then the one free record, so filling slot 9 must return exactly this one.
    ARM_tentacle* held = taken[17];
    ARM_free_tentacle(&taken[17]);
    EXPECT_EQ(taken[17], nullptr);
    EXPECT_EQ(ARM_tentacles_in_use(), ARM_MAX_TENTACLES - 1);
    EXPECT_EQ(PR_new_tentacle(9, 5.0f, 6.0f, 7.0f), 9);
    EXPECT_EQ(tentacles[9], held);
    EXPECT_EQ(tentacles[9]->pos.x, 5.0f);

    // Taken by reference so that the free nulls the vector's own entries. Entry 17 is already null
    // and is skipped quietly; its record now belongs to slot 9 and is released by the call below.
    for (ARM_tentacle*& t : taken) ARM_free_tentacle(&t);
    PR_free_all_tentacles();
    EXPECT_EQ(ARM_tentacles_in_use(), 0);
}

// A null argument and a pointer holding null are both accepted without a log line. A record from
// outside the store is logged once, and the caller's pointer is left as it was.
TEST(TentacleStore, FreeingNullOrForeignRecordsChangesNothing)
{
    PR_free_all_tentacles();
    LogCapture log_lines;
    ARM_free_tentacle(nullptr);
    ARM_tentacle* none = nullptr;
    ARM_free_tentacle(&none);
    EXPECT_TRUE(log_lines.lines().empty());

    static ARM_tentacle outside;
    ARM_tentacle* foreign = &outside;
    ARM_free_tentacle(&foreign);
    EXPECT_EQ(foreign, &outside);
    EXPECT_EQ(ARM_tentacles_in_use(), 0);
    ASSERT_EQ(log_lines.lines().size(), 1u);
    // Finding the prefix at position 0 means the line starts with it; the rest of the text is left
    // open.
    EXPECT_EQ(log_lines.lines()[0].rfind("[TRAP] : ", 0), 0u) << log_lines.lines()[0];
}

// Rounds two and three fill slots that are already taken. If refilling took a new record each
// time, 200 slots would hold 600 records after three rounds instead of 200.
TEST(TentacleSlots, RefillingASlotReusesItsRecord)
{
    PR_free_all_tentacles();
    for (int round = 0; round < 3; ++round)
        for (int slot = 0; slot < PR_MAX_TENTACLES; ++slot) ASSERT_EQ(PR_new_tentacle(slot, 1.0f, 2.0f, 3.0f), slot);
    EXPECT_EQ(ARM_tentacles_in_use(), PR_MAX_TENTACLES);
    EXPECT_EQ(PR_count_tentacles(), PR_MAX_TENTACLES);

    PR_free_tentacle(5);
    EXPECT_EQ(tentacles[5], nullptr);
    EXPECT_EQ(PR_get_tentacle(5), nullptr);
    EXPECT_EQ(PR_get_tentacle(6), tentacles[6]);
    EXPECT_EQ(PR_count_tentacles(), PR_MAX_TENTACLES - 1);
    PR_free_all_tentacles();
    EXPECT_EQ(PR_count_tentacles(), 0);
    EXPECT_EQ(ARM_tentacles_in_use(), 0);
}

// An index outside 0 to PR_MAX_TENTACLES - 1 gives one log line and then -1, nullptr or no action,
// depending on the call. The lines are compared in call order, so their sequence matters.
TEST(TentacleSlots, BadSlotsAreLoggedAndIgnored)
{
    PR_free_all_tentacles();
    LogCapture log_lines;
    EXPECT_EQ(PR_new_tentacle(-1, 0.0f, 0.0f, 0.0f), -1);
    EXPECT_EQ(PR_new_tentacle(PR_MAX_TENTACLES, 0.0f, 0.0f, 0.0f), -1);
    EXPECT_EQ(PR_get_tentacle(PR_MAX_TENTACLES + 5), nullptr);
    PR_free_tentacle(-7);
    EXPECT_EQ(ARM_tentacles_in_use(), 0);
    const std::vector<std::string> want = {
        "[ ERROR ] : Slot OOB in call to PR_new_tentacle. Slot = -1",
        "[ ERROR ] : Slot OOB in call to PR_new_tentacle. Slot = 200",
        "[ ERROR ] : Slot OOB in call to PR_get_tentacle. Slot = 205",
        "[ ERROR ] : Slot OOB in call to PR_free_tentacle. Slot = -7",
    };
    EXPECT_EQ(log_lines.lines(), want);
}

// Most of these calls return nothing, so coming back at all is the check. The two that do return a
// value give 0.
TEST(TentacleNull, EveryCallToleratesAMissingRecord)
{
    EXPECT_EQ(ARM_init_tentacle(nullptr, 0.0f, 0.0f, 0.0f), 0);
    ARM_wave_tentacle(nullptr);
    ARM_calc_tentacle(nullptr);
    ARM_calc_suckers(nullptr);
    ARM_draw_tentacle(nullptr);
    ARM_lock_tentacle(nullptr);
    ARM_unlock_tentacle(nullptr);
    ARM_lock_compensation(nullptr, 1.0f);
    ARM_unwind_lock(nullptr, 1.0f);
    PR_draw_actor_tentacle(nullptr, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(ARM_return_angle_between_segments(nullptr, 3), 0.0f);
}

TEST(TentacleGeometry, AnglesDistancesAndScales)
{
    struct Case {
        float x2, y2, angle;
    };
    const Case cases[] = {{0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}, {10, -10, 45}, {-10, -10, 315}};
    for (const Case& c : cases) EXPECT_NEAR(ARM_return_angle(0, 0, c.x2, c.y2), c.angle, 1e-4f) << c.angle;
    EXPECT_FLOAT_EQ(ARM_return_dist(1, 2, 4, 6), 5.0f);
    // The signed short turn from the first angle to the second, clockwise positive: 350 to 10 is
    // +20, not -340. An exact half turn comes out as -180.
    EXPECT_EQ(ARM_return_rotation(350, 10), 20);
    EXPECT_EQ(ARM_return_rotation(10, 350), -20);
    EXPECT_EQ(ARM_return_rotation(0, 180), -180);
    EXPECT_FLOAT_EQ(ARM_scale(5, 0, 10, 100, 200), 150.0f);
    // The mapping goes on past its input range instead of stopping at the edge: 20 on 0 to 10 is
    // twice the span, so 100 + 2 * 100 = 300.
    EXPECT_FLOAT_EQ(ARM_scale(20, 0, 10, 100, 200), 300.0f);
    // An empty input range would divide by zero; the result is 0 instead.
    EXPECT_EQ(ARM_scale(5, 3, 3, 100, 200), 0.0f);
}

TEST_F(Tentacle, DirectionAlongTheChain)
{
    straighten();
    t->arm_angle = 123.0f;
    t->segments = 10;
    ARM_calc_tentacle(t);
    // Node 0 reports the arm's own angle, compared exactly, while the later ones are worked out
    // from node positions and need a tolerance.
    EXPECT_EQ(ARM_return_angle_between_segments(t, 0), 123.0f);
    EXPECT_NEAR(ARM_return_angle_between_segments(t, 5), 123.0f, 0.01f);
    EXPECT_NEAR(ARM_return_angle_between_segments(t, 9), 123.0f, 0.01f);  // the tip looks back one node
    // With 10 segments the last index is 9. The 0 returned outside the arm is also the angle for
    // straight up, so a caller can't tell the two apart by the result.
    EXPECT_EQ(ARM_return_angle_between_segments(t, 10), 0.0f);
    EXPECT_EQ(ARM_return_angle_between_segments(t, -1), 0.0f);
}

}  // namespace
