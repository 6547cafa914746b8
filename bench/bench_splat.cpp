// Sprites laid on the processor: a picture like the tunnel's (chains of
// overlapping disc sprites, far ones small and fogged, near ones big and
// opaque), and one like the summoning's field of small discs laid over
// nothing, at 1280x720 on one thread and on several. Prints the time a
// picture and the pieces laid a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "FRAMEWORK.h"

namespace {

// A 64 x 64 disc: opaque inside, a one-texel soft rim, clear outside.
FR_splat_image disc_sprite()
{
    FR_splat_image img;
    img.width = img.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = x + 0.5f - 32.0f, dy = y + 0.5f - 32.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float cover = std::fmin(1.0f, std::fmax(0.0f, 31.0f - r));
            const unsigned char shade = static_cast<unsigned char>(150.0f + 100.0f * (1.0f - r / 32.0f));
            img.pixels.push_back(Color{shade, shade, shade, static_cast<unsigned char>(255.0f * cover)});
        }
    return img;
}

// Twelve layers of sixteen chains of 56 discs each, from the middle outward.
FR_splat_list tunnel(const FR_splat_image& img)
{
    FR_splat_list list;
    list.fog_color = Color{0, 82, 172, 255};
    for (int layer = 0; layer < 12; ++layer)
        for (int arm = 0; arm < 16; ++arm) {
            const float turn = (arm * 22.5f + layer * 30.0f) * DEG2RAD;
            const float zoom = 0.25f + 1.75f * layer / 11.0f;
            const float fog = 1.0f - std::pow(0.78f, static_cast<float>(11 - layer));
            for (int i = 0; i < 56; ++i) {
                const float along = 200.0f * zoom + i * 6.0f * zoom;
                const float bend = std::sin(i * 0.15f + arm) * 30.0f * zoom;
                const float x = 640.0f + std::sin(turn) * along + std::cos(turn) * bend;
                const float y = 360.0f - std::cos(turn) * along + std::sin(turn) * bend;
                const float r = (24.0f - 0.3f * i) * zoom;
                list.pieces.push_back(FR_splat_piece{&img, x - r, y - r, 2 * r, 2 * r, x - r, y - r, x + r, y + r,
                                                     ColorFromHSV(arm * 22.5f, 1.0f, 1.0f), fog});
            }
        }
    return list;
}

// Lays the list at 1280x720 on the state's number of threads, over its fog
// colour or over nothing.
void lay(benchmark::State& state, const FR_splat_list& list, bool over_nothing)
{
    std::vector<Color> pixels(1280 * 720);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (over_nothing)
            FR_splat_compose_clear(list, pixels.data(), 1280, 0, 0, 1280, 720, threads);
        else
            FR_splat_compose(list, list.fog_color, pixels.data(), 1280, 1280, 720, threads);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["pieces/s"] =
        benchmark::Counter(static_cast<double>(list.pieces.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void lay_tunnel(benchmark::State& state)
{
    const FR_splat_image img = disc_sprite();
    lay(state, tunnel(img), false);
}
BENCHMARK(lay_tunnel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Like the summoning's field: 192 tentacles of 100 small discs each rising
// from the floor in rows, the near ones lower and bigger, laid over nothing
// (colours premultiplied, cover in alpha) with no fog.
FR_splat_list field(const FR_splat_image& img)
{
    FR_splat_list list;
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k < 32; ++k) {
            const float depth = row / 5.0f;  // 0 far .. 1 near
            const float base_x = 40.0f + k * 38.0f + 19.0f * (row % 2);
            const float base_y = 420.0f + 240.0f * depth;
            const float size = 0.6f + 0.8f * depth;
            for (int i = 0; i < 100; ++i) {
                const float up = i * 3.2f * size;
                const float x = base_x + std::sin(i * 0.07f + k + row) * 25.0f * size;
                const float y = base_y - up;
                const float r = (14.0f - 0.1f * i) * size;
                list.pieces.push_back(FR_splat_piece{&img, x - r, y - r, 2 * r, 2 * r, x - r, y - r, x + r, y + r,
                                                     ColorFromHSV(k * 11.0f, 0.8f, 1.0f), 0.0f});
            }
        }
    return list;
}

void lay_field(benchmark::State& state)
{
    const FR_splat_image img = disc_sprite();
    lay(state, field(img), true);
}
BENCHMARK(lay_field)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
