// The test window itself: what the drawing tests read back is what was drawn.
#include "gfx_support.h"

TEST(Window, ReadsBackWhatWasDrawn)
{
    ASSERT_TRUE(IsWindowReady());
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(100, 200, 50, 40, Color{255, 0, 0, 255});
    Image shot = gfx_read_screen();
    EndDrawing();
    EXPECT_EQ(shot.width, 1280);
    const Color inside = gfx_pixel(shot, 120, 220);
    const Color outside = gfx_pixel(shot, 90, 220);
    UnloadImage(shot);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(outside.r, 0);
}
