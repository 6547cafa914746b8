// Drawing kit for the scene pictures (see gen_pictures_draw.h).
#include "gen_pictures_draw.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace pic {

// Draws anti-aliased shapes and lettering into a float canvas and hands the result over as a PNG.
// Shapes are fields of signed distances in pixels, negative inside; they are built from the sd_
// functions or from text, combined as numbers, and turned into coverage only when paint, glow or
// word_art lays them on a canvas. Canvas pixels hold colour already multiplied by alpha, while
// RGBA arguments are straight colours, so set and blend multiply on the way in and get and image
// divide on the way out. Text is rasterised large into a mask, converted to distances and sampled
// down, which lets it take outlines and glows like any other shape.
RGBA mix(const RGBA& a, const RGBA& b, float t)
{
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Stops must be in ascending order, since the first one at or above t ends the search. With stops
// at 0.2 and 0.6, t = 0.3 mixes a quarter of the way. Two stops at one position make a hard step:
// t exactly there takes the earlier colour, anything above starts from the later one.
RGBA ramp(const std::vector<std::pair<float, RGBA>>& stops, float t)
{
    if (stops.empty()) return {};
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 1.0f);
        }
    return stops.back().second;
}

// --- canvas -------------------------------------------------------------------

void Canvas::fill(const RGBA& c)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) set(x, y, c);
}

// Source-over on premultiplied values: half-opaque white on an empty pixel stores 0.5 in all four
// channels, and get then reads it back as white at alpha 0.5. Points off the canvas are ignored,
// so shapes may hang over the edge.
void Canvas::blend(int x, int y, const RGBA& c, float k)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const float a = clamp01(c.a * k);
    if (a <= 0) return;
    float* p = at(x, y);
    const float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

// Adds light instead of covering: what is underneath is never dimmed, and every channel, alpha
// included, stops at 1.
void Canvas::add(int x, int y, const RGBA& c, float k)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const float a = c.a * k;
    if (a <= 0) return;
    float* p = at(x, y);
    p[0] = std::min(1.0f, p[0] + c.r * a);
    p[1] = std::min(1.0f, p[1] + c.g * a);
    p[2] = std::min(1.0f, p[2] + c.b * a);
    p[3] = std::min(1.0f, p[3] + a);
}

// Replaces the pixel outright, alpha included, where blend would mix with what is there.
void Canvas::set(int x, int y, const RGBA& c)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float* p = at(x, y);
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

RGBA Canvas::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const float* p = at(x, y);
    // Nearly clear pixels have no meaningful colour, and dividing by their alpha would blow up
    // rounding noise.
    if (p[3] <= 1e-6f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Both canvases are premultiplied, so one formula serves colour and alpha alike. The offset may be
// negative; whatever falls outside this canvas is dropped.
void Canvas::over(const Canvas& top, int ox, int oy)
{
    for (int y = 0; y < top.h; ++y)
        for (int x = 0; x < top.w; ++x) {
            const int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            const float* s = top.at(x, y);
            float* p = at(tx, ty);
            const float keep = 1 - s[3];
            for (int i = 0; i < 4; ++i) p[i] = s[i] + p[i] * keep;
        }
}

void Canvas::mask_alpha(const std::function<float(int, int)>& m)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float k = clamp01(m(x, y));
            float* p = at(x, y);
            // Scaling colour together with alpha keeps the straight colour the same and only makes
            // the pixel more transparent.
            for (int i = 0; i < 4; ++i) p[i] *= k;
        }
}

// The caller owns the returned image and must unload it, as png does.
Image Canvas::image() const
{
    Image img = GenImageColor(w, h, BLANK);
    Color* out = static_cast<Color*>(img.data);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* p = at(x, y);
            const float a = clamp01(p[3]);
            Color c = {0, 0, 0, 0};
            // Back to straight alpha in 8 bits. The clamp matters because v / a can land slightly
            // above 1 through rounding, and the cast to a byte would then wrap.
            if (a > 0) {
                auto ch = [&](float v) {
                    return static_cast<unsigned char>(std::lround(clamp01(v / a) * 255.0f));
                };
                c = {ch(p[0]), ch(p[1]), ch(p[2]), static_cast<unsigned char>(std::lround(a * 255.0f))};
                // An alpha below half a step of 255 rounds to 0; its colour is cleared too, so all
                // invisible pixels are identical.
                if (c.a == 0) c = {0, 0, 0, 0};
            }
            out[static_cast<size_t>(y) * w + x] = c;
        }
    return img;
}

Blob Canvas::png() const
{
    Image img = image();
    Blob out = png_bytes(img);
    UnloadImage(img);
    return out;
}

// --- fields -----------------------------------------------------------------------

float Field::sample(float x, float y) const
{
    // Grid values belong to pixel centres, so x = 2.5 reads column 2 exactly and x = 3.0 averages
    // columns 2 and 3. Clamping keeps the four reads inside the grid.
    const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(w - 1));
    const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - x0, ty = fy - y0;
    const float top = lerp(at(x0, y0), at(x1, y0), tx), bottom = lerp(at(x0, y1), at(x1, y1), tx);
    // Outside the grid the distance grows with the way out.
    const float ex = x - 0.5f - fx, ey = y - 0.5f - fy;
    return lerp(top, bottom, ty) + std::sqrt(ex * ex + ey * ey);
}

Field Field::shifted(float dx, float dy) const
{
    Field out(w, h);
    // Moving the shape by +dx means reading from dx to the left. Going through sample allows
    // fractional shifts and gives usable distances where the source lies off the grid.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = sample(x + 0.5f - dx, y + 0.5f - dy);
    return out;
}

// Lowering each distance by r moves the zero line outward by r; a negative r shrinks the shape, as
// load_frame does with -2.5 to get the inside of its rim.
Field Field::grown(float r) const
{
    Field out = *this;
    for (float& v : out.d) v -= r;
    return out;
}

Field make_field(int w, int h, const std::function<float(float, float)>& sd)
{
    Field f(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.at(x, y) = sd(x + 0.5f, y + 0.5f);
    return f;
}

// The nearer shape wins. Here and in the two functions below, both fields must have the same
// dimensions, because they are matched by index.
Field unite(const Field& a, const Field& b)
{
    Field out = a;
    for (size_t i = 0; i < out.d.size(); ++i) out.d[i] = std::min(a.d[i], b.d[i]);
    return out;
}

// Negating b turns it inside out, so a point counts as inside only if it is in a and outside b. In
// gen_icon, b is the cabinet plus 7: a point 3 deep gives max(-3, -4) = -3 and stays, one 10 deep
// gives max(-10, 3) = 3 and is cut, leaving a band 7 units wide.
Field subtract(const Field& a, const Field& b)
{
    Field out = a;
    for (size_t i = 0; i < out.d.size(); ++i) out.d[i] = std::max(a.d[i], -b.d[i]);
    return out;
}

Field intersect(const Field& a, const Field& b)
{
    Field out = a;
    for (size_t i = 0; i < out.d.size(); ++i) out.d[i] = std::max(a.d[i], b.d[i]);
    return out;
}

// Squared Euclidean distance transform (Felzenszwalb and Huttenlocher), 1D pass.
static void edt_1d(const float* f, float* out, int n, std::vector<int>& v, std::vector<float>& z)
{
    const float inf = 1e20f;
    // Each sample q stands for a parabola with its lowest point at height f[q]. v lists the
    // parabolas that form the lower envelope and z[k] is where v[k] takes over, so v needs n
    // entries and z needs n + 1 for the closing sentinel.
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            const int p = v[k];
            // s is where the parabolas of q and p cross. If that is no later than where p began to
            // win, p is hidden and is dropped. For f = {0, 4, 4}, sample 1 takes over at 2.5, but
            // sample 2 crosses it at 1.5, so 1 goes; 2 then meets 0 at 2, and the output is {0, 1,
            // 4}.
            s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
            if (s <= z[k] && k > 0) --k;
            else break;
        }
        if (s <= z[k]) {  // k == 0
            v[0] = q;
            z[0] = -inf;
            z[1] = inf;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    // The second sweep reads the envelope from left to right, so k only moves forward; the huge
    // last entry of z stops it.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const float d = static_cast<float>(q - v[k]);
        out[q] = d * d + f[v[k]];
    }
}

// Gives every pixel the squared distance to the nearest set pixel of src, measured between
// centres. Columns first, then rows over the column results, adds up the squares of both
// directions. With no set pixel at all the values stay around 1e20.
static std::vector<float> edt(const std::vector<unsigned char>& src, int w, int h)
{
    const float inf = 1e20f;
    std::vector<float> g(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < g.size(); ++i) g[i] = src[i] ? 0.0f : inf;
    const int n = std::max(w, h);
    // Scratch space is shared by both passes, so it is sized for the longer side.
    std::vector<float> f(n), out(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = g[static_cast<size_t>(y) * w + x];
        edt_1d(f.data(), out.data(), h, v, z);
        for (int y = 0; y < h; ++y) g[static_cast<size_t>(y) * w + x] = out[y];
    }
    for (int y = 0; y < h; ++y) {
        // The result goes to a separate buffer because edt_1d still reads its input while writing;
        // in place, a later pixel would use an overwritten height.
        edt_1d(&g[static_cast<size_t>(y) * w], out.data(), w, v, z);
        std::copy(out.begin(), out.begin() + w, g.begin() + static_cast<size_t>(y) * w);
    }
    return g;
}

// The mask has `scale` pixels to one target pixel, and its corner lands at (ox, oy) in the target.
Field field_from_mask(const Mask& m, int scale, float ox, float oy, int w, int h)
{
    std::vector<unsigned char> in(m.v.size()), outside(m.v.size());
    bool any = false;
    for (size_t i = 0; i < m.v.size(); ++i) {
        in[i] = m.v[i] >= 0.5f;
        outside[i] = !in[i];
        any = any || in[i];
    }
    Field f(w, h);
    // A mask without ink has no distances to measure, so the field is returned just as its
    // constructor made it.
    if (!any) return f;
    const std::vector<float> to_in = edt(in, m.w, m.h), to_out = edt(outside, m.w, m.h);
    Field hi(m.w, m.h);
    // The transform measures from centre to centre, but the outline runs halfway between an ink
    // pixel and its neighbour. Taking off 0.5 puts them at -0.5 and +0.5 with zero on the border.
    for (size_t i = 0; i < m.v.size(); ++i)
        hi.d[i] = in[i] ? -(std::sqrt(to_out[i]) - 0.5f) : (std::sqrt(to_in[i]) - 0.5f);
    const float s = static_cast<float>(scale);
    // The position is scaled up to find the mask pixel and the distance scaled back down, so the
    // field ends up in target pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.at(x, y) = hi.sample((x + 0.5f - ox) * s, (y + 0.5f - oy) * s) / s;
    return f;
}

float sd_circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

float sd_box(float x, float y, float cx, float cy, float hw, float hh, float radius)
{
    // The half sides are shrunk by the radius, and the final subtraction grows the box back with
    // round corners. With hw 10 and radius 4, a point 12 to the right of the centre gives qx = 6
    // and a distance of 2. The radius should not exceed the smaller half side, or the straight
    // edges no longer lie at hw and hh.
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sd_segment(float x, float y, float ax, float ay, float bx, float by, float r)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // t is the nearest point along the segment, held to its ends, which makes the caps round. A
    // segment of no length becomes a disc of radius r, so a rune stroke in gen_t_summon that stays
    // on its grid point draws a dot.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - r;
}

float sd_polygon(float x, float y, const std::vector<std::pair<float, float>>& pts)
{
    const size_t n = pts.size();
    if (n < 3) return 1e6f;
    float d = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last point, so the outline closes itself.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ax = pts[j].first, ay = pts[j].second, bx = pts[i].first, by = pts[i].second;
        const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
        const float len2 = ex * ex + ey * ey;
        const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        const float qx = wx - ex * t, qy = wy - ey * t;
        d = std::min(d, qx * qx + qy * qy);
        // Counts the edges crossed by a ray to the right; an odd count means inside. Horizontal
        // edges fail the first test, so ey is never zero in the division, and a corner shared by
        // two edges passed in the same direction counts once.
        if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

// The field must be at least as large as the canvas, since each canvas pixel looks up its own
// distance. A positive grow paints the shape that much fatter, which is how outlines are laid
// under a fill.
void paint(Canvas& c, const Field& f, const RGBA& col, float grow)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float k = cover(f.at(x, y) - grow);
            if (k > 0) c.blend(x, y, col, k);
        }
}

void paint(Canvas& c, const Field& f, const std::function<RGBA(int, int)>& col, float grow)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float k = cover(f.at(x, y) - grow);
            if (k > 0) c.blend(x, y, col(x, y), k);
        }
}

void glow(Canvas& c, const Field& f, const RGBA& col, float radius, float strength, bool additive)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Distances inside count as 0, so the shape itself gets full strength and the light
            // fades only outside it. The radius must be above 0, as it divides the distance.
            const float d = std::max(0.0f, f.at(x, y));
            const float k = strength * std::exp(-d / radius);
            // The exponential never reaches zero, so the tail is cut where it stops showing. At
            // strength 1 that is about 6.2 radii out: some 31 pixels for a radius of 5.
            if (k < 1.0f / 512) continue;
            if (additive) c.add(x, y, col, k);
            else c.blend(x, y, col, k);
        }
}

// The direction in which the distance grows fastest, which at an edge points out of the shape. At
// the border of the grid the difference becomes one-sided; where the field is flat the answer is
// straight up, so callers still get a unit vector.
void normal(const Field& f, int x, int y, float& nx, float& ny)
{
    const int x0 = std::max(0, x - 1), x1 = std::min(f.w - 1, x + 1);
    const int y0 = std::max(0, y - 1), y1 = std::min(f.h - 1, y + 1);
    nx = (f.at(x1, y) - f.at(x0, y)) / std::max(1, x1 - x0);
    ny = (f.at(x, y1) - f.at(x, y0)) / std::max(1, y1 - y0);
    const float len = std::sqrt(nx * nx + ny * ny);
    if (len > 1e-6f) {
        nx /= len;
        ny /= len;
    } else {
        nx = 0;
        ny = -1;
    }
}

// --- text ---------------------------------------------------------------------------

std::string face_path(Face f)
{
    const char* name = "";
    switch (f) {
    case Face::sans_bold: name = "truetype/dejavu/DejaVuSans-Bold.ttf"; break;
    case Face::serif_bold: name = "truetype/dejavu/DejaVuSerif-Bold.ttf"; break;
    case Face::mono_bold: name = "truetype/dejavu/DejaVuSansMono-Bold.ttf"; break;
    case Face::spartan_black: name = "opentype/league-spartan/LeagueSpartan-Black.otf"; break;
    case Face::spartan_bold: name = "opentype/league-spartan/LeagueSpartan-Bold.otf"; break;
    case Face::bebas_bold: name = "opentype/bebas-neue/BebasNeue-Bold.otf"; break;
    }
    return std::string("/usr/share/fonts/") + name;
}

namespace {

const std::vector<unsigned char>& font_bytes(Face f)
{
    static std::mutex lock;
    static std::map<int, std::vector<unsigned char>> cache;
    // Held through the file read, so a face is loaded once even if several threads ask together.
    // The returned reference outlives the lock because std::map does not move its entries when
    // others are added.
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(static_cast<int>(f));
    if (it != cache.end()) return it->second;
    std::vector<unsigned char> data;
    std::string path = face_path(f);
    if (!std::filesystem::exists(path)) {
        fprintf(stderr, "assetgen: font %s is missing; using DejaVu Sans Bold\n", path.c_str());
        path = face_path(Face::sans_bold);
    }
    if (FILE* fp = fopen(path.c_str(), "rb")) {
        fseek(fp, 0, SEEK_END);
        const long n = ftell(fp);
        fseek(fp, 0, SEEK_SET);
        data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (!data.empty() && fread(data.data(), 1, data.size(), fp) != data.size()) data.clear();
        fclose(fp);
    }
    if (data.empty()) fprintf(stderr, "assetgen: cannot read font %s\n", path.c_str());
    // Stored under the face asked for, even when the bytes came from the fallback or are empty, so
    // a missing font is looked up and reported once.
    return cache.emplace(static_cast<int>(f), std::move(data)).first->second;
}

// The lettering as a coverage mask at font size `size` (pixels), with a margin.
Mask set_text(const std::string& text, const TextStyle& st, int size, int margin, float& ink_x0, float& ink_y0,
              float& ink_x1, float& ink_y1)
{
    const std::vector<unsigned char>& bytes = font_bytes(st.face);
    std::vector<int> cps;
    // Each byte is taken as one code point, so text must use one byte per character.
    for (unsigned char ch : text) cps.push_back(ch);
    int count = 0;
    GlyphInfo* glyphs = nullptr;
    if (!bytes.empty() && !cps.empty())
        glyphs = LoadFontData(bytes.data(), static_cast<int>(bytes.size()), size, cps.data(),
                              static_cast<int>(cps.size()), FONT_DEFAULT, &count);
    // Layout.
    std::vector<float> pen(cps.size());
    float x = 0;
    // Start values that any inked glyph replaces; if none does, top stays above bottom, and the
    // check after the loop falls back to a box one font size high.
    int top = 1 << 30, bottom = -(1 << 30);
    for (size_t i = 0; i < cps.size() && glyphs; ++i) {
        pen[i] = x;
        const GlyphInfo& g = glyphs[i];
        if (g.image.data && g.image.width > 0 && cps[i] != ' ') {
            top = std::min(top, g.offsetY);
            bottom = std::max(bottom, g.offsetY + g.image.height);
        }
        // Tracking is in hundredths of the font size, so the layout keeps its proportions at every
        // size and can be measured at one size and scaled.
        x += g.advanceX + st.tracking * size / 100.0f;
    }
    if (top > bottom) {
        top = 0;
        bottom = size;
    }
    const int rows = bottom - top;
    const float shear_span = std::fabs(st.slant) * rows;
    // The extra font size leaves room for glyphs that reach past their advance, and shear_span for
    // the lean of slanted text.
    const int width = static_cast<int>(std::ceil(x * st.squash + shear_span)) + size + 2 * margin;
    Mask m(width, rows + 2 * margin);
    ink_x0 = 1e9f;
    ink_x1 = -1e9f;
    ink_y0 = static_cast<float>(margin);
    ink_y1 = static_cast<float>(margin + rows);
    for (size_t i = 0; i < cps.size() && glyphs; ++i) {
        const GlyphInfo& g = glyphs[i];
        if (!g.image.data || cps[i] == ' ') continue;
        const unsigned char* src = static_cast<const unsigned char*>(g.image.data);
        const int gw = g.image.width, gh = g.image.height;
        for (int gy = 0; gy < gh; ++gy) {
            const int my = margin + g.offsetY - top + gy;
            // Shear about the bottom of the ink box.
            const float sh = st.slant * static_cast<float>(rows - (g.offsetY - top + gy));
            for (int gx = 0; gx < gw; ++gx) {
                const float a = src[gy * gw + gx] / 255.0f;
                if (a <= 0) continue;
                // A negative slant pushes rows to the left, so the whole text is moved right by
                // shear_span to keep it within the mask.
                const float fx = margin + (pen[i] + g.offsetX + gx) * st.squash + sh + (st.slant < 0 ? shear_span : 0);
                // Spread the source pixel over the columns it covers after squashing.
                const float x0 = fx, x1 = fx + st.squash;
                for (int mx = static_cast<int>(std::floor(x0)); mx < static_cast<int>(std::ceil(x1)); ++mx) {
                    if (mx < 0 || mx >= m.w || my < 0 || my >= m.h) continue;
                    // The part of column mx that the squashed pixel covers. With squash 1.5, a
                    // pixel at 2.0 gives column 2 its full value and column 3 half; with 0.5, two
                    // neighbours can share a column, which is why coverage adds up and is capped
                    // at 1.
                    const float part = std::min<float>(x1, mx + 1) - std::max<float>(x0, mx);
                    if (part <= 0) continue;
                    m.at(mx, my) = std::min(1.0f, m.at(mx, my) + a * part);
                    ink_x0 = std::min(ink_x0, static_cast<float>(mx));
                    ink_x1 = std::max(ink_x1, static_cast<float>(mx + 1));
                }
            }
        }
    }
    // No ink at all: the box collapses to zero width, so the start values of 1e9 never reach the
    // callers.
    if (ink_x0 > ink_x1) ink_x0 = ink_x1 = static_cast<float>(margin);
    if (glyphs) UnloadFontData(glyphs, count);
    return m;
}

}  // namespace

// ink_h is the height of the visible lettering, not the font size. ax and ay say which point of
// the ink box sits at (x, y): 0 for left or top, 0.5 for the middle, 1 for right or bottom.
Field text_field(const std::string& text, const TextStyle& style, float ink_h, float x, float y, float ax, float ay,
                 int w, int h)
{
    constexpr int S = 4;  // supersampling of the glyph rasterisation
    constexpr int ref = 100;
    float x0, y0, x1, y1;
    set_text(text, style, ref, 0, x0, y0, x1, y1);
    const float ref_h = std::max(1.0f, y1 - y0);
    // Scales the reference size by wanted over measured height. If the ink is 70 high at size 100,
    // an ink_h of 35 gives 100 * 35 * 4 / 70 = 200.
    const int size = std::max(4, static_cast<int>(std::lround(ref * ink_h * S / ref_h)));
    // Eight target pixels of empty mask round the letters, so the distances outlines and glows
    // need are measured there; beyond that, sample estimates them.
    const int margin = 8 * S;
    Mask m = set_text(text, style, size, margin, x0, y0, x1, y1);
    // The ink box in target pixels, then where its origin lands.
    const float iw = (x1 - x0) / S, ih = (y1 - y0) / S;
    const float left = x - ax * iw, top = y - ay * ih;
    // Taking off x0 / S and y0 / S cancels the margin and side bearing, so the ink, not the corner
    // of the mask, lands at (left, top).
    return field_from_mask(m, S, left - x0 / S, top - y0 / S, w, h);
}

float text_width(const std::string& text, const TextStyle& style, float ink_h)
{
    float x0, y0, x1, y1;
    set_text(text, style, 100, 0, x0, y0, x1, y1);
    return (x1 - x0) * ink_h / std::max(1.0f, y1 - y0);
}

Field text_fit(const std::string& text, const TextStyle& style, float bx, float by, float bw, float bh, int w, int h)
{
    constexpr int ref = 100;
    float x0, y0, x1, y1;
    set_text(text, style, ref, 0, x0, y0, x1, y1);
    const float rw = std::max(1.0f, x1 - x0), rh = std::max(1.0f, y1 - y0);
    // Takes the full box height unless the width runs out first. Text five times as wide as high
    // in a 148 by 44 box gets min(44, 29.6) = 29.6.
    const float ink_h = std::min(bh, bw * rh / rw);
    return text_field(text, style, ink_h, bx + bw / 2, by + bh / 2, 0.5f, 0.5f, w, h);
}

// --- noise ---------------------------------------------------------------------------

static uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float hash01(int x, int y, uint32_t seed)
{
    const uint32_t hsh = hash32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ hash32(static_cast<uint32_t>(y) + seed * 0x85EBCA77u));
    // Keeping the top 24 bits fits a float exactly, so the result is at least 0 and always below
    // 1.
    return (hsh >> 8) * (1.0f / 16777216.0f);
}

static float grad(int ix, int iy, int px, int py, uint32_t seed, float dx, float dy)
{
    // Wraps the lattice point into the period so that opposite edges share gradients. The second
    // remainder handles negatives: -1 with period 4 becomes 3. A period of 0 means no wrapping.
    if (px > 0) ix = ((ix % px) + px) % px;
    if (py > 0) iy = ((iy % py) + py) % py;
    const float a = hash01(ix, iy, seed) * 6.2831853f;
    return std::cos(a) * dx + std::sin(a) * dy;
}

// Gradient noise, zero at every lattice point. Periods count lattice cells, so a picture tiles
// only if its width spans exactly px units of x.
float noise(float x, float y, int px, int py, uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // This curve has zero slope and curvature at both ends, so cells join without visible creases.
    const float ux = fx * fx * fx * (fx * (fx * 6 - 15) + 10), uy = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    const float a = grad(ix, iy, px, py, seed, fx, fy), b = grad(ix + 1, iy, px, py, seed, fx - 1, fy);
    const float c = grad(ix, iy + 1, px, py, seed, fx, fy - 1), d = grad(ix + 1, iy + 1, px, py, seed, fx - 1, fy - 1);
    // With unit gradients the raw value reaches at most about 0.707, so the factor stretches it to
    // roughly -1 to 1.
    return 1.41421356f * lerp(lerp(a, b, ux), lerp(c, d, ux), uy);
}

// Needs at least one octave, since the sum is divided by the total amplitude; that division keeps
// the range of a single noise call.
float fbm(float x, float y, int px, int py, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, px, py, seed + 1013u * o);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        // The periods double along with the coordinates, so each finer octave still repeats over
        // the same stretch of the picture.
        px *= 2;
        py *= 2;
    }
    return sum / norm;
}

// A box average over 2 * radius + 1 pixels, first along rows into tmp, then down columns back into
// the canvas. Wrapping keeps a tiling picture seamless; otherwise the edge pixel is repeated.
// Averaging premultiplied values keeps the colour of clear pixels from bleeding in.
void blur(Canvas& c, int radius, bool wrap_x, bool wrap_y)
{
    if (radius <= 0) return;
    std::vector<float> tmp(c.px.size());
    const int n = 2 * radius + 1;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float s[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                int xx = x + k;
                if (wrap_x) xx = ((xx % c.w) + c.w) % c.w;
                else xx = std::clamp(xx, 0, c.w - 1);
                const float* p = c.at(xx, y);
                for (int i = 0; i < 4; ++i) s[i] += p[i];
            }
            for (int i = 0; i < 4; ++i) tmp[(static_cast<size_t>(y) * c.w + x) * 4 + i] = s[i] / n;
        }
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float s[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                int yy = y + k;
                if (wrap_y) yy = ((yy % c.h) + c.h) % c.h;
                else yy = std::clamp(yy, 0, c.h - 1);
                for (int i = 0; i < 4; ++i) s[i] += tmp[(static_cast<size_t>(yy) * c.w + x) * 4 + i];
            }
            float* p = c.at(x, y);
            for (int i = 0; i < 4; ++i) p[i] = s[i] / n;
        }
}

}  // namespace pic

namespace pic {

// Works from back to front: glow, shadow, outer outline, inner outline, letters. Each outline is
// painted as a whole fattened shape, and only the ring that the next layer leaves uncovered stays
// visible, so the order must be kept.
void word_art(Canvas& c, const Field& letters, const WordStyle& s)
{
    const Field face = letters.grown(s.grow);
    const float ring1 = s.outline, ring2 = s.outline + s.outline2;
    if (s.glow_radius > 0) glow(c, face.grown(ring2), s.glow_col, s.glow_radius);
    if (s.shadow_col.a > 0) {
        const Field sh = face.grown(ring2).shifted(s.shadow_dx, s.shadow_dy);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const float d = sh.at(x, y);
                // A soft shadow fades across shadow_soft pixels centred on its edge: at 4 it is
                // full 2 pixels inside, half at the edge and gone 2 pixels outside.
                const float k = s.shadow_soft > 0 ? clamp01(0.5f - d / s.shadow_soft) : cover(d);
                if (k > 0) c.blend(x, y, s.shadow_col, k);
            }
    }
    if (s.outline2 > 0) paint(c, face, s.outline2_col, ring2);
    if (s.outline > 0) paint(c, face, s.outline_col, ring1);
    // At least 1, so equal y_top and y_bottom cannot divide by zero.
    const float span = std::max(1.0f, s.y_bottom - s.y_top);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float d = face.at(x, y);
            const float k = cover(d);
            if (k <= 0) continue;
            const float t = clamp01((y + 0.5f - s.y_top) / span);
            RGBA col = mix(s.fill_top, s.fill_bottom, t);
            // The gloss is strongest at the top and has dropped to half where it ends at
            // gloss_line.
            if (s.gloss > 0 && t < s.gloss_line) col = mix(col, grey(1, col.a), s.gloss * (1 - 0.5f * t / s.gloss_line));
            if (s.bevel > 0 && d > -s.bevel) {
                float nx, ny;
                normal(face, x, y, nx, ny);
                // e is 1 at the letter's edge and falls to 0 at bevel pixels deep. Edges facing up
                // and left get a positive lit and go towards white, the opposite ones towards
                // black.
                const float e = 1 - clamp01(-d / s.bevel);
                const float lit = (-0.55f * nx - 0.83f * ny) * e * s.bevel_strength;
                col = lit > 0 ? mix(col, grey(1, col.a), lit) : mix(col, grey(0, col.a), -lit);
            }
            c.blend(x, y, col, k);
        }
}

}  // namespace pic
