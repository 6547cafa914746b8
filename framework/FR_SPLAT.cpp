#include "FRAMEWORK.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sched.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Rows per band: one worker lays every piece that reaches its band.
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
    float u_step, v_step; // texels a pixel steps over, across and down
};

// The part of the picture laid: pixels [left, left + w) x [top, top + h).
struct area {
    int left, top, w, h;
};

// Pixel spans are kept relative to the area laid.
prepared prepare(const FR_splat_piece& p, Color fog_color, const area& a)
{
    prepared q{};
    q.x0 = std::max(0, first_centre_from(p.x0) - a.left);
    q.x1 = std::min(a.w, first_centre_from(p.x1) - a.left);
    q.y0 = std::max(0, first_centre_from(p.y0) - a.top);
    q.y1 = std::min(a.h, first_centre_from(p.y1) - a.top);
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
    if (p.image != nullptr && p.quad_w > 0.0f && p.quad_h > 0.0f) {
        q.u_step = static_cast<float>(p.image->width) / p.quad_w;
        q.v_step = static_cast<float>(p.image->height) / p.quad_h;
    }
    return q;
}

// Texel index of a pixel centre, wrapped as a repeating texture wraps it;
// `per_pixel` is the texels a pixel steps over.
inline int texel_of(float centre, float start, float per_pixel, int texels)
{
    const float at = (centre - start) * per_pixel;
    if (at >= 0.0f && at < static_cast<float>(texels)) return static_cast<int>(at);  // inside: no wrapping
    const int m = static_cast<int>(std::floor(at)) % texels;
    return m < 0 ? m + texels : m;
}

inline uint32_t channel(uint32_t texel, uint32_t gain, uint32_t lift)
{
    return (texel * gain + lift) >> 16;
}

// What a band of rows holds while its pieces are laid, nearest first: in
// each pixel the colour gathered so far (weighted by how much of it shows,
// out of 255) and, in alpha, how much of what lies behind still shows; and a
// bit a pixel for the pixels nothing behind can show through any more.
struct band_rows {
    Color* pixels;
    std::ptrdiff_t stride;
    uint64_t* covered;  // words_per_row words a row, from the band's first row
    int words_per_row;
    int row0, row1;     // of the area laid
    int left, top;      // where the area lies in the picture the pieces are placed in
};

// The texel column of each of the piece's pixel columns in the band's picture.
void find_columns(const FR_splat_piece& p, const prepared& q, const band_rows& band, int* col, bool vectors);

// The texels of the sprite's row under pixel row y of the band.
const Color* texel_row(const FR_splat_piece& p, const prepared& q, const band_rows& band, int y)
{
    const FR_splat_image& img = *p.image;
    const int ty = texel_of(static_cast<float>(band.top + y) + 0.5f, p.quad_top, q.v_step, img.height);
    return &img.pixels[static_cast<size_t>(ty) * static_cast<size_t>(img.width)];
}

#if defined(__x86_64__)
// mul255 in each of eight lanes.
__attribute__((target("avx2"))) inline __m256i mul255_x8(__m256i a, __m256i b)
{
    const __m256i t = _mm256_add_epi32(_mm256_mullo_epi32(a, b), _mm256_set1_epi32(128));
    return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

// (v · gain + lift) >> 16 in each of eight lanes.
__attribute__((target("avx2"))) inline __m256i scale_x8(__m256i v, uint32_t gain, uint32_t lift)
{
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(static_cast<int>(gain))),
                                              _mm256_set1_epi32(static_cast<int>(lift))),
                             16);
}

// lay_under eight pixels at a time: the same walk over rows and words of
// 64 pixels, and within a word every group of eight of the piece's pixels
// that still has one showing is worked out the one way. A pixel covered
// already keeps no share for what lies behind, so the sums leave it as it
// is, and a pixel where nothing is laid yet (share 255) takes the texel's
// colour: the results are those of the pixel-by-pixel walk, to the byte.
// The walk is written out again here rather than shared: the vector
// instructions are only inlined into a function built for them.
__attribute__((target("avx2"))) void lay_under_x8(const FR_splat_piece& p, const prepared& q, const band_rows& band,
                                                 int y0, int y1, int* col)
{
    const __m256i low = _mm256_set1_epi32(0xff);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int* cols = col - q.x0;
    bool columns_known = false;
    for (int y = y0; y < y1; ++y) {
        uint64_t* covered = band.covered + static_cast<std::ptrdiff_t>(y - band.row0) * band.words_per_row;
        Color* row = band.pixels + static_cast<std::ptrdiff_t>(y) * band.stride;
        const int* texels = nullptr;
        for (int x = q.x0; x < q.x1;) {
            const int word = x >> 6;
            const int end = std::min(q.x1, (word + 1) << 6);
            const uint64_t bits = covered[word];
            if (bits == ~0ull) {
                x = end;
                continue;
            }
            if (!columns_known) {
                find_columns(p, q, band, col, true);
                columns_known = true;
            }
            if (texels == nullptr) texels = reinterpret_cast<const int*>(texel_row(p, q, band, y));
            uint64_t closed = 0;
            for (int i = x; i < end; i += 8) {
                if (((~bits >> (i & 63)) & 0xffu) == 0) continue;  // eight pixels covered already
                const __m256i on = _mm256_cmpgt_epi32(_mm256_set1_epi32(end - i), lanes);
                const __m256i t = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), texels,
                                                              _mm256_maskload_epi32(cols + i, on), on, 4);
                int* at = reinterpret_cast<int*>(row + i);
                const __m256i d = _mm256_maskload_epi32(at, on);
                const __m256i a = scale_x8(_mm256_srli_epi32(t, 24), q.alpha_gain, 32768u);
                const __m256i r = scale_x8(_mm256_and_si256(t, low), q.gain[0], q.lift[0]);
                const __m256i g = scale_x8(_mm256_and_si256(_mm256_srli_epi32(t, 8), low), q.gain[1], q.lift[1]);
                const __m256i b = scale_x8(_mm256_and_si256(_mm256_srli_epi32(t, 16), low), q.gain[2], q.lift[2]);
                const __m256i da = _mm256_srli_epi32(d, 24);
                const __m256i share = mul255_x8(da, a);
                const __m256i nr = _mm256_and_si256(_mm256_add_epi32(d, mul255_x8(r, share)), low);
                const __m256i ng = _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(d, 8), mul255_x8(g, share)), low);
                const __m256i nb = _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(d, 16), mul255_x8(b, share)), low);
                const __m256i na = _mm256_sub_epi32(da, share);
                _mm256_maskstore_epi32(at, on,
                                       _mm256_or_si256(_mm256_or_si256(nr, _mm256_slli_epi32(ng, 8)),
                                                       _mm256_or_si256(_mm256_slli_epi32(nb, 16), _mm256_slli_epi32(na, 24))));
                const __m256i shut = _mm256_and_si256(_mm256_cmpeq_epi32(na, _mm256_setzero_si256()), on);
                closed |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(shut))))
                          << (i & 63);
            }
            covered[word] = bits | closed;
            x = end;
        }
    }
}

// The columns of find_columns where none wraps, eight at a time, in the
// same float steps.
__attribute__((target("avx2"))) void columns_x8(int* col, int span, int first, float quad_left, float u_step)
{
    const __m256 half = _mm256_set1_ps(0.5f), left = _mm256_set1_ps(quad_left), step = _mm256_set1_ps(u_step);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < span; i += 8) {
        const __m256i pixel = _mm256_add_epi32(_mm256_set1_epi32(first + i), lanes);
        const __m256 at = _mm256_mul_ps(_mm256_sub_ps(_mm256_add_ps(_mm256_cvtepi32_ps(pixel), half), left), step);
        const __m256i on = _mm256_cmpgt_epi32(_mm256_set1_epi32(span - i), lanes);
        _mm256_maskstore_epi32(col + i, on, _mm256_cvttps_epi32(at));
    }
}

bool vectors_here()
{
    static const bool here = __builtin_cpu_supports("avx2");
    return here;
}
#else
bool vectors_here()
{
    return false;
}
#endif

void find_columns(const FR_splat_piece& p, const prepared& q, const band_rows& band, int* col, bool vectors)
{
    const int span = q.x1 - q.x0, width = p.image->width;
    const int first = band.left + q.x0;
    const auto at = [&](int i) { return (static_cast<float>(first + i) + 0.5f - p.quad_left) * q.u_step; };
    // The steps only grow: with both ends inside the texture, nothing
    // wraps, and the loop is a few vector instructions.
    if (at(0) >= 0.0f && at(span - 1) < static_cast<float>(width)) {
#if defined(__x86_64__)
        if (vectors) {
            columns_x8(col, span, first, p.quad_left, q.u_step);
            return;
        }
#endif
        for (int i = 0; i < span; ++i) col[i] = static_cast<int>(at(i));
        return;
    }
    for (int i = 0; i < span; ++i) col[i] = texel_of(static_cast<float>(first + i) + 0.5f, p.quad_left, q.u_step, width);
}

// Lays piece p under what the band holds.
void lay_under(const FR_splat_piece& p, const prepared& q, const band_rows& band)
{
    const int y0 = std::max(q.y0, band.row0), y1 = std::min(q.y1, band.row1);
    if (y0 >= y1 || q.x0 >= q.x1) return;
    // The texel column of each pixel column, worked out when a first pixel
    // still shows.
    int columns[1280];
    const int span = q.x1 - q.x0;
    int* col = span <= 1280 ? columns : nullptr;
    std::vector<int> wide;
    if (col == nullptr) {
        wide.resize(static_cast<size_t>(span));
        col = wide.data();
    }
#if defined(__x86_64__)
    if (FR_splat_vectors && vectors_here()) {
        lay_under_x8(p, q, band, y0, y1, col);
        return;
    }
#endif
    bool columns_known = false;
    const uint32_t gr = q.gain[0], gg = q.gain[1], gb = q.gain[2];
    const uint32_t lr = q.lift[0], lg = q.lift[1], lb = q.lift[2];
    const uint32_t ga = q.alpha_gain;
    const bool alpha_as_is = ga == 65536u;
    for (int y = y0; y < y1; ++y) {
        uint64_t* covered = band.covered + static_cast<std::ptrdiff_t>(y - band.row0) * band.words_per_row;
        Color* row = band.pixels + static_cast<std::ptrdiff_t>(y) * band.stride;
        const Color* texels = nullptr;
        for (int x = q.x0; x < q.x1;) {
            const int word = x >> 6;
            uint64_t bits = covered[word];
            const int end = std::min(q.x1, (word + 1) << 6);
            if (bits == ~0ull) {
                x = end;
                continue;
            }
            if (!columns_known) {
                find_columns(p, q, band, col, false);
                columns_known = true;
            }
            if (texels == nullptr) texels = texel_row(p, q, band, y);
            // The pixels of [x, end) in this word that still show, lowest first.
            const int lo = x & 63, hi = end - (word << 6);
            const uint64_t span_bits = (hi == 64 ? ~0ull : (1ull << hi) - 1) & ~((1ull << lo) - 1);
            for (uint64_t open = ~bits & span_bits; open != 0; open &= open - 1) {
                const int at = (word << 6) + std::countr_zero(open);
                const Color t = texels[col[at - q.x0]];
                const uint32_t a = alpha_as_is ? t.a : (t.a * ga + 32768u) >> 16;
                if (a == 0) continue;
                Color& d = row[at];
                const uint32_t r = channel(t.r, gr, lr), g = channel(t.g, gg, lg), b = channel(t.b, gb, lb);
                if (a == 255 && d.a == 255) {
                    // Nothing laid here yet (every share laid is at least 1):
                    // an opaque texel is the pixel.
                    d = Color{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                              static_cast<unsigned char>(b), 0};
                    bits |= 1ull << (at & 63);
                    continue;
                }
                // The share of this piece that shows, and what then still shows behind.
                const int share = a == 255 ? d.a : mul255(d.a, static_cast<int>(a));
                d.r = static_cast<unsigned char>(d.r + mul255(static_cast<int>(r), share));
                d.g = static_cast<unsigned char>(d.g + mul255(static_cast<int>(g), share));
                d.b = static_cast<unsigned char>(d.b + mul255(static_cast<int>(b), share));
                d.a = static_cast<unsigned char>(d.a - share);
                if (d.a == 0) bits |= 1ull << (at & 63);
            }
            x = end;
            covered[word] = bits;
        }
    }
}

// The work of one compose call, shared by the workers.
struct job {
    const FR_splat_list* list = nullptr;
    const std::vector<prepared>* ready = nullptr;
    const std::vector<std::vector<int>>* bands = nullptr;
    Color ground{0, 0, 0, 255};
    bool see_through = false;  // no ground: colours premultiplied, alpha what the pieces cover
    Color* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    area at{0, 0, 0, 0};
    std::atomic<int> next_band{0};
};

void run_bands(job& j)
{
    const int count = static_cast<int>(j.bands->size());
    const int w = j.at.w, h = j.at.h;
    const int words = (w + 63) / 64;
    std::vector<uint64_t> covered(static_cast<size_t>(words) * BAND_ROWS);
    for (int b = j.next_band.fetch_add(1); b < count; b = j.next_band.fetch_add(1)) {
        const band_rows band{j.pixels, j.stride, covered.data(), words, b * BAND_ROWS,
                             std::min(h, (b + 1) * BAND_ROWS), j.at.left, j.at.top};
        std::fill(covered.begin(), covered.end(), 0ull);
        // Bits past the right edge count as covered, so a last word can fill up.
        if (w % 64 != 0)
            for (int y = 0; y < BAND_ROWS; ++y) covered[static_cast<size_t>(y * words + words - 1)] = ~0ull << (w % 64);
        for (int y = band.row0; y < band.row1; ++y) {
            Color* row = j.pixels + static_cast<std::ptrdiff_t>(y) * j.stride;
            std::fill(row, row + w, Color{0, 0, 0, 255});
        }
        const std::vector<int>& pieces = (*j.bands)[static_cast<size_t>(b)];
        for (auto i = pieces.rbegin(); i != pieces.rend(); ++i)
            lay_under(j.list->pieces[static_cast<size_t>(*i)], (*j.ready)[static_cast<size_t>(*i)], band);
        // What still shows through is the ground, or is left to show.
        for (int y = band.row0; y < band.row1; ++y) {
            Color* row = j.pixels + static_cast<std::ptrdiff_t>(y) * j.stride;
            if (j.see_through) {
                for (int x = 0; x < w; ++x) row[x].a = static_cast<unsigned char>(255 - row[x].a);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                Color& d = row[x];
                const int rest = d.a;
                d = Color{static_cast<unsigned char>(d.r + mul255(j.ground.r, rest)),
                          static_cast<unsigned char>(d.g + mul255(j.ground.g, rest)),
                          static_cast<unsigned char>(d.b + mul255(j.ground.b, rest)), 255};
            }
        }
    }
}

// Workers that wait for a job, run its bands and report back.
struct pool {
    std::mutex lock;
    std::condition_variable wake, done;
    std::vector<std::thread> workers;
    job* current = nullptr;
    unsigned generation = 0;
    int helpers = 0;  // workers that take part in the current job
    int busy = 0;
    bool closing = false;

    void start(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int index = static_cast<int>(workers.size());
            workers.emplace_back([this, index] { serve(index); });
        }
    }

    void serve(int index)
    {
        unsigned seen = 0;
        for (;;) {
            job* j = nullptr;
            bool wanted = false;
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] { return closing || generation != seen; });
                if (closing) return;
                seen = generation;
                j = current;
                wanted = index < helpers;
            }
            if (wanted) run_bands(*j);
            std::lock_guard<std::mutex> hold(lock);
            if (--busy == 0) done.notify_all();
        }
    }

    // Runs the job on this thread and the first `count` workers, and waits
    // for every worker to have seen it.
    void run(job& j, int count)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            current = &j;
            helpers = count;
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

bool FR_splat_vectors = true;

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

namespace {

void compose(const FR_splat_list& list, Color ground, bool see_through, Color* pixels, std::ptrdiff_t stride,
             const area& at, int threads)
{
    if (pixels == nullptr || at.w <= 0 || at.h <= 0) return;
    static std::vector<prepared> ready;
    static std::vector<std::vector<int>> bands;
    const int band_count = (at.h + BAND_ROWS - 1) / BAND_ROWS;
    ready.resize(list.pieces.size());
    bands.resize(static_cast<size_t>(band_count));
    for (std::vector<int>& band : bands) band.clear();
    for (size_t i = 0; i < list.pieces.size(); ++i) {
        const FR_splat_piece& p = list.pieces[i];
        prepared& q = ready[i];
        q = prepare(p, list.fog_color, at);
        const bool usable = p.image != nullptr && p.image->width > 0 && p.image->height > 0 && p.quad_w > 0.0f &&
                            p.quad_h > 0.0f;
        if (!usable || q.x0 >= q.x1 || q.y0 >= q.y1) continue;
        for (int b = q.y0 / BAND_ROWS; b <= (q.y1 - 1) / BAND_ROWS; ++b)
            bands[static_cast<size_t>(b)].push_back(static_cast<int>(i));
    }
    job j;
    j.list = &list;
    j.ready = &ready;
    j.bands = &bands;
    j.ground = ground;
    j.see_through = see_through;
    j.pixels = pixels;
    j.stride = stride;
    j.at = at;
    threads = std::clamp(threads, 1, MAX_THREADS);
    if (threads == 1) {
        run_bands(j);
        return;
    }
    workers_for(threads).run(j, threads - 1);
}

}  // namespace

void FR_splat_compose(const FR_splat_list& list, Color ground, Color* pixels, std::ptrdiff_t stride, int w, int h,
                      int threads)
{
    compose(list, ground, false, pixels, stride, area{0, 0, w, h}, threads);
}

void FR_splat_compose_clear(const FR_splat_list& list, Color* pixels, std::ptrdiff_t stride, int left, int top, int w,
                            int h, int threads)
{
    compose(list, Color{0, 0, 0, 0}, true, pixels, stride, area{left, top, w, h}, threads);
}
