#include "FRAMEWORK.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sched.h>

namespace {

// Rows per band: one worker lays every piece that reaches its band, in order.
constexpr int BAND_ROWS = 16;
constexpr int MAX_THREADS = 8;

// The rasterizer snaps corners to 1/256 of a pixel before it tests pixel centres.
float snap(float v)
{
    return std::nearbyint(v * 256.0f) / 256.0f;
}

// First pixel whose centre lies at or past `edge`.
int first_centre_from(float edge)
{
    return static_cast<int>(std::ceil(snap(edge) - 0.5f));
}

// a·b/255 rounded, as the blender works it out in 8 bits.
inline int mul255(int a, int b)
{
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// A piece made ready for its pixels: its span, and the colour arithmetic
// folded into one multiply and add a channel in 16.16 fixed point (the
// tint's and the fog's shares add up to at most 255, so nothing overflows
// or needs clamping).
struct prepared {
    int x0, x1, y0, y1;  // pixels covered: [x0, x1) x [y0, y1)
    uint32_t gain[3];    // texel value to drawn value
    uint32_t lift[3];    // the fog's share, with the rounding half
    uint32_t alpha_gain; // texel alpha to drawn alpha, 65536 = as it is
};

prepared prepare(const FR_splat_piece& p, Color fog_color, int w, int h)
{
    prepared q{};
    q.x0 = std::max(0, first_centre_from(p.x0));
    q.x1 = std::min(w, first_centre_from(p.x1));
    q.y0 = std::max(0, first_centre_from(p.y0));
    q.y1 = std::min(h, first_centre_from(p.y1));
    const float fog = std::clamp(p.fog, 0.0f, 1.0f);
    const float keep = 1.0f - fog;
    const unsigned char tint[3] = {p.tint.r, p.tint.g, p.tint.b};
    const unsigned char fogc[3] = {fog_color.r, fog_color.g, fog_color.b};
    constexpr float one = 65536.0f;
    for (int c = 0; c < 3; ++c) {
        q.gain[c] = static_cast<uint32_t>(static_cast<float>(tint[c]) / 255.0f * keep * one + 0.5f);
        q.lift[c] = static_cast<uint32_t>((static_cast<float>(fogc[c]) * fog + 0.5f) * one);
    }
    q.alpha_gain = static_cast<uint32_t>(static_cast<float>(p.tint.a) / 255.0f * one + 0.5f);
    return q;
}

// Texel index of a pixel centre, wrapped as a repeating texture wraps it.
inline int texel_of(float centre, float start, float size, int texels)
{
    const int i = static_cast<int>(std::floor((centre - start) / size * static_cast<float>(texels)));
    const int m = i % texels;
    return m < 0 ? m + texels : m;
}

inline uint32_t channel(uint32_t texel, uint32_t gain, uint32_t lift)
{
    return (texel * gain + lift) >> 16;
}

void lay_rows(const FR_splat_piece& p, const prepared& q, Color* pixels, std::ptrdiff_t stride, int row0, int row1)
{
    const FR_splat_image& img = *p.image;
    const int y0 = std::max(q.y0, row0), y1 = std::min(q.y1, row1);
    if (y0 >= y1 || q.x0 >= q.x1) return;
    int columns[1280];
    const int span = q.x1 - q.x0;
    int* col = span <= 1280 ? columns : nullptr;
    std::vector<int> wide;
    if (col == nullptr) {
        wide.resize(static_cast<size_t>(span));
        col = wide.data();
    }
    for (int x = 0; x < span; ++x)
        col[x] = texel_of(static_cast<float>(q.x0 + x) + 0.5f, p.quad_left, p.quad_w, img.width);
    const uint32_t gr = q.gain[0], gg = q.gain[1], gb = q.gain[2];
    const uint32_t lr = q.lift[0], lg = q.lift[1], lb = q.lift[2];
    const uint32_t ga = q.alpha_gain;
    const bool alpha_as_is = ga == 65536u;
    for (int y = y0; y < y1; ++y) {
        const int ty = texel_of(static_cast<float>(y) + 0.5f, p.quad_top, p.quad_h, img.height);
        const Color* texels = &img.pixels[static_cast<size_t>(ty) * static_cast<size_t>(img.width)];
        Color* out = pixels + static_cast<std::ptrdiff_t>(y) * stride + q.x0;
        for (int x = 0; x < span; ++x) {
            const Color t = texels[col[x]];
            const uint32_t a = alpha_as_is ? t.a : (t.a * ga + 32768u) >> 16;
            if (a == 0) continue;
            const uint32_t r = channel(t.r, gr, lr), g = channel(t.g, gg, lg), b = channel(t.b, gb, lb);
            Color& d = out[x];
            if (a == 255) {
                d = Color{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), 255};
                continue;
            }
            const int ai = static_cast<int>(a), rest = 255 - ai;
            d.r = static_cast<unsigned char>(std::min(255, mul255(static_cast<int>(r), ai) + mul255(d.r, rest)));
            d.g = static_cast<unsigned char>(std::min(255, mul255(static_cast<int>(g), ai) + mul255(d.g, rest)));
            d.b = static_cast<unsigned char>(std::min(255, mul255(static_cast<int>(b), ai) + mul255(d.b, rest)));
            d.a = static_cast<unsigned char>(std::min(255, mul255(ai, ai) + mul255(d.a, rest)));
        }
    }
}

// The work of one compose call, shared by the workers.
struct job {
    const FR_splat_list* list = nullptr;
    const std::vector<prepared>* ready = nullptr;
    const std::vector<std::vector<int>>* bands = nullptr;
    Color* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    int w = 0, h = 0;
    std::atomic<int> next_band{0};
};

void run_bands(job& j)
{
    const int count = static_cast<int>(j.bands->size());
    for (int b = j.next_band.fetch_add(1); b < count; b = j.next_band.fetch_add(1)) {
        const int row0 = b * BAND_ROWS, row1 = std::min(j.h, row0 + BAND_ROWS);
        for (int i : (*j.bands)[static_cast<size_t>(b)])
            lay_rows(j.list->pieces[static_cast<size_t>(i)], (*j.ready)[static_cast<size_t>(i)], j.pixels, j.stride,
                     row0, row1);
    }
}

// Workers that wait for a job, run its bands and report back.
struct pool {
    std::mutex lock;
    std::condition_variable wake, done;
    std::vector<std::thread> workers;
    job* current = nullptr;
    unsigned generation = 0;
    int busy = 0;
    bool closing = false;

    void start(int count)
    {
        for (int i = 0; i < count; ++i) workers.emplace_back([this] { serve(); });
    }

    void serve()
    {
        unsigned seen = 0;
        for (;;) {
            job* j = nullptr;
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] { return closing || generation != seen; });
                if (closing) return;
                seen = generation;
                j = current;
            }
            run_bands(*j);
            std::lock_guard<std::mutex> hold(lock);
            if (--busy == 0) done.notify_all();
        }
    }

    // Runs the job on this thread and every worker, and waits for them all.
    void run(job& j)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            current = &j;
            busy = static_cast<int>(workers.size());
            ++generation;
        }
        wake.notify_all();
        run_bands(j);
        std::unique_lock<std::mutex> hold(lock);
        done.wait(hold, [&] { return busy == 0; });
        current = nullptr;
    }

    ~pool()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            closing = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
    }
};

// The workers, started as more are first asked for; they stay for the run.
pool& workers_for(int threads)
{
    static pool p;
    static int started = 0;
    if (started < threads - 1) {
        p.start(threads - 1 - started);
        started = threads - 1;
    }
    return p;
}

}  // namespace

int FR_splat_threads()
{
    // The processors this program may run on, which a pinned run has fewer of.
    cpu_set_t set;
    CPU_ZERO(&set);
    int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(n, 1, MAX_THREADS);
}

bool FR_splat_read_texture(const Texture2D& texture, FR_splat_image* image)
{
    if (texture.id == 0 || texture.width <= 0 || texture.height <= 0) return false;
    Image img = LoadImageFromTexture(texture);
    if (img.data == nullptr) return false;
    if (img.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const bool ok = img.data != nullptr && img.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 && img.width > 0 &&
                    img.height > 0;
    if (ok) {
        image->width = img.width;
        image->height = img.height;
        const Color* src = static_cast<const Color*>(img.data);
        image->pixels.assign(src, src + static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    }
    UnloadImage(img);
    return ok;
}

void FR_splat_compose(const FR_splat_list& list, Color* pixels, std::ptrdiff_t stride, int w, int h, int threads)
{
    if (pixels == nullptr || w <= 0 || h <= 0 || list.pieces.empty()) return;
    static std::vector<prepared> ready;
    static std::vector<std::vector<int>> bands;
    const int band_count = (h + BAND_ROWS - 1) / BAND_ROWS;
    ready.resize(list.pieces.size());
    if (static_cast<int>(bands.size()) < band_count) bands.resize(static_cast<size_t>(band_count));
    for (int b = 0; b < band_count; ++b) bands[static_cast<size_t>(b)].clear();
    for (size_t i = 0; i < list.pieces.size(); ++i) {
        const FR_splat_piece& p = list.pieces[i];
        prepared& q = ready[i];
        q = prepare(p, list.fog_color, w, h);
        const bool usable = p.image != nullptr && p.image->width > 0 && p.image->height > 0 && p.quad_w > 0.0f &&
                            p.quad_h > 0.0f;
        if (!usable || q.x0 >= q.x1 || q.y0 >= q.y1) continue;
        for (int b = q.y0 / BAND_ROWS; b <= (q.y1 - 1) / BAND_ROWS; ++b)
            bands[static_cast<size_t>(b)].push_back(static_cast<int>(i));
    }
    bands.resize(static_cast<size_t>(band_count));
    job j;
    j.list = &list;
    j.ready = &ready;
    j.bands = &bands;
    j.pixels = pixels;
    j.stride = stride;
    j.w = w;
    j.h = h;
    threads = std::clamp(threads, 1, MAX_THREADS);
    if (threads == 1) {
        run_bands(j);
        return;
    }
    workers_for(threads).run(j);
}
