// Music, dialog, sound effects and the loose boot sound and effect forms: the
// producers the entry table calls. The work itself lives in gen_audio_*.cpp.
// All audio entries are made on one thread (the speech engine is not re-entrant).
#include "gen_audio.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

double g_audio_seconds = 0.0;

// Times one producer; the generator prints the sum once all audio is made.
// With TELEMURK_AUDIO_TIMES set, each producer's own time is printed too.
// The figure is the audio thread's own processor time, so a busy machine does
// not inflate it.
double thread_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct AudioTimer {
    const char* what;
    double t0 = thread_seconds();
    explicit AudioTimer(const char* name) : what(name) {}
    ~AudioTimer()
    {
        const double s = thread_seconds() - t0;
        audio_time_add(s);
        if (std::getenv("TELEMURK_AUDIO_TIMES")) fprintf(stderr, "assetgen: %-24s %6.2f s\n", what, s);
    }
};

bool write_bytes(const std::filesystem::path& path, const Blob& b)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

}  // namespace

void audio_time_add(double seconds) { g_audio_seconds += seconds; }
double audio_time_total() { return g_audio_seconds; }

Blob finish_music(const std::string& name, const Stereo& s, bool loop)
{
    keep_wav(name, interleave(s), 2);
    return mp3_bytes(interleave(s), 2, SR, 192, loop);
}

Blob finish_mp3_mono(const std::string& name, const Mono& m)
{
    keep_wav(name, m, 1);
    return mp3_bytes(m, 1, SR, 128);
}

Blob finish_wav(const std::string& name, const Mono& m)
{
    keep_wav(name, m, 1);
    return wav_bytes(m, 1, SR);
}

Blob gen_test_tone()
{
    AudioTimer timer("test_tone.mp3");
    return finish_music("test_tone.mp3", compose_test_tone(), true);
}

Blob gen_music(const char* name)
{
    const MusicSpec* track = music_spec(name);
    if (!track) return {};
    AudioTimer timer(track->name);
    return finish_music(track->name, compose_music(*track), track->loop);
}

Blob gen_dialog(const char* name)
{
    const DialogSpec* line = dialog_spec(name);
    if (!line) return {};
    AudioTimer timer(line->name);
    return finish_mp3_mono(line->name, speak_dialog(*line));
}

Blob gen_sound_effect(const char* name)
{
    AudioTimer timer(name);
    const Mono m = make_effect(name);
    if (m.empty()) return {};
    const std::string n = name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".wav") == 0) return finish_wav(name, m);
    return finish_mp3_mono(name, m);
}

void gen_loose_audio(const std::string& data_dir)
{
    AudioTimer* timer = new AudioTimer("sfx/8.wav and forms");
    const std::filesystem::path sfx = std::filesystem::path(data_dir) / "sfx";
    std::filesystem::create_directories(sfx);
    const Mono boot = make_boot_sound();
    keep_wav("sfx_8.wav", boot, 1);
    if (!write_bytes(sfx / "8.wav", wav_bytes(boot, 1, SR)))
        fprintf(stderr, "assetgen: cannot write %s\n", (sfx / "8.wav").string().c_str());
    const int forms = write_forms(data_dir);
    delete timer;
    printf("assetgen: audio generated in %.2f s of processor time on one thread (%d effect forms)\n", audio_time_total(), forms);
}
