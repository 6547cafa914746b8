// Shared helpers of the drawing and audio tests. The gfx_tests binary opens one
// 1280x720 window and the audio device once, before any test runs, and works
// in the runtime folder (the archive, sfx/ and shaders/ are there).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "PROJECT.h"

// The window's current back buffer as an image (the caller unloads it).
Image gfx_read_screen();
// Pixel of an image, with bounds checked.
Color gfx_pixel(const Image& image, int x, int y);
// The shaders and render targets the frame composition draws through, made
// once for the whole test binary.
void gfx_load_picture_passes();
// One frame composed as the show composes it and read back (the caller
// unloads it). With TELEMURK_SHOTS=DIR set it is also saved as DIR/NAME.png.
Image gfx_compose_frame(const std::string& name);
// Whatever `draw` draws into `rt` over `ground`, read back upright (the
// caller unloads it).
template <typename Draw>
Image gfx_draw_upright(RenderTexture2D rt, Color ground, Draw&& draw)
{
    BeginTextureMode(rt);
    ClearBackground(ground);
    draw();
    EndTextureMode();
    Image img = LoadImageFromTexture(rt.texture);
    ImageFlipVertical(&img);
    return img;
}
// Pixels of an image inside r that match pred.
template <typename Pred>
int gfx_count(const Image& img, Rectangle r, Pred pred)
{
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) n += pred(gfx_pixel(img, x, y));
    return n;
}

// An archive entry decoded as the show decodes it: a picture, a texture, or a
// bitmap-font sheet; empty when the entry cannot be read.
Image gfx_entry_image(int entry);
Texture2D gfx_entry_texture(int entry);
Font gfx_entry_font(int entry);

// The quiet state every picture test starts from: an empty stage without
// passes, rolls, shake, fades or overlays.
void gfx_quiet_picture();
