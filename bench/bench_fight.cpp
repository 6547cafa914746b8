// Cost of one logic tick of a busy fight: two computer fighters going at each
// other in front of the greetings board, with a few hundred effect actors
// (sparks, smoke, showers, grenades) alive. The whole logic tick runs, as the
// show runs it at 60 Hz. Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "PROJECT.h"

namespace {

FR_music_driver_struct silent_driver()
{
    return FR_music_driver_struct{
        [](int) {}, [](int) {}, [](int) {}, [](int, float) {}, [](int) {}, [](int, float) {},
        [](int) { return false; }, [](int) { return 0.0f; }, [](int) { return 1.0f; },
    };
}

int live_actors()
{
    int n = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) n += actors[i].type != 0 ? 1 : 0;
    return n;
}

// The show's fight, past its countdown, with both fighters close together
// and the effects of a hot exchange on screen.
void busy_fight()
{
    PR_register_hooks();
    std::memset(timer, 0, sizeof timer);
    FR_clear_variables();
    PR_flags = PR_flags_struct{};
    demo_vars = PR_demo_struct{};
    FR_music_driver = silent_driver();
    FR_seed_rand(3);
    PR_seed_variables();
    PR_set_soft_timers();
    PR_start_new_game(1);
    FR_flags.running = true;
    FR_flags.total_lockdown = false;
    PR_flags.demo_stage = 13;
    PR_next_stage();
    demo_vars.smash_countdown = 0;
    const int p1 = demo_vars.player_1;
    const int p2 = demo_vars.player_2;
    FR_move_actor_v(p1, 600.0f, PR_FIGHTER_DEPTH, 0.0f);
    FR_move_actor_v(p2, 680.0f, PR_FIGHTER_DEPTH, 0.0f);
    while (live_actors() < 400) {
        PR_spawn_kick_slam_shower(p1, 0);
        PR_spawn_grenade_explosion(p2);
        PR_spawn_spark_trail(p1, 1, 15, 80, 40);
        if (live_actors() < 8) break;  // the spawners are not there
    }
}

void BM_BusyFightTick(benchmark::State& state)
{
    busy_fight();
    for (auto _ : state) {
        // Keep the exchange hot: the effects the fighters make replace the
        // ones that fade.
        if (live_actors() < 300) PR_spawn_kick_slam_shower(demo_vars.player_1, 0);
        PR_logic_tick();
    }
    state.counters["actors"] = live_actors();
}
BENCHMARK(BM_BusyFightTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
