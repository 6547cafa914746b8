// Music, dialog, sound effects and the loose boot sound and effect forms.
#include <filesystem>
#include <fstream>

#include "assetgen.h"

Blob gen_test_tone() { return placeholder_tone_mp3(4.0, 1000.0); }

Blob gen_sound_effect(int index)
{
    switch (index) {
    case 68: return placeholder_tone_mp3(1.4, 600.0);  // bubbles
    case 119: case 120: case 121: case 122: case 123: case 124: case 125:
        return placeholder_tone_wav(0.5, 300.0 + index);
    default: return placeholder_tone_mp3(0.5, 400.0 + index);
    }
}

Blob gen_dialog(int index)
{
    return placeholder_tone_mp3(2.0, 200.0 + index);
}

Blob gen_music(int index)
{
    // Lengths each track must at least play for.
    double seconds = 30.0;
    switch (index) {
    case 105: seconds = 28.0; break;
    case 106: seconds = 5.0; break;
    case 107: seconds = 3.0; break;
    case 108: seconds = 34.0; break;
    case 109: seconds = 16.0; break;
    case 110: seconds = 30.0; break;
    case 111: seconds = 25.0; break;
    case 112: seconds = 58.0; break;
    case 113: seconds = 20.0; break;
    case 114: seconds = 56.0; break;
    case 115: seconds = 7.5; break;
    case 116: seconds = 65.0; break;
    case 117: seconds = 91.0; break;
    case 118: seconds = 30.0; break;
    default: break;
    }
    return placeholder_tone_mp3(seconds, 110.0 + index);
}

void gen_loose_audio(const std::string& data_dir)
{
    std::filesystem::create_directories(data_dir + "/sfx");
    const Blob boot = placeholder_tone_wav(0.8, 220.0);
    std::ofstream(data_dir + "/sfx/8.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(boot.data()), static_cast<std::streamsize>(boot.size()));
}
