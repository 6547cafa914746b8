#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
    bool boot_screen;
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

// One frame of a case, from a quiet state, timed to the GPU's finish.
double time_case_frame(const BenchCase& c)
{
    quiet();
    c.set_up();
    const auto t0 = std::chrono::steady_clock::now();
    if (c.boot_screen)
        PR_compose_boot_screen();
    else
        PR_compose_frame();
    rlDrawRenderBatchActive();
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    FR_end_frame();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(p * v.size()));
    return v[std::min(v.size() - 1, i == 0 ? 0 : i - 1)];
}
}  // namespace

int PR_run_bench()
{
    static const BenchCase cases[] = {
        {"empty frame, plain", plain, false},
        {"empty frame, CRT", with_crt, false},
        {"CRT + mosaic", with_mosaic, false},
        {"CRT + chroma", with_chroma, false},
        {"CRT + flip", with_flip, false},
        {"CRT + vertical roll", with_vertical_roll, false},
        {"CRT + horizontal wave", with_horizontal_wave, false},
        {"boot screen (static, bar)", boot_static, true},
    };

    printf("Frame cost at %dx%d, %d frames per case after %d warm-up frames\n", FR_flags.OS_w, FR_flags.OS_h,
           MEASURED_FRAMES, WARM_UP_FRAMES);
    printf("(drawing until the GPU is done; the buffer swap is not counted)\n");
    printf("%-28s %10s %10s %8s\n", "case", "median ms", "p95 ms", "ratio");

    double baseline = 0.0;
    for (const BenchCase& c : cases) {
        std::vector<double> ms;
        for (int f = 0; f < WARM_UP_FRAMES + MEASURED_FRAMES; ++f) {
            const double frame_ms = time_case_frame(c);
            if (f >= WARM_UP_FRAMES) ms.push_back(frame_ms);
        }
        const double median = percentile(ms, 0.5);
        const double p95 = percentile(ms, 0.95);
        if (baseline == 0.0) baseline = median;
        printf("%-28s %10.2f %10.2f %7.2fx\n", c.name, median, p95, baseline > 0.0 ? median / baseline : 0.0);
        fflush(stdout);
    }
    quiet();
    return 0;
}

int PR_run_stage_bench(int stage)
{
    // The empty CRT frame first, the baseline every channel is compared with.
    std::vector<double> empty;
    for (int f = 0; f < WARM_UP_FRAMES + MEASURED_FRAMES; ++f) {
        const double ms = time_case_frame(BenchCase{"empty frame, CRT", with_crt, false});
        if (f >= WARM_UP_FRAMES) empty.push_back(ms);
    }
    const double baseline = percentile(empty, 0.5);

    // Then the stage from its entry, as the show plays it: every frame is one
    // 60th of a second of show time, its logic ticks and its drawing timed
    // apart (the buffer swap is not counted).
    quiet();
    PR_jump_to_stage(stage);
    std::vector<double> logic, drawing, total;
    for (int f = 0; f < STAGE_WARM_UP_FRAMES + STAGE_FRAMES && PR_flags.demo_stage == stage; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        FR_flags.global_speed = 1.0f;
        FR_map_vpads();
        FR_update_timers();
        FR_music_handler();
        PR_sync_audio_tap();
        PR_check_delta_updates_by(1.0f / 60.0f);
        FR_take_snapshot();
        const auto t1 = std::chrono::steady_clock::now();
        PR_compose_frame();
        rlDrawRenderBatchActive();
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        FR_end_frame();
        if (f < STAGE_WARM_UP_FRAMES) continue;
        logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        drawing.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        total.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }

    printf("Stage %d at %dx%d: %zu frames from its entry (after %d warm-up frames)\n", stage, FR_flags.OS_w,
           FR_flags.OS_h, total.size(), STAGE_WARM_UP_FRAMES);
    printf("(drawing until the GPU is done; the buffer swap is not counted)\n");
    printf("%-28s %10s %10s %8s\n", "case", "median ms", "p95 ms", "ratio");
    const auto row = [&](const char* name, const std::vector<double>& ms) {
        if (ms.empty()) {
            printf("%-28s %10s %10s %8s\n", name, "-", "-", "-");
            return;
        }
        const double median = percentile(ms, 0.5);
        printf("%-28s %10.2f %10.2f %7.2fx\n", name, median, percentile(ms, 0.95),
               baseline > 0.0 ? median / baseline : 0.0);
    };
    row("empty frame, CRT", empty);
    char name[40];
    snprintf(name, sizeof name, "stage %d, logic", stage);
    row(name, logic);
    snprintf(name, sizeof name, "stage %d, drawing", stage);
    row(name, drawing);
    snprintf(name, sizeof name, "stage %d, whole frame", stage);
    row(name, total);
    if (PR_flags.demo_stage != stage) printf("(the stage ended after %zu frames)\n", total.size() + STAGE_WARM_UP_FRAMES);
    fflush(stdout);
    return 0;
}
