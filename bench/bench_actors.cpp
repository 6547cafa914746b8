// Cost of the actor machinery with 2000 live actors: one logic tick (pads,
// behaviours, the per-tick hooks) and one drawn frame's snapshot, sort and
// drawing. Prints figures; asserts nothing. The drawing case needs a display
// (run under xvfb-run); without one it is skipped.
#include <benchmark/benchmark.h>

#include <cstring>

#include "PROJECT.h"

namespace {

constexpr int LIVE = 2000;
Texture2D sheet;

// 2000 actors spread over the screen with behaviours that never end.
void populate()
{
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so the shared state is set up again before each measured loop.
    PR_register_hooks();
    std::memset(timer, 0, sizeof timer);
    FR_clear_variables();
    FR_flags.running = true;
    FR_flags.total_lockdown = false;
    FR_flags.actor_cam_3D = false;
    PR_set_2d_camera();
    for (int i = 0; i < LIVE; ++i) {
        const int s = FR_create_actor();
        // Both strides share no factor with their range, so 2000 actors get 2000 different points
        // and the sort keys are well mixed. For i = 14, x is 1358 % 1280 = 78 and y is 40 + 854 %
        // 680 = 214.
        FR_move_actor(s, static_cast<float>((i * 97) % 1280), static_cast<float>(40 + (i * 61) % 680), 0.0f);
        FR_actor_struct& a = actors[s];
        // FR_create_actor sets only the type. Without this flag FR_prep_for_sort would leave the
        // actor out of the order.
        a.active = true;
        a.tex = sheet;
        a.w = a.h = 16;
        a.controller = i % 7 == 0 ? 1 : 0;
        // Gives modes 1 to 3; mode 0 would keep FR_merge_actors from drawing the actor.
        a.mode = 1 + i % 3;
        a.scale = 0.5f;
        switch (i % 4) {
        case 0: FR_set_path(s, 0.1f, -0.05f, 0.0f, 1.0f); break;
        case 1: FR_set_rotation(s, 3.0f); break;
        case 2:
            FR_set_animator(s, 0, 0);
            FR_store_anim(s, 0, 1, 4, 0, 0, 3, 1, 0, 3, 2, 0, 3, 3, 0, 3);
            break;
        default: FR_set_float(s, 8.0f, 6.0f, 0, 0); break;
        }
        a.behavior[3] = BE_ID_MODIFY_VARIABLE;  // a forever-running blend nudge
        a.b_vars[3][0] = BE_VAR_BLEND;
        a.b_vars[3][1] = 0.0f;
    }
}

void BM_LogicTick(benchmark::State& state)
{
    populate();
    for (auto _ : state) {
        FR_map_vpads();
        BE_behavior_handler();
        check_ingame_movement();
        check_ingame_general();
        PR_track_daylight();
        cam_update();
    }
    state.counters["actors"] = LIVE;
}
BENCHMARK(BM_LogicTick)->Unit(benchmark::kMicrosecond);

void BM_SnapshotAndSort(benchmark::State& state)
{
    populate();
    BE_behavior_handler();
    for (auto _ : state) {
        FR_take_snapshot();
        FR_sort_actors();
        // Live actors sort behind the empty entries, so the last place holds a real slot.
        benchmark::DoNotOptimize(sorted[FR_MAX_ACTORS - 1]);
    }
    state.counters["actors"] = LIVE;
}
BENCHMARK(BM_SnapshotAndSort)->Unit(benchmark::kMicrosecond);

void BM_SnapshotOnly(benchmark::State& state)
{
    populate();
    for (auto _ : state) {
        FR_take_snapshot();
        // Slots are handed out from 1, so in an empty pool slot LIVE is the last one populate
        // filled.
        benchmark::DoNotOptimize(snapshot[LIVE].pos.x);
    }
}
BENCHMARK(BM_SnapshotOnly)->Unit(benchmark::kMicrosecond);

void BM_SnapshotSortDraw(benchmark::State& state)
{
    // Creating a render texture needs the graphics context that comes with the window, so this
    // test has to come first.
    if (!IsWindowReady()) {
        state.SkipWithError("no display");
        return;
    }
    populate();
    BE_behavior_handler();
    RenderTexture2D target = LoadRenderTexture(1280, 720);
    for (auto _ : state) {
        FR_take_snapshot();
        BeginTextureMode(target);
        ClearBackground(BLACK);
        FR_sort_actors();
        FR_merge_actors(0);
        // Ending texture mode flushes raylib's batch, which keeps the submission of the sprites
        // inside the timed loop.
        EndTextureMode();
    }
    UnloadRenderTexture(target);
    state.counters["actors"] = LIVE;
}
BENCHMARK(BM_SnapshotSortDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (getenv("DISPLAY")) {
        SetTraceLogLevel(LOG_WARNING);
        // Window flags must be set before InitWindow to affect how the window is created.
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(1280, 720, "actor benchmark");
        // Makes a row of four 16-pixel cells, matching the cell size set in populate.
        Image img = GenImageChecked(64, 16, 4, 4, RED, YELLOW);
        sheet = LoadTextureFromImage(img);
        UnloadImage(img);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (IsWindowReady()) CloseWindow();
    return 0;
}
