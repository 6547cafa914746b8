// Whole matches between two computer fighters, driven tick by tick through
// the show's logic tick on the fight's stage: in the game alone a match ends
// in a knock-out, both fighters attack and block along the way, and a long
// fight of the show (where nobody is knocked out) leaves few of the fight's
// effect actors live.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "fight_support.h"

namespace {

constexpr int TICKS_PER_MINUTE = 60 * 60;

// What one fighter did over a match.
struct Record {
    bool attacked = false;
    bool blocked = false;
};

class FightMatch : public FightShowTest {
protected:
    // Enters the fight as the game's title does, both fighters computer-run.
    static void enter_fight(bool game_only, uint64_t seed)
    {
        FR_seed_rand(seed);
        PR_flags.GAME_ONLY = game_only;
        demo_vars.zorb_lives = 3;
        demo_vars.zorb_input[0] = PR_ZORB_INPUT_BOT;
        demo_vars.zorb_input[1] = PR_ZORB_INPUT_BOT;
        FightShowTest::enter_fight();
        ASSERT_GT(demo_vars.player_1, 0);
        ASSERT_GT(demo_vars.player_2, 0);
    }

    static void watch(int who, Record& r)
    {
        const FR_actor_struct& a = actors[who];
        if (a.ai_state == PR_ACT_ATTACK || a.ai_state == PR_ACT_DASH || a.ai_state == PR_ACT_DIVE ||
            a.hit_box.active)
            r.attacked = true;
        if (a.accessory > 0 && actors[a.accessory].type == 43) r.blocked = true;
    }

    // The live actors by type, for a message: "type x count, ...".
    static std::string census()
    {
        std::map<int, int> by_type;
        for (int i = 0; i < FR_MAX_ACTORS; ++i)
            if (actors[i].type != 0) by_type[actors[i].type] += 1;
        std::string s;
        for (const auto& [type, n] : by_type) s += "type " + std::to_string(type) + " x " + std::to_string(n) + ", ";
        return s;
    }

    // Live actors; without_sky leaves out the rockets crossing the sky and
    // their smoke.
    static int live_actors(bool without_sky = false)
    {
        int n = 0;
        for (int i = 0; i < FR_MAX_ACTORS; ++i) {
            const int type = actors[i].type;
            if (type == 0 || (without_sky && (type == 88 || type == 89))) continue;
            n += 1;
        }
        return n;
    }
};

// The soft timers are not stepped: the fight's own clock, which ends the show,
// stays where it is, and the logic tick alone plays the match.
TEST_F(FightMatch, TwoComputerFightersPlayAMatchToAKnockOut)
{
    const int limit = 60 * TICKS_PER_MINUTE;
    for (uint64_t seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        enter_fight(true, seed);
        const int p[2] = {demo_vars.player_1, demo_vars.player_2};
        EXPECT_EQ(actors[p[0]].lives, 3);
        Record rec[2];
        int ticks = 0;
        while (demo_vars.smash_over == 0 && ticks < limit) {
            PR_logic_tick();
            ++ticks;
            for (int k = 0; k < 2; ++k) watch(p[k], rec[k]);
        }
        std::printf("[ match ] seed %d: knock-out after %d ticks (%.1f minutes), %d actors live\n",
                    static_cast<int>(seed), ticks, ticks / static_cast<double>(TICKS_PER_MINUTE), live_actors());
        EXPECT_NE(demo_vars.smash_over, 0) << "no knock-out in an hour of play; lives left " << actors[p[0]].lives
                                           << " and " << actors[p[1]].lives;
        EXPECT_TRUE(actors[p[0]].model == 0 || actors[p[1]].model == 0);
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(rec[k].attacked) << "fighter " << k << " never attacked";
            EXPECT_TRUE(rec[k].blocked) << "fighter " << k << " never blocked";
        }
        EXPECT_EQ(exit_record.count, 0);
    }
}

// The whole pool stays under half full, so shots, shields and effects can
// always spawn; the fight's own actors (fighters and their effects, without
// the sky's rockets and their smoke trails) stay under a quarter of it.
TEST_F(FightMatch, TenMinutesOfTheShowsFightLeaveFewEffectActorsLive)
{
    enter_fight(false, 11);
    const int p[2] = {demo_vars.player_1, demo_vars.player_2};
    Record rec[2];
    int most = 0, most_all = 0;
    for (int t = 1; t <= 10 * TICKS_PER_MINUTE; ++t) {
        PR_logic_tick();
        for (int k = 0; k < 2; ++k) watch(p[k], rec[k]);
        if (t % 60 != 0) continue;
        const int live = live_actors(true);
        most = live > most ? live : most;
        most_all = std::max(most_all, live_actors());
        ASSERT_LT(live, FR_MAX_ACTORS / 4) << "after " << t << " ticks: " << census();
        ASSERT_LT(live_actors(), FR_MAX_ACTORS / 2) << "after " << t << " ticks: " << census();
    }
    std::printf("[ match ] ten minutes of the show's fight: at most %d actors live, %d without the sky's rockets\n",
                most_all, most);
    EXPECT_EQ(demo_vars.smash_over, 0);
    EXPECT_GT(actors[p[0]].model, 0);
    EXPECT_GT(actors[p[1]].model, 0);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(rec[k].attacked) << "fighter " << k;
        EXPECT_TRUE(rec[k].blocked) << "fighter " << k;
    }
    EXPECT_EQ(exit_record.count, 0);
}

}  // namespace
