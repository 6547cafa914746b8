#include <cstdlib>
#include "gfx_support.h"
#include "support.h"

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
    // The audio device is left to the process's exit. Closing it joins the
    // mixer's thread, which under PulseAudio sleeps until the sink next asks
    // for sound, about two seconds after the device opened: most of a
    // drawing test's run. Nothing frees the mixer's memory before exit, so
    // its thread has nothing to trip over if it wakes meanwhile.
    void TearDown() override { CloseWindow(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
}  // namespace

Image gfx_read_screen()
{
    rlDrawRenderBatchActive();
    return LoadImageFromScreen();
}

void gfx_load_picture_passes()
{
    if (target.id != 0) return;
    PR_load_shaders();
    PR_init_shaders();
    PR_load_render_targets();
}

Image gfx_compose_frame(const std::string& name)
{
    PR_compose_frame();
    Image shot = gfx_read_screen();
    EndDrawing();
    const char* dir = getenv("TELEMURK_SHOTS");
    if (dir && *dir) ExportImage(shot, (std::string(dir) + "/" + name + ".png").c_str());
    return shot;
}

Color gfx_pixel(const Image& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color{0, 0, 0, 0};
    return GetImageColor(image, x, y);
}

Image gfx_entry_image(int entry)
{
    const std::vector<unsigned char> bytes = archive_entry(entry);
    if (bytes.empty()) return Image{};
    return LoadImageFromMemory(".png", bytes.data(), static_cast<int>(bytes.size()));
}

Texture2D gfx_entry_texture(int entry)
{
    Image img = gfx_entry_image(entry);
    if (!IsImageValid(img)) return Texture2D{};
    Texture2D t = LoadTextureFromImage(img);
    UnloadImage(img);
    return t;
}

Font gfx_entry_font(int entry)
{
    Image sheet = gfx_entry_image(entry);
    if (!IsImageValid(sheet)) return Font{};
    Font f = LoadFontFromImage(sheet, MAGENTA, 32);
    UnloadImage(sheet);
    return f;
}

void gfx_quiet_picture()
{
    PR_flags.demo_stage = 0;
    PR_flags.use_crt = 0;
    PR_flags.scene_flip = -1;
    PR_flags.v_hold = -1;
    PR_flags.h_hold = -1;
    PR_flags.force_fade = 0.0f;
    PR_flags.force_color = BLANK;
    PR_flags.show_channel = -1;
    PR_flags.show_channel_delay = 0;
    FR_flags.quake_duration = 0;
    FR_flags.quake_magnitude = 0;
    demo_vars.smash_insanity = 0.0f;
    snapshot_timer[1] = timer_struct{};
    timer[13].acc = 0;
    timer[14].acc = 0;
    timer[63].acc = 0;
}
