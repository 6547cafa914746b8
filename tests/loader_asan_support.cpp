// What the load-queue tests need when they are built alone with the
// sanitizers: a hidden window and the audio device, and the music and sample
// slots the loader shares with the rest of the framework (the sample slots
// come with the effects unit, built in beside the loader).
#include "gfx_support.h"

music_struct muzak[FR_MAX_MUSIC];

namespace {
class LoaderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetTraceLogLevel(LOG_WARNING);
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(320, 200, "TELEMURK loader tests");
        InitAudioDevice();
    }
    void TearDown() override
    {
        if (IsAudioDeviceReady()) CloseAudioDevice();
        CloseWindow();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new LoaderEnvironment);
}  // namespace
