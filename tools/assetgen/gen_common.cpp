#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assetgen.h"

uint64_t GenRand::next()
{
    // The counter moves by an odd constant, so it visits all 2^64 values before repeating and a
    // zero seed works like any other. The shifts and multiplications scramble only z, never the
    // stored state.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double GenRand::unit()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // can be 0 but never 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double GenRand::range(double lo, double hi)
{
    return lo + (hi - lo) * unit();
}

int GenRand::below(int n)
{
    // A non-positive n returns 0 without drawing, so the sequence does not advance.
    return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

Blob png_bytes(const Image& image)
{
    // ImageFormat converts in place, so the work is done on a copy and the caller's pixels keep
    // their format.
    Image copy = ImageCopy(image);
    if (copy.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) ImageFormat(&copy, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    int size = 0;
    unsigned char* data = ExportImageToMemory(copy, ".png", &size);
    UnloadImage(copy);
    Blob out(data, data + size);
    MemFree(data);
    return out;
}

static void put_u32(Blob& b, uint32_t v)
{
    // Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

static void put_u16(Blob& b, uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

Blob wav_bytes(const std::vector<float>& samples, int channels, int rate)
{
    // Counts individual values, not frames: samples is already interleaved, and each value takes
    // two bytes.
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    Blob b;
    b.reserve(44 + data_bytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte tag and length, hence 36 rather than the full
    // 44-byte header.
    put_u32(b, 36 + data_bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(b, 16);
    put_u16(b, 1);  // PCM
    put_u16(b, static_cast<uint16_t>(channels));
    put_u32(b, static_cast<uint32_t>(rate));
    put_u32(b, static_cast<uint32_t>(rate * channels * 2));
    put_u16(b, static_cast<uint16_t>(channels * 2));
    put_u16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put_u32(b, data_bytes);
    for (float s : samples) {
        // Without the clamp a loud sample would wrap: 1.5 scales to 49151, which as 16 bits reads
        // -16385.
        const float c = std::clamp(s, -1.0f, 1.0f);
        put_u16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return b;
}

Image build_font_sheet(const std::vector<Image>& glyphs, int max_width)
{
    const Color key = {255, 0, 255, 255};
    // raylib's reader keeps at most 256 glyphs and writes past its tables on more.
    const size_t count = std::min<size_t>(glyphs.size(), 256);
    if (glyphs.size() > count) fprintf(stderr, "assetgen: a font sheet holds at most 256 glyphs; the rest are dropped\n");
    if (count == 0) return GenImageColor(2, 2, key);
    // The first glyph sets the height of every cell; taller glyphs lose their bottom rows.
    const int h = std::max(1, glyphs[0].height);
    // Lay out rows. A cell is at least one texel wide: two key columns side by
    // side would end the row for the reader and shift every later glyph.
    std::vector<int> gx(count), gy(count), gw(count);
    int x = 1, row = 0, width = 1;
    for (size_t i = 0; i < count; ++i) {
        const int w = std::max(1, glyphs[i].width);
        // The extra 1 reserves the key column after the glyph. With 14-wide glyphs and a limit of
        // 1024, 68 fit and the row ends at 1021. The x > 1 test lets an overwide glyph stand alone
        // and widen the sheet instead of leaving an empty row.
        if (x + w + 1 > max_width && x > 1) {
            x = 1;
            ++row;
        }
        gx[i] = x;
        gy[i] = 1 + row * (h + 1);
        gw[i] = w;
        x += w + 1;
        width = std::max(width, x);
    }
    const int height = 1 + (row + 1) * (h + 1);
    Image sheet = GenImageColor(width, height, key);
    Color* px = static_cast<Color*>(sheet.data);
    for (size_t i = 0; i < count; ++i) {
        // The whole cell is transparent first, so a glyph shorter or narrower
        // than its cell leaves no key colour inside it.
        for (int y = 0; y < h; ++y)
            for (int xx = 0; xx < gw[i]; ++xx) px[(gy[i] + y) * width + gx[i] + xx] = BLANK;
        // An empty glyph still keeps its blank cell, since a glyph's position in the sheet decides
        // its character.
        if (glyphs[i].width < 1 || glyphs[i].height < 1 || !glyphs[i].data) continue;
        Image g = ImageCopy(glyphs[i]);
        ImageFormat(&g, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        const Color* gp = static_cast<const Color*>(g.data);
        for (int y = 0; y < h && y < g.height; ++y)
            for (int xx = 0; xx < g.width; ++xx) {
                Color c = gp[y * g.width + xx];
                // The key colour must never appear inside a cell.
                if (c.r == 255 && c.g == 0 && c.b == 255 && c.a == 255) c.b = 254;
                px[(gy[i] + y) * width + gx[i] + xx] = c;
            }
        UnloadImage(g);
    }
    return sheet;
}

Blob placeholder_png(int w, int h, uint32_t seed)
{
    Image img = GenImageColor(w, h, BLANK);
    GenRand r(seed);
    // Each channel falls in 128 to 255, so the mark is never dark. Braced initialisers run left to
    // right, which fixes which draw feeds which channel.
    const Color c = {static_cast<unsigned char>(128 + r.below(128)), static_cast<unsigned char>(128 + r.below(128)),
                     static_cast<unsigned char>(128 + r.below(128)), 255};
    ImageDrawRectangleLines(&img, Rectangle{0, 0, static_cast<float>(w), static_cast<float>(h)}, 1, c);
    ImageDrawLine(&img, 0, 0, w - 1, h - 1, c);
    ImageDrawLine(&img, w - 1, 0, 0, h - 1, c);
    Blob out = png_bytes(img);
    UnloadImage(img);
    return out;
}

Blob placeholder_font(int cell_w, int cell_h)
{
    std::vector<Image> glyphs;
    // Starts at the space and skips no code, so cell i stands for character 32 + i.
    for (int c = 32; c <= 126; ++c) {
        Image g = GenImageColor(cell_w, cell_h, BLANK);
        if (c != 32) ImageDrawRectangleLines(&g, Rectangle{1, 1, cell_w - 2.0f, cell_h - 2.0f}, 1, WHITE);
        glyphs.push_back(g);
    }
    Image sheet = build_font_sheet(glyphs, 1024);
    for (Image& g : glyphs) UnloadImage(g);
    Blob out = png_bytes(sheet);
    UnloadImage(sheet);
    return out;
}

static std::vector<float> tone(double seconds, double hz, int channels)
{
    const int rate = 44100;
    // Fractions of a frame are dropped; 0.5 seconds gives 22050 frames.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const float v = 0.3f * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) s[i * channels + c] = v;
    }
    return s;
}

Blob placeholder_tone_mp3(double seconds, double hz)
{
    // The channel count and rate must match what tone produced, or pitch and length change.
    return mp3_bytes(tone(seconds, hz, 2), 2, 44100);
}

Blob placeholder_tone_wav(double seconds, double hz)
{
    return wav_bytes(tone(seconds, hz, 1), 1, 44100);
}
