// Shared helpers of the drawing and audio tests. The gfx_tests binary opens one
// 1280x720 window and the audio device once, before any test runs, and works
// in the runtime folder (the archive, sfx/ and shaders/ are there).
#pragma once
#include <gtest/gtest.h>

#include "PROJECT.h"

// The window's current back buffer as an image (the caller unloads it).
Image gfx_read_screen();
// Pixel of an image, with bounds checked.
Color gfx_pixel(const Image& image, int x, int y);
