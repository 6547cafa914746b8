// The sigil script of the possessed captions: every character gets its own
// sigil, grown from a seeded recipe of strokes (a spine, limbs hung on it and
// a mark: stems, slashes, bars, crescents, chevrons, eyes, thorns and dots),
// drawn large and reduced like the outline fonts. Sigils that come out the
// same as an earlier one are drawn again from the next seed.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "gen_fonts_parts.h"

namespace {

struct Box {
    float l, r, t, b;  // ink area, sheet pixels
    float w() const { return r - l; }
    float h() const { return b - t; }
    float x(float f) const { return l + f * w(); }
    float y(float f) const { return t + f * h(); }
};

struct Pen {
    Mask& m;
    float r;  // half the stroke, sheet pixels
    void line(float x0, float y0, float x1, float y1) const
    {
        paint_capsule(m, x0 * BIG, y0 * BIG, x1 * BIG, y1 * BIG, r * BIG);
    }
    void arc(float cx, float cy, float rr, float a0, float sweep) const
    {
        paint_arc(m, cx * BIG, cy * BIG, (rr - r) * BIG, (rr + r) * BIG, a0, a0 + sweep);
    }
    void dot(float x, float y, float rr) const { paint_disc(m, x * BIG, y * BIG, rr * BIG); }
    void thorn(float x, float y, float dx, float dy, float len) const
    {
        // A barb pointing along (dx, dy) from (x, y).
        const float n = std::sqrt(dx * dx + dy * dy);
        if (n <= 0) return;
        dx /= n;
        dy /= n;
        const float half = r * 1.6f;
        paint_polygon(m, {Vector2{(x - dy * half) * BIG, (y + dx * half) * BIG},
                          Vector2{(x + dy * half) * BIG, (y - dx * half) * BIG},
                          Vector2{(x + dx * len) * BIG, (y + dy * len) * BIG}});
    }
};

struct Point {
    float x, y;
};

// One sigil drawn from `seed` into a big mask of the cell.
void draw_sigil(Mask& m, const Box& box, uint64_t seed)
{
    GenRand rng(seed);
    const Pen pen{m, box.w() < 7 ? 1.0f : 1.3f};
    auto pick = [&](std::initializer_list<float> v) { return *(v.begin() + rng.below(static_cast<int>(v.size()))); };
    std::vector<Point> anchors;  // where limbs and marks attach

    // The spine.
    const bool narrow = box.w() < 7;
    const int spine = narrow ? rng.below(2) : rng.below(5);
    switch (spine) {
    case 0: {  // stem
        const float x = narrow ? box.x(0.5f) : box.x(pick({0.0f, 0.5f, 1.0f, 0.3f, 0.7f}));
        const float y0 = box.y(pick({0.0f, 0.1f, 0.25f})), y1 = box.y(pick({1.0f, 0.9f, 0.75f}));
        pen.line(x, y0, x, y1);
        anchors = {{x, y0}, {x, (y0 + y1) / 2}, {x, y1}};
        break;
    }
    case 1: {  // leaning stem
        const float lean = narrow ? box.w() * 0.5f : box.w() * rng.range(0.4f, 1.0f);
        const bool right = rng.below(2);
        const float xa = right ? box.l : box.r, xb = right ? xa + lean : xa - lean;
        pen.line(xa, box.b, xb, box.t);
        anchors = {{xb, box.t}, {(xa + xb) / 2, box.y(0.5f)}, {xa, box.b}};
        break;
    }
    case 2: {  // crescent
        const float rr = std::min(box.w(), box.h()) * rng.range(0.38f, 0.5f);
        const float cx = box.x(0.5f), cy = box.y(pick({0.35f, 0.5f, 0.65f}));
        const float a0 = pick({0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f});
        const float sweep = pick({180.0f, 220.0f, 270.0f});
        pen.arc(cx, cy, rr, a0, sweep);
        for (float a : {a0, a0 + sweep / 2, a0 + sweep}) {
            const float t = a * static_cast<float>(M_PI) / 180.0f;
            anchors.push_back({cx + std::cos(t) * rr, cy + std::sin(t) * rr});
        }
        break;
    }
    case 3: {  // chevron
        const bool down = rng.below(2);
        const float ya = down ? box.t : box.b, yb = down ? box.y(pick({0.7f, 1.0f})) : box.y(pick({0.0f, 0.3f}));
        pen.line(box.l, ya, box.x(0.5f), yb);
        pen.line(box.x(0.5f), yb, box.r, ya);
        anchors = {{box.l, ya}, {box.x(0.5f), yb}, {box.r, ya}};
        break;
    }
    default: {  // two stems
        const float y0 = box.y(pick({0.0f, 0.2f})), y1 = box.y(pick({0.8f, 1.0f}));
        pen.line(box.l, y0, box.l, box.b);
        pen.line(box.r, box.t, box.r, y1);
        anchors = {{box.l, y0}, {box.r, y1}, {box.x(0.5f), box.y(0.5f)}};
        break;
    }
    }

    // Barbs on the spine's ends.
    if (rng.below(3) == 0) {
        const Point e = anchors.front();
        pen.thorn(e.x, e.y, rng.below(2) ? -1.0f : 1.0f, -1.0f, 3.0f);
    }

    // Limbs.
    const int limbs = narrow ? rng.below(2) : 1 + rng.below(2);
    for (int i = 0; i < limbs; ++i) {
        const Point a = anchors[rng.below(static_cast<int>(anchors.size()))];
        switch (rng.below(narrow ? 2 : 5)) {
        case 0: {  // bar across
            const float y = box.y(pick({0.0f, 0.3f, 0.5f, 0.7f, 1.0f}));
            pen.line(box.l, y, box.r, y);
            break;
        }
        case 1: {  // hook off an anchor
            const float dx = (a.x < box.x(0.5f) ? 1 : -1) * box.w() * rng.range(0.4f, 0.9f);
            const float dy = box.h() * pick({-0.3f, -0.15f, 0.15f, 0.3f});
            pen.line(a.x, a.y, std::clamp(a.x + dx, box.l, box.r), std::clamp(a.y + dy, box.t, box.b));
            break;
        }
        case 2: {  // slash through the middle
            const bool up = rng.below(2);
            pen.line(box.l, box.y(up ? 0.8f : 0.2f), box.r, box.y(up ? 0.35f : 0.65f));
            break;
        }
        case 3: {  // small crescent on an anchor
            const float rr = box.w() * 0.3f;
            pen.arc(std::clamp(a.x, box.l + rr, box.r - rr), std::clamp(a.y, box.t + rr, box.b - rr), rr,
                    pick({0.0f, 90.0f, 180.0f, 270.0f}), 180);
            break;
        }
        default: {  // horns
            const float y = box.y(pick({0.0f, 0.15f}));
            pen.line(box.x(0.5f), box.y(0.4f), box.l, y);
            pen.line(box.x(0.5f), box.y(0.4f), box.r, y);
            break;
        }
        }
    }

    // A mark.
    const Point a = anchors[rng.below(static_cast<int>(anchors.size()))];
    switch (rng.below(4)) {
    case 0:  // eye
        if (!narrow) {
            const float rr = 2.2f;
            pen.arc(std::clamp(box.x(rng.range(0.2f, 0.8f)), box.l + rr, box.r - rr),
                    box.y(pick({0.15f, 0.5f, 0.85f})), rr, 0, 360);
        } else {
            pen.dot(box.x(0.5f), box.y(pick({-0.05f, 1.05f})), 1.4f);
        }
        break;
    case 1:  // dot beside
        pen.dot(box.x(pick({0.0f, 1.0f})), box.y(pick({0.2f, 0.8f})), 1.3f);
        break;
    case 2:  // thorn on an anchor
        pen.thorn(a.x, a.y, a.x < box.x(0.5f) ? -1.0f : 1.0f, a.y < box.y(0.5f) ? -1.0f : 1.0f, 3.2f);
        break;
    default:  // tick
        pen.line(a.x, a.y, a.x + (a.x < box.x(0.5f) ? 2.0f : -2.0f), a.y + (a.y < box.y(0.5f) ? 2.5f : -2.5f));
        break;
    }
}

}  // namespace

std::vector<Image> sigil_cells(const std::vector<int>& widths, int h, int top, int bottom)
{
    std::vector<Image> cells;
    std::set<std::string> seen;
    for (size_t i = 0; i < widths.size(); ++i) {
        const int w = std::max(1, widths[i]);
        if (i == 0) {  // the space
            cells.push_back(GenImageColor(w, h, BLANK));
            continue;
        }
        // The ink keeps one blank column on the right, like the letters.
        const Box box{1.1f, std::max(1.6f, w - 2.1f), top + 1.1f, bottom - 1.1f};
        for (uint64_t attempt = 0;; ++attempt) {
            Mask big(w * BIG, h * BIG);
            draw_sigil(big, box, 0x5161u * 1000003u + i * 7919u + attempt * 104729u);
            erase_rect(big, static_cast<float>((w - 1) * BIG), 0, static_cast<float>(w * BIG), static_cast<float>(h * BIG));
            const Mask cell = reduce_to_cell(big, 0, 0, w, h);
            std::string key = std::to_string(w) + ":";
            for (float v : cell.v) key += v >= 0.5f ? '#' : '.';
            if (key.find('#') == std::string::npos || (seen.count(key) && attempt < 64)) continue;
            seen.insert(key);
            cells.push_back(ink_smooth(cell, 2.0f));
            break;
        }
    }
    return cells;
}
