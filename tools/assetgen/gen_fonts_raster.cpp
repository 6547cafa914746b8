// Glyph drawing for the font sheets (see gen_fonts_raster.h).
#include "gen_fonts_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Stands in for infinity in distance_to. It exceeds any squared distance on a mask, so a mask with
// no feature cell at all comes out as far away everywhere, and within() then treats each cell as
// beyond r.
constexpr float FAR_AWAY = 1e12f;

// Squared Euclidean distance transform of one line (Felzenszwalb & Huttenlocher).
// "Far" cells hold FAR_AWAY, finite so that the parabola maths stays exact.
void edt_line(const double* f, int n, double* d, int* v, double* z)
{
    // Each cell q contributes a parabola of height f[q] rooted at q, and the result is their lower
    // envelope. v[k] is the root of the k-th parabola on the envelope, which is lowest from z[k]
    // to z[k + 1]. That is why z needs n + 1 entries and n must be at least 1.
    int k = 0;
    v[0] = 0;
    z[0] = -1e300;
    z[1] = 1e300;
    for (int q = 1; q < n; ++q) {
        double s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * (q - v[k]));
        // A new parabola that crosses the last one at or before z[k] hides it completely, so the
        // last one is popped and the crossing is taken with its predecessor. The -1e300 in z[0]
        // stops the loop before k can go negative.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + double(q) * q) - (f[v[k]] + double(v[k]) * v[k])) / (2.0 * (q - v[k]));
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e300;
    }
    // The second pass walks the envelope left to right. With f = {0, far, far, 0} the roots 0 and
    // 3 survive and cross at 9 / 6 = 1.5, so d becomes {0, 1, 1, 0}.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance (squared for the round metric, plain for the diamond one) from
// every cell to the nearest cell where `feature` is set.
std::vector<float> distance_to(const std::vector<unsigned char>& feature, int w, int h, bool round)
{
    std::vector<float> d(feature.size());
    for (size_t i = 0; i < feature.size(); ++i) d[i] = feature[i] ? 0.0f : FAR_AWAY;
    if (round) {
        // One set of scratch buffers serves both passes, so it is sized for the longer side.
        // Columns go first, then rows run on the column results; squared distances add across the
        // axes, which makes the two 1-D passes exact in 2-D.
        const int n = std::max(w, h);
        std::vector<double> f(n), out(n), z(n + 1);
        std::vector<int> v(n);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) f[y] = d[static_cast<size_t>(y) * w + x];
            edt_line(f.data(), h, out.data(), v.data(), z.data());
            for (int y = 0; y < h; ++y) d[static_cast<size_t>(y) * w + x] = static_cast<float>(out[y]);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) f[x] = d[static_cast<size_t>(y) * w + x];
            edt_line(f.data(), w, out.data(), v.data(), z.data());
            for (int x = 0; x < w; ++x) d[static_cast<size_t>(y) * w + x] = static_cast<float>(out[x]);
        }
        return d;
    }
    // City-block distance in two sweeps. This one carries distances from the left and from above,
    // the next from the right and from below. Both are needed, and each must run in its own
    // direction because it reads neighbours it has already updated.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& c = d[static_cast<size_t>(y) * w + x];
            if (x > 0) c = std::min(c, d[static_cast<size_t>(y) * w + x - 1] + 1.0f);
            if (y > 0) c = std::min(c, d[static_cast<size_t>(y - 1) * w + x] + 1.0f);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& c = d[static_cast<size_t>(y) * w + x];
            if (x + 1 < w) c = std::min(c, d[static_cast<size_t>(y) * w + x + 1] + 1.0f);
            if (y + 1 < h) c = std::min(c, d[static_cast<size_t>(y + 1) * w + x] + 1.0f);
        }
    return d;
}

// Flags the cells on one side of the 0.5 coverage line: the ink when `inside`, otherwise the
// background. Partial coverage is lost here, so the morphology works on a hard-edged shape.
std::vector<unsigned char> ink_of(const Mask& m, bool inside)
{
    std::vector<unsigned char> b(m.v.size());
    for (size_t i = 0; i < m.v.size(); ++i) b[i] = ((m.v[i] >= 0.5f) == inside) ? 1 : 0;
    return b;
}

// Cells within r of the feature set (strictly beyond r when `beyond`).
Mask within(const std::vector<unsigned char>& feature, int w, int h, float r, bool round, bool beyond)
{
    const std::vector<float> d = distance_to(feature, w, h, round);
    // The round metric yields squared distances, so the radius is squared to match. A cell exactly
    // at r counts as within: dilation by 1 adds the direct neighbours, and erosion by 1 removes
    // ink that touches background.
    const float limit = round ? r * r : r;
    Mask out(w, h);
    for (size_t i = 0; i < d.size(); ++i) out.v[i] = ((d[i] > limit) == beyond) ? 1.0f : 0.0f;
    return out;
}

// Per-pixel union of a shape given by a coverage test over a bounding box,
// supersampled 2 x 2 for smooth big-pixel edges.
template <typename Inside>
void paint_shape(Mask& m, float x0, float y0, float x1, float y1, Inside inside)
{
    // The box grows by a pixel for rounding and is then clipped to the mask. The clipping matters
    // because ref() does no bounds check, and it lets callers paint shapes that hang over the
    // edge.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(m.w, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(m.h, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx)
                    if (inside(x + 0.25f + 0.5f * sx, y + 0.25f + 0.5f * sy)) ++hits;
            // Three of four samples inside give 0.75. Taking the maximum rather than the sum keeps
            // overlapping strokes at 1 or less, and painting the same shape twice changes nothing.
            if (hits) m.ref(x, y) = std::max(m.ref(x, y), hits * 0.25f);
        }
}

}  // namespace

const char* font_path(const char* file_name)
{
    // Remembers misses as well as hits, a miss being an empty string, so the disk is searched and
    // the warning printed once per name. The returned pointer refers to a string inside the map;
    // it stays valid because map nodes do not move and an entry is not rewritten once found.
    static std::map<std::string, std::string> found;
    auto it = found.find(file_name);
    if (it != found.end()) return it->second.empty() ? nullptr : it->second.c_str();
    static const char* const dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/"};
    std::string hit;
    for (const char* d : dirs) {
        const std::string p = std::string(d) + file_name;
        if (std::filesystem::exists(p)) {
            hit = p;
            break;
        }
    }
    if (hit.empty()) fprintf(stderr, "assetgen: font file %s not found (install fonts-dejavu-core)\n", file_name);
    found[file_name] = hit;
    return found[file_name].empty() ? nullptr : found[file_name].c_str();
}

bool ttf_glyphs(const char* path, float px, const std::vector<int>& codepoints, std::vector<BigGlyph>& out)
{
    // `out` is emptied before anything can fail, so a false return leaves no stale glyphs. On
    // success it holds one entry per requested codepoint, in the same order; one the loader did
    // not return keeps an empty 0 x 0 mask and zero advance.
    out.clear();
    if (!path) return false;
    int size = 0;
    unsigned char* data = LoadFileData(path, &size);
    if (!data) return false;
    std::vector<int> wanted = codepoints;
    wanted.push_back('H');  // its foot marks the baseline
    int count = 0;
    // The loader takes a whole-number size, so a fractional px is rounded here.
    GlyphInfo* info = LoadFontData(data, size, static_cast<int>(std::lround(px)), wanted.data(),
                                   static_cast<int>(wanted.size()), FONT_DEFAULT, &count);
    UnloadFileData(data);
    if (!info) return false;
    // 'H' stands on the baseline, so the bottom edge of its bitmap gives the baseline's distance
    // from the top of the line. The other glyphs' offsetY values are measured from that same top.
    float baseline = 0;
    for (int i = 0; i < count; ++i)
        if (info[i].value == 'H') baseline = static_cast<float>(info[i].offsetY + info[i].image.height);
    for (int cp : codepoints) {
        BigGlyph g;
        for (int i = 0; i < count; ++i) {
            if (info[i].value != cp) continue;
            const Image& im = info[i].image;
            // At least 1 x 1, so a glyph without a bitmap still has a valid mask. The space keeps
            // that mask blank and matters only for its advance.
            g.m = Mask(std::max(1, im.width), std::max(1, im.height));
            if (im.data && cp != ' ')
                for (int p = 0; p < im.width * im.height; ++p)
                    g.m.v[p] = static_cast<const unsigned char*>(im.data)[p] / 255.0f;
            // Turns the bitmap's offset from the pen into the pen's position within the bitmap. A
            // bitmap starting 2 pixels right of the pen has ox = -2; with the baseline at 80 and
            // offsetY 30, oy is 50.
            g.ox = static_cast<float>(-info[i].offsetX);
            g.oy = baseline - static_cast<float>(info[i].offsetY);
            g.advance = static_cast<float>(info[i].advanceX);
            break;
        }
        out.push_back(g);
    }
    UnloadFontData(info, count);
    return true;
}

float ttf_cap_height(const char* path, float px)
{
    std::vector<BigGlyph> g;
    // Returns 0 when the font cannot be loaded, so a caller that divides by the height has to
    // check for it.
    if (!ttf_glyphs(path, px, {'H'}, g) || g.empty()) return 0;
    int y0, y1;
    ink_rows(g[0].m, 0.5f, y0, y1);
    return static_cast<float>(y1 - y0);
}

// Adds a blank border and moves the origin with the ink, leaving the advance alone so that letter
// spacing does not change. Use it before mask_dilate, which cannot grow ink past the mask's edge.
BigGlyph pad_glyph(const BigGlyph& g, int margin)
{
    BigGlyph o;
    o.m = Mask(g.m.w + 2 * margin, g.m.h + 2 * margin);
    for (int y = 0; y < g.m.h; ++y)
        for (int x = 0; x < g.m.w; ++x) o.m.ref(x + margin, y + margin) = g.m.at(x, y);
    o.ox = g.ox + margin;
    o.oy = g.oy + margin;
    o.advance = g.advance;
    return o;
}

BigGlyph shear_glyph(const BigGlyph& g, float slant)
{
    // x' = x + slant * (oy - y): rows above the baseline move right.
    const float top = slant * g.oy, bottom = slant * (g.oy - g.m.h);
    // The mask widens by the largest shift on each side so that no slanted row is cut off. With
    // slant 0.25, oy 50 and height 60, the top shifts by 12.5 and the bottom by -2.5, giving 13
    // extra columns on the right and 3 on the left.
    const int grow_left = static_cast<int>(std::ceil(std::max(0.0f, -std::min(top, bottom))));
    const int grow_right = static_cast<int>(std::ceil(std::max(0.0f, std::max(top, bottom))));
    BigGlyph o;
    o.m = Mask(g.m.w + grow_left + grow_right, g.m.h);
    o.ox = g.ox + grow_left;
    o.oy = g.oy;
    o.advance = g.advance;
    for (int y = 0; y < o.m.h; ++y) {
        const float shift = slant * (g.oy - (y + 0.5f)) + grow_left;
        for (int x = 0; x < o.m.w; ++x) {
            const float sx = x + 0.5f - shift - 0.5f;  // source sample position
            // floor, not a plain cast, because sx can be negative and a cast would round towards
            // zero. The two nearest source columns are blended, and at() supplies 0 outside the
            // mask, so edges fade to blank.
            const int ix = static_cast<int>(std::floor(sx));
            const float t = sx - ix;
            o.m.ref(x, y) = g.m.at(ix, y) * (1 - t) + g.m.at(ix + 1, y) * t;
        }
    }
    return o;
}

// Mask width, origin and advance all scale together, so the glyph keeps its place relative to the
// pen. sx must be above 0, since each output column is mapped back by dividing by it.
BigGlyph stretch_glyph(const BigGlyph& g, float sx)
{
    BigGlyph o;
    const int w = std::max(1, static_cast<int>(std::ceil(g.m.w * sx)));
    o.m = Mask(w, g.m.h);
    o.ox = g.ox * sx;
    o.oy = g.oy;
    o.advance = g.advance * sx;
    for (int y = 0; y < o.m.h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps pixel centres, not corners, hence the two halves. At sx = 1.5, column 0 reads
            // from -0.17, which is 83% of source column 0 and the rest blank.
            const float src = (x + 0.5f) / sx - 0.5f;
            const int ix = static_cast<int>(std::floor(src));
            const float t = src - ix;
            o.m.ref(x, y) = g.m.at(ix, y) * (1 - t) + g.m.at(ix + 1, y) * t;
        }
    return o;
}

// The mask size, origin and advance stay as they were; only the rows move, towards `top` when sy
// is below 1. sy must not be 0.
BigGlyph squeeze_rows(const BigGlyph& g, float top, float sy)
{
    BigGlyph o = g;
    for (int y = 0; y < g.m.h; ++y) {
        // With top = 10 and sy = 0.5, row 20 reads from 30.5, an even blend of rows 30 and 31.
        // Rows are read from g, not from the copy being overwritten.
        const float src = top + (y + 0.5f - top) / sy - 0.5f;
        const int iy = static_cast<int>(std::floor(src));
        const float t = src - iy;
        for (int x = 0; x < g.m.w; ++x) o.m.ref(x, y) = g.m.at(x, iy) * (1 - t) + g.m.at(x, iy + 1) * t;
    }
    return o;
}

Mask mask_erode(const Mask& m, float r, bool round)
{
    // Keep what lies farther than r from the background (outside counts as background).
    Mask padded(m.w + 2, m.h + 2);
    // The blank border guarantees some background to measure from. Without it a fully inked mask
    // would not shrink; with it, a solid 4 x 4 eroded by 1 leaves the middle 2 x 2.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) padded.ref(x + 1, y + 1) = m.at(x, y);
    const Mask e = within(ink_of(padded, false), padded.w, padded.h, r, round, true);
    Mask out(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) out.ref(x, y) = e.at(x + 1, y + 1);
    return out;
}

// The result has the size of the input and holds only 0 or 1. Ink that would grow past the edge is
// cut, so the glyph needs a margin of at least r beforehand.
Mask mask_dilate(const Mask& m, float r, bool round)
{
    return within(ink_of(m, true), m.w, m.h, r, round, false);
}

void ink_columns(const Mask& m, float t, int& x0, int& x1)
{
    // Starts from an inverted range that the first inked pixel corrects. If none is found, the
    // range is still inverted and becomes 0, 0 below. Ink in columns 3 to 5 gives [3, 6).
    x0 = m.w;
    x1 = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y) >= t) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
            }
    if (x0 >= x1) x0 = x1 = 0;
}

void ink_rows(const Mask& m, float t, int& y0, int& y1)
{
    y0 = m.h;
    y1 = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y) >= t) {
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    if (y0 >= y1) y0 = y1 = 0;
}

void paint_rect(Mask& m, float x0, float y0, float x1, float y1)
{
    paint_shape(m, x0, y0, x1, y1, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void erase_rect(Mask& m, float x0, float y0, float x1, float y1)
{
    // Clears each pixel the rectangle touches, with no partial coverage: 2.3 to 4.2 wipes columns
    // 2, 3 and 4.
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(m.h, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(m.w, static_cast<int>(std::ceil(x1))); ++x)
            m.ref(x, y) = 0;
}

void paint_disc(Mask& m, float cx, float cy, float r)
{
    paint_shape(m, cx - r, cy - r, cx + r, cy + r,
                [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void paint_capsule(Mask& m, float x0, float y0, float x1, float y1, float r)
{
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    paint_shape(m, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
                [&](float x, float y) {
                    // Position of the closest point along the segment. Clamping it to 0..1
                    // produces the round ends, and a zero-length segment uses t = 0, which draws a
                    // disc instead of dividing by zero.
                    float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                    t = std::clamp(t, 0.0f, 1.0f);
                    const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                    return ex * ex + ey * ey <= r * r;
                });
}

void paint_arc(Mask& m, float cx, float cy, float r0, float r1, float a0, float a1)
{
    if (a1 < a0) std::swap(a0, a1);
    paint_shape(m, cx - r1, cy - r1, cx + r1, cy + r1, [&](float x, float y) {
        const float dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
        if (d2 < r0 * r0 || d2 > r1 * r1) return false;
        // atan2 gives -180 to 180, so the angle is raised by full turns until it reaches a0, which
        // lets arcs cross 360. For 315 to 495, a point at 90 becomes 450 and is inside; one at 180
        // becomes 540 and is not. Angles are only raised, so a0 should be -180 or more.
        float a = std::atan2(dy, dx) * 180.0f / static_cast<float>(M_PI);
        while (a < a0) a += 360.0f;
        return a <= a1;
    });
}

void paint_polygon(Mask& m, const std::vector<Vector2>& pts)
{
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        x0 = std::min(x0, a.x);
        x1 = std::max(x1, a.x);
        y0 = std::min(y0, a.y);
        y1 = std::max(y1, a.y);
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, and its sign tells the winding. Multiplying by it makes
    // the inside of each edge positive for either point order. A point must be on the inner side
    // of all edges, which is why the shape has to be convex.
    const float sign = area >= 0 ? 1.0f : -1.0f;
    paint_shape(m, x0, y0, x1, y1, [&](float x, float y) {
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            if (sign * ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) < 0) return false;
        }
        return true;
    });
}

Mask reduce_to_cell(const Mask& big, int sx, int sy, int cw, int ch)
{
    Mask cell(cw, ch);
    const float norm = 1.0f / (BIG * BIG);
    for (int cy = 0; cy < ch; ++cy)
        for (int cx = 0; cx < cw; ++cx) {
            float sum = 0;
            for (int j = 0; j < BIG; ++j)
                for (int i = 0; i < BIG; ++i) sum += big.at(sx + cx * BIG + i, sy + cy * BIG + j);
            cell.ref(cx, cy) = sum * norm;
        }
    return cell;
}

Image ink_threshold(const Mask& cell, float t)
{
    Image im = GenImageColor(cell.w, cell.h, BLANK);
    Color* px = static_cast<Color*>(im.data);
    auto ink = [&](int x, int y) { return cell.at(x, y) >= t; };
    for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x) {
            if (!ink(x, y)) continue;
            // A barely-covered pixel hanging off a single neighbour is a
            // rounding spur on a curve's flank, not a stroke: drop it.
            const int n = ink(x - 1, y) + ink(x + 1, y) + ink(x, y - 1) + ink(x, y + 1);
            // With t = 0.5, a pixel at 0.55 with one inked neighbour is dropped and one at 0.63
            // stays. Neighbours are judged from the cell's coverage, not from pixels already
            // written, so the outcome does not depend on scan order.
            if (n <= 1 && cell.at(x, y) < t + 0.12f) continue;
            px[y * cell.w + x] = WHITE;
        }
    return im;
}

Image ink_smooth(const Mask& cell, float gain)
{
    Image im = GenImageColor(cell.w, cell.h, BLANK);
    Color* px = static_cast<Color*>(im.data);
    for (size_t i = 0; i < cell.v.size(); ++i) {
        // At gain 2, coverage 0.4 becomes 0.3, while 0.25 and below become 0 and 0.75 and above
        // become fully opaque.
        const float a = std::clamp((cell.v[i] - 0.5f) * gain + 0.5f, 0.0f, 1.0f);
        if (a < 0.06f) continue;
        px[i] = Color{255, 255, 255, static_cast<unsigned char>(std::lround(a * 255.0f))};
    }
    return im;
}

Blob sheet_png(std::vector<Image>& cells, int max_width)
{
    Image sheet = build_font_sheet(cells, max_width);
    // The cells are released only after the sheet has been built from them, and the vector is
    // cleared so the caller is not left holding freed images.
    for (Image& c : cells) UnloadImage(c);
    cells.clear();
    Blob out = png_bytes(sheet);
    UnloadImage(sheet);
    return out;
}
