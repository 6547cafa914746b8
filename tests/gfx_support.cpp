#include "gfx_support.h"

#include "rlgl.h"

namespace {
class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetTraceLogLevel(LOG_WARNING);
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(1280, 720, "TELEMURK tests");
        InitAudioDevice();
        PR_register_hooks();  // as the program does first thing
        FR_clear_variables();
    }
    void TearDown() override
    {
        if (IsAudioDeviceReady()) CloseAudioDevice();
        CloseWindow();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
}  // namespace

Image gfx_read_screen()
{
    rlDrawRenderBatchActive();
    return LoadImageFromScreen();
}

Color gfx_pixel(const Image& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color{0, 0, 0, 0};
    return GetImageColor(image, x, y);
}
