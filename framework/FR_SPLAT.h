// Sprites laid into a picture on the processor: many small, nearest-sampled,
// axis-aligned sprite quads (and pieces of them) blended in order, the way
// the graphics library would draw them through a tinted, fogged textured
// quad with alpha blending, but spread over worker threads in bands of rows.
// A software rasterizer pays about a microsecond of setup for every quad it
// is sent, and shades every pixel of every quad; here a piece costs only its
// pixels that still show.
#pragma once
#include <cstddef>

#include "FRAMEWORK.h"

// A texture's pixels kept on the processor side, row 0 at the top.
struct FR_splat_image {
    int width = 0, height = 0;
    std::vector<Color> pixels;
};

// One piece of a sprite: the whole sprite's quad (where texture coordinates
// 0..1 lie) and the part of it that is drawn, in pixels of the picture.
struct FR_splat_piece {
    const FR_splat_image* image;
    float quad_left, quad_top, quad_w, quad_h;
    float x0, y0, x1, y1;
    Color tint;
    float fog;  // share of the fog colour mixed into the drawn colour, 0..1
};

// The pieces of one picture, in drawing order (the first is drawn first).
struct FR_splat_list {
    std::vector<FR_splat_piece> pieces;
    Color fog_color{0, 0, 0, 255};
};

// Reads a texture's pixels back into `image` (RGBA); false when it cannot.
bool FR_splat_read_texture(const Texture2D& texture, FR_splat_image* image);

// The picture of the pieces drawn in order over a uniform ground, into the
// w x h picture whose row y starts at pixels + y·stride (a negative stride
// lays a picture stored bottom up), opaque. A pixel whose centre lies inside
// a piece takes the nearest texel of its sprite there, times the tint, mixed
// toward the fog colour, laid with source-alpha blending in 8 bits. The
// pieces are laid from the last back, each pixel keeping how much of what
// lies behind still shows, so that what is already covered is passed over
// 64 pixels at a time and a picture costs about what shows of it; a pixel
// comes out within a level of the same pieces blended from the first. Rows
// are shared among `threads` workers (1 = this thread only); the result does
// not depend on their number. One call at a time: the call keeps its working
// lists between calls.
void FR_splat_compose(const FR_splat_list& list, Color ground, Color* pixels, std::ptrdiff_t stride, int w, int h,
                      int threads);

// The same pieces laid over nothing, for the part [left, left + w) x
// [top, top + h) of the picture they are placed in, whose row top starts at
// pixels and row top + y at pixels + y·stride: each pixel's colour is
// premultiplied by how much the pieces cover it, and its alpha is that
// cover. Drawn over a picture with the premultiplied-alpha blend it gives
// that picture with the pieces laid over it, within a level.
void FR_splat_compose_clear(const FR_splat_list& list, Color* pixels, std::ptrdiff_t stride, int left, int top, int w,
                            int h, int threads);

// Workers the compositor uses on this machine.
int FR_splat_threads();

// Whether a processor with 256-bit integer vectors lays eight pixels at a
// time (on by default; the pictures are the same to the byte either way).
extern bool FR_splat_vectors;
