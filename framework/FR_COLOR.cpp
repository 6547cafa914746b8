/*
 * Mixes colours and converts between RGB and the hue-based colour models. The functions keep no
 * state, but their scales differ: the conversions from RGB take and return values on scales of
 * about 0 to 255, FR_hsv_to_rgb wants hue and saturation as fractions, and the two HSL variants
 * take 0 to 255 and return fractions. Check the scale before feeding one result into another. Both
 * HSL variants share one core and differ in argument order and grey threshold.
 */
#include <algorithm>
#include <cmath>

#include "FRAMEWORK.h"

Color FR_makeacol(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    return Color{r, g, b, a};
}

Color FR_grab_gradient(Color c1, Color c2, float banding, float zero_to_one)
{
    // Position 1 is pulled back so it falls into the last band: with banding 4 it gives step 3,
    // not a fifth band. The result therefore stops just short of c2.
    if (zero_to_one >= 1.0f) zero_to_one = 0.99f;
    if (zero_to_one < 0.0f) zero_to_one = 0.0f;
    const float d[3] = {static_cast<float>(c2.r) - c1.r, static_cast<float>(c2.g) - c1.g,
                        static_cast<float>(c2.b) - c1.b};
    const float base[3] = {static_cast<float>(c1.r), static_cast<float>(c1.g), static_cast<float>(c1.b)};
    unsigned char out[3];
    for (int i = 0; i < 3; ++i) {
        float v;
        // Banding of 1 or less gives a smooth gradient. Above that the position snaps down to a
        // band: with 4 bands, 0.5 gives step 2, halfway between the colours.
        if (banding <= 1.0f) {
            v = base[i] + d[i] * zero_to_one;
        } else {
            // The 0.01 pushes a position a hair below a band edge into the next band.
            const float step = std::floor(zero_to_one * banding + 0.01f);
            v = base[i] + (d[i] / banding) * step;
        }
        out[i] = static_cast<unsigned char>(static_cast<int>(v));
    }
    return Color{out[0], out[1], out[2], 255};
}

float FR_fold_gradient(float zero_to_one)
{
    // Rises to 1 in the middle and falls back, so 0.25 and 0.75 both give 0.5 and a gradient runs
    // there and back.
    return zero_to_one < 0.5f ? 2.0f * zero_to_one : 2.0f * (1.0f - zero_to_one);
}

Color FR_blend_colors(Color color_a, Color color_b, float strength)
{
    // Strength is the share of color_b: 100 and 200 at 0.25 give 125. Values outside 0 to 1
    // overshoot, and the clamp keeps them from wrapping in the byte. The input alphas are dropped
    // and the result is opaque.
    auto mix = [strength](unsigned char a, unsigned char b) {
        const float v = b * strength + a * (1.0f - strength);
        return static_cast<unsigned char>(static_cast<int>(std::clamp(v, 0.0f, 255.0f)));
    };
    return Color{mix(color_a.r, color_b.r), mix(color_a.g, color_b.g), mix(color_a.b, color_b.b), 255};
}

void FR_rgb_to_hsv(double r, double g, double b, double* h, double* s, double* v)
{
    r /= 255.0;
    g /= 255.0;
    b /= 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    *v = max * 255.0;
    // Greys, black included, have no hue; leaving here avoids dividing by a zero delta or maximum.
    if (delta == 0.0) {
        *h = 0.0;
        *s = 0.0;
        return;
    }
    *s = delta / max * 255.0;
    const double dr = (max - r) * 60.0 / delta + 180.0;
    const double dg = (max - g) * 60.0 / delta + 180.0;
    const double db = (max - b) * 60.0 / delta + 180.0;
    double hue;
    if (r == max)
        hue = db - dg;
    else if (g == max)
        hue = 120.0 + dr - db;
    else
        hue = 240.0 + dg - dr;
    // The hue is in degrees up to here; dividing by 1.40625 turns 360 degrees into 256 steps, so
    // pure green at 120 becomes about 85.3.
    if (hue < 0.0) hue += 360.0;
    if (hue >= 360.0) hue -= 360.0;
    *h = hue / 1.40625;
}

// Takes h from 0 up to but not including 1 and s from 0 to 1, and returns the channels in the unit
// of v. Results of FR_rgb_to_hsv need h divided by 256 and s by 255 first.
void FR_hsv_to_rgb(double h, double s, double v, double* r, double* g, double* b)
{
    if (s == 0.0) {
        *r = *g = *b = v;
        return;
    }
    const double h6 = h * 6.0;
    const int i = static_cast<int>(std::floor(h6));
    const double f = h6 - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (i) {
    case 0: *r = v; *g = t; *b = p; break;
    case 1: *r = q; *g = v; *b = p; break;
    case 2: *r = p; *g = v; *b = t; break;
    case 3: *r = p; *g = q; *b = v; break;
    case 4: *r = t; *g = p; *b = v; break;
    default: *r = v; *g = p; *b = q; break;
    }
}

void FR_rgb_to_hsl(double r, double g, double b, double* h, double* s, double* l)
{
    r /= 255.0;
    g /= 255.0;
    b /= 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double light = (max + min) / 2.0;
    *l = light * 255.0;
    if (max == min) {
        *h = 0.0;
        *s = 0.0;
        return;
    }
    const double span = max - min;
    const double sat = light < 0.5 ? span / (max + min) : span / (2.0 - max - min);
    double hue = 0.0;
    // Later tests win where two channels share the maximum.
    if (r == max) hue = (g - b) / span;
    if (g == max) hue = 2.0 + (b - r) / span;
    if (b == max) hue = 4.0 + (r - g) / span;
    // The hue counts sixths of the circle, and 42.5 is 255 / 6: pure blue at 4 becomes 170. Hues
    // just below red come out negative and wrap up by 255.
    hue *= 42.5;
    if (hue < 0.0) hue += 255.0;
    *h = hue;
    *s = sat * 255.0;
}

// One channel of the hue circle: it rises over the first sixth, stays at temp2 until one half,
// falls until two thirds and then rests at temp1. A single wrap is enough, as t is at most a third
// outside 0 to 1.
static double hue_channel(double temp1, double temp2, double t)
{
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (6.0 * t < 1.0) return temp1 + (temp2 - temp1) * 6.0 * t;
    if (2.0 * t < 1.0) return temp2;
    if (3.0 * t < 2.0) return temp1 + (temp2 - temp1) * (2.0 / 3.0 - t) * 6.0;
    return temp1;
}

static void hsl_core(double h, double l, double s, double grey_below, double* r, double* g, double* b)
{
    h /= 255.0;
    l /= 255.0;
    s /= 255.0;
    // The threshold is compared after scaling, so 0.001 means about 0.255 on the 0 to 255 scale.
    if (s <= grey_below) {
        *r = *g = *b = l;
        return;
    }
    // temp2 is the highest channel value and temp1 the lowest, placed evenly around l: l 0.5 with
    // full saturation gives 1 and 0.
    const double temp2 = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double temp1 = 2.0 * l - temp2;
    *r = hue_channel(temp1, temp2, h + 1.0 / 3.0);
    *g = hue_channel(temp1, temp2, h);
    *b = hue_channel(temp1, temp2, h - 1.0 / 3.0);
}

void FR_hls_to_rgb(double h, double l, double s, double* r, double* g, double* b)
{
    hsl_core(h, l, s, 0.001, r, g, b);
}

void FR_hsl_to_rgb(double h, double s, double l, double* r, double* g, double* b)
{
    // Saturation and lightness swap places here, because the core takes lightness first.
    hsl_core(h, l, s, 0.0, r, g, b);
}

Color makeahls(int h, int l, int s, int a)
{
    double r, g, b;
    FR_hls_to_rgb(h, l, s, &r, &g, &b);
    // The core returns fractions, so they are scaled back to bytes and cut, not rounded. Alpha is
    // passed on unscaled.
    return Color{static_cast<unsigned char>(static_cast<int>(r * 255.0)),
                 static_cast<unsigned char>(static_cast<int>(g * 255.0)),
                 static_cast<unsigned char>(static_cast<int>(b * 255.0)), static_cast<unsigned char>(a)};
}
