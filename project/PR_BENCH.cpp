#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "PROJECT.h"
#include "rlgl.h"

namespace {
constexpr int WARM_UP_FRAMES = 5;
constexpr int MEASURED_FRAMES = 40;
constexpr int STAGE_WARM_UP_FRAMES = 10;
constexpr int STAGE_FRAMES = 300;

struct BenchCase {
    const char* name;
    void (*set_up)();
    void (*draw)();
};

// Every case starts from the same quiet state: an empty stage, no pass, no roll.
void quiet()
{
    PR_flags.demo_stage = 0;
    PR_flags.use_crt = 0;
    PR_flags.scene_flip = -1;
    PR_flags.v_hold = -1;
    PR_flags.h_hold = -1;
    PR_flags.force_fade = 0.0f;
    PR_flags.show_channel = -1;
    FR_flags.quake_duration = 0;
    demo_vars.smash_insanity = 0.0f;
    snapshot_timer[1] = timer_struct{};
}

void plain() {}
void with_crt() { PR_flags.use_crt = 1; }
void with_mosaic()
{
    with_crt();
    snapshot_timer[1].tt = true;
    snapshot_timer[1].acc = 3;
}
void with_chroma()
{
    with_crt();
    demo_vars.smash_insanity = 0.02f;
}
void with_flip()
{
    with_crt();
    PR_flags.scene_flip = 0;
    timer[63].acc = 45;
}
void with_vertical_roll()
{
    with_crt();
    PR_flags.v_hold = 300;
    timer[13].acc = 10;
}
void with_horizontal_wave()
{
    with_crt();
    PR_flags.h_hold = 1;
    timer[14].acc = 120;
}
void boot_static()
{
    timer[35].acc = 500;
}

// The floor under every frame: the scene target cleared, then drawn through
// the CRT shader straight into the window, and nothing else.
void floor_frame()
{
    BeginTextureMode(target);
    ClearBackground(PR_DARK_BLUE);
    EndTextureMode();
    BeginDrawing();
    BeginShaderMode(crt);
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    const Rectangle source{0.0f, 0.0f, static_cast<float>(target.texture.width),
                           -static_cast<float>(target.texture.height)};
    DrawTexturePro(target.texture, source,
                   Rectangle{0.0f, 0.0f, static_cast<float>(FR_flags.OS_w), static_cast<float>(FR_flags.OS_h)},
                   Vector2{0.0f, 0.0f}, 0.0f, WHITE);
    EndBlendMode();
    EndShaderMode();
}

// A moment on two clocks: the wall clock, and the processor time of the
// whole process, which counts the software rasterizer's worker threads and
// not the time other programs take on a shared machine.
struct Moment {
    std::chrono::steady_clock::time_point wall;
    double cpu_ms;
};

Moment now()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return Moment{std::chrono::steady_clock::now(), ts.tv_sec * 1e3 + ts.tv_nsec / 1e6};
}

// What a span cost on both clocks, in milliseconds.
struct Cost {
    double wall_ms, cpu_ms;
};

Cost between(const Moment& a, const Moment& b)
{
    return Cost{std::chrono::duration<double, std::milli>(b.wall - a.wall).count(), b.cpu_ms - a.cpu_ms};
}

// One frame of a case, from a quiet state, timed to the GPU's finish.
Cost time_case_frame(const BenchCase& c)
{
    quiet();
    c.set_up();
    const Moment t0 = now();
    c.draw();
    rlDrawRenderBatchActive();
    glFinish();
    const Moment t1 = now();
    FR_end_frame();
    return between(t0, t1);
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(p * v.size()));
    return v[std::min(v.size() - 1, i == 0 ? 0 : i - 1)];
}

// The costs of a run of frames, on each clock.
struct Costs {
    std::vector<double> wall, cpu;
    void add(const Cost& c)
    {
        wall.push_back(c.wall_ms);
        cpu.push_back(c.cpu_ms);
    }
};

// The medians a table's ratios are taken against.
struct Baseline {
    double wall_ms, cpu_ms;
};

Baseline baseline_of(const Costs& c)
{
    return Baseline{percentile(c.wall, 0.5), percentile(c.cpu, 0.5)};
}

void print_header()
{
    printf("(drawing until the GPU is done; the buffer swap is not counted; cpu is the\n"
           " process's processor time, steadier than the wall clock on a busy machine)\n");
    printf("%-28s %10s %10s %8s %10s %8s\n", "case", "median ms", "p95 ms", "ratio", "cpu ms", "ratio");
}

void print_row(const char* name, const Costs& c, const Baseline& base)
{
    if (c.wall.empty()) {
        printf("%-28s %10s %10s %8s %10s %8s\n", name, "-", "-", "-", "-", "-");
        return;
    }
    const double wall = percentile(c.wall, 0.5), cpu = percentile(c.cpu, 0.5);
    printf("%-28s %10.2f %10.2f %7.2fx %10.2f %7.2fx\n", name, wall, percentile(c.wall, 0.95),
           base.wall_ms > 0.0 ? wall / base.wall_ms : 0.0, cpu, base.cpu_ms > 0.0 ? cpu / base.cpu_ms : 0.0);
    fflush(stdout);
}
}  // namespace

int PR_run_bench()
{
    static const BenchCase cases[] = {
        {"floor: target + CRT", plain, floor_frame},
        {"empty frame, plain", plain, PR_compose_frame},
        {"empty frame, CRT", with_crt, PR_compose_frame},
        {"CRT + mosaic", with_mosaic, PR_compose_frame},
        {"CRT + chroma", with_chroma, PR_compose_frame},
        {"CRT + flip", with_flip, PR_compose_frame},
        {"CRT + vertical roll", with_vertical_roll, PR_compose_frame},
        {"CRT + horizontal wave", with_horizontal_wave, PR_compose_frame},
        {"boot screen (static, bar)", boot_static, PR_compose_boot_screen},
    };

    printf("Frame cost at %dx%d, %d frames per case after %d warm-up frames\n", FR_flags.OS_w, FR_flags.OS_h,
           MEASURED_FRAMES, WARM_UP_FRAMES);
    print_header();

    bool first = true;
    Baseline baseline{};
    for (const BenchCase& c : cases) {
        Costs costs;
        for (int f = 0; f < WARM_UP_FRAMES + MEASURED_FRAMES; ++f) {
            const Cost frame = time_case_frame(c);
            if (f >= WARM_UP_FRAMES) costs.add(frame);
        }
        if (first) baseline = baseline_of(costs);
        first = false;
        print_row(c.name, costs, baseline);
    }
    quiet();
    return 0;
}

namespace {

// The empty CRT frame's costs, added to `into`.
void time_empty_frames(Costs& into)
{
    for (int f = 0; f < WARM_UP_FRAMES + MEASURED_FRAMES; ++f) {
        const Cost frame = time_case_frame(BenchCase{"empty frame, CRT", with_crt, PR_compose_frame});
        if (f >= WARM_UP_FRAMES) into.add(frame);
    }
}

}  // namespace

int PR_run_stage_bench(int stage)
{
    // The empty CRT frame, the baseline every channel is compared with, is
    // timed before the stage and again after it: on a shared machine whose
    // speed drifts over a run, the two together stand for the whole run far
    // better than either alone.
    Costs empty;
    time_empty_frames(empty);

    // Then the stage from its entry, as the show plays it: every frame is one
    // 60th of a second of show time, its logic ticks and its drawing timed
    // apart (the buffer swap is not counted).
    quiet();
    PR_jump_to_stage(stage);
    Costs logic, drawing, total;
    for (int f = 0; f < STAGE_WARM_UP_FRAMES + STAGE_FRAMES && PR_flags.demo_stage == stage; ++f) {
        const Moment t0 = now();
        FR_flags.global_speed = 1.0f;
        FR_map_vpads();
        FR_update_timers();
        FR_music_handler();
        PR_sync_audio_tap();
        PR_check_delta_updates_by(1.0f / 60.0f);
        FR_take_snapshot();
        const Moment t1 = now();
        PR_compose_frame();
        rlDrawRenderBatchActive();
        glFinish();
        const Moment t2 = now();
        FR_end_frame();
        if (f < STAGE_WARM_UP_FRAMES) continue;
        logic.add(between(t0, t1));
        drawing.add(between(t1, t2));
        total.add(between(t0, t2));
    }
    const size_t stage_frames = total.wall.size();
    const bool ended = PR_flags.demo_stage != stage;
    time_empty_frames(empty);
    const Baseline baseline = baseline_of(empty);

    printf("Stage %d at %dx%d: %zu frames from its entry (after %d warm-up frames); the empty frame\n"
           "%d frames before them and %d after\n",
           stage, FR_flags.OS_w, FR_flags.OS_h, stage_frames, STAGE_WARM_UP_FRAMES, MEASURED_FRAMES, MEASURED_FRAMES);
    print_header();
    print_row("empty frame, CRT", empty, baseline);
    char name[40];
    snprintf(name, sizeof name, "stage %d, logic", stage);
    print_row(name, logic, baseline);
    snprintf(name, sizeof name, "stage %d, drawing", stage);
    print_row(name, drawing, baseline);
    snprintf(name, sizeof name, "stage %d, whole frame", stage);
    print_row(name, total, baseline);
    if (ended) printf("(the stage ended after %zu frames)\n", stage_frames + STAGE_WARM_UP_FRAMES);
    fflush(stdout);
    return 0;
}
