// The voices: the possessed television and the quiz host, spoken by flite
// (its built-in voices, linked) into a buffer and then processed. The
// television is a deep man's voice through a haunted set: a little lower on
// tape, a faint octave-down growl under it, a touch of drive and mains buzz,
// a small speaker's band lifted where the consonants are, and a small room.
// Every effect stays light enough that the consonants come through. The host
// is a bright, lively studio voice.
//
// A line may hold pauses written " | 1.5 | " (seconds), to land its phrases
// near the captions they go with. Each line must end before its stage's next
// dialog cue: when it comes out too long it is spoken faster until it fits.
#include <flite/flite.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

#include "gen_audio.h"

extern "C" {
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
}

namespace {

// Entry, sample slot, stage, cue count, longest length (s), line, voice.
// The longest length keeps each clip clear of the stage's next dialog cue (or
// the stage's end), or within the length the cue table allows, whichever is less.
const DialogSpec k_dialog[] = {
    {"dialog_02_01.mp3", 20, 2, 100, 10.0, "Heh heh heh. Another one. | 0.4 | Go on, then. Put it in.", 0},
    {"dialog_03_01.mp3", 30, 3, 1000, 10.0, "Ahh, sunshine. | 0.3 | Here, let me turn that up for you.", 0},
    {"dialog_04_01.mp3", 40, 4, 1000, 6.3, "Loading. Loading. Still loading. | 0.3 | Oh, come on! Press play on tape already!", 0},
    {"dialog_04_02.mp3", 41, 4, 2300, 4.3, "Ugh. I hated these loading screens.", 0},
    {"dialog_05_01.mp3", 50, 5, 3300, 8.0, "Scrollers? Really? | 0.4 | Hold on. Let me switch on the captions, so you can read my thoughts.", 0},
    {"dialog_06_01.mp3", 60, 6, 500, 16.5,
     "A spiral tunnel. How original. | 2.0 | You people are total lamers. | 3.0 | Wise up. This demo is total shite.", 0},
    {"dialog_06_02.mp3", 61, 6, 4000, 4.8, "I'm getting out of here. Next channel!", 0},
    {"dialog_07_01.mp3", 70, 15, 300, 7.3, "Cats. In a desert. | 0.4 | Get me out of this awful production!", 0},
    {"dialog_07_02.mp3", 71, 15, 1800, 7.8, "Hey, you! Yes, you. | 0.3 | Does this look like a normal TV to you?", 0},
    {"dialog_07_03.mp3", 72, 15, 3400, 5.3, "Normal TVs don't talk back. | 0.3 | Think about it.", 0},
    {"dialog_07_04.mp3", 73, 15, 4500, 7.3, "Oh, really? | 0.3 | You don't believe me? Fine. I'll prove your TV is possessed.", 0},
    {"dialog_07_05.mp3", 74, 7, 1900, 3.3, "Ah, Latin. Much better.", 0},
    {"dialog_07_06.mp3", 75, 7, 2600, 7.8, "Now do you get it? | 0.6 | Wait. What are you doing? Are you trying to exorcise me?", 0},
    {"dialog_07_07.mp3", 76, 7, 4200, 5.8, "Ha! What kind of Latin is that? That's a pizza menu!", 0},
    {"dialog_07_08.mp3", 77, 7, 5400, 5.8, "Pepperoni is not a prayer. | 0.3 | They're not the same!", 0},
    {"dialog_07_09.mp3", 78, 7, 6600, 19.0,
     "Here's the deal. I'm stuck in a Glim demo. | 0.5 | They have been making these since the nineties. "
     "They still think a scroller is cutting edge. Their last demo set fire to the party hall. | 0.4 | "
     "These people grew up eating lead paint chips. | 0.5 | Now get me the hell out of here, or I'm forcing you "
     "to watch boring stuff, for all eternity!", 0},
    {"dialog_07_10.mp3", 79, 7, 10500, 4.8, "Fine. Have it your way. Enjoy the boring stuff.", 0},
    {"dialog_08_01.mp3", 80, 8, 2000, 9.8, "Trees. Lovely, lovely trees. | 0.4 | I did warn you about the boring stuff.", 0},
    {"dialog_10_01.mp3", 101, 10, 800, 16.0,
     "Good evening, and welcome to Geo Party! The quiz where every answer is a shape, and every prize is imaginary! "
     "| 0.3 | Let's meet tonight's contestants!", 1},
    {"dialog_10_02.mp3", 102, 10, 4100, 13.0,
     "Question two, for four thousand points! Complete this sentence. This demo is... | 0.8 | "
     "Oh, come on, everybody knows this one! The answer is: lame!", 1},
    {"dialog_10_03.mp3", 103, 10, 6800, 10.8, "Ooh, I'm so sorry, that is wrong! You lose all your points. | 0.3 | Security!", 1},
    {"dialog_10_04.mp3", 104, 10, 9000, 10.3,
     "Oh dear, oh dear! Twelve thousand points, gone! And our last contestant is sweating bullets. | 0.3 | Stay tuned!", 1},
    // Packed, never loaded: the show gives this line no sound slot and no cue.
    {"dialog_10_05.mp3", -1, 10, -1, 8.0, "Don't touch that dial! Geo Party will be right back, after these messages.", 1},
    {"dialog_11_01.mp3", 111, 11, 900, 2.8, "Peekaboo! | 0.3 | Tentacle!", 0},
    {"dialog_11_02.mp3", 112, 12, 500, 12.0, "Whoa, really? Tentacles? Now we're talking! | 0.4 | Read the facts. Learn something.", 0},
    {"dialog_11_03.mp3", 113, 12, 3000, 9.0, "Wait for it. | 2.0 | The purple ones are friendly? Whaaat? No way!", 0},
    {"dialog_11_04.mp3", 114, 13, 0, 9.3, "And now, the main event. Rise, my old buddy Dagon! | 0.6 | You know I have his autograph?", 0},
    {"dialog_11_05.mp3", 115, 13, 1900, 22.0,
     "You know what? | 3.5 | You're not so bad, for a human. | 2.5 | You like tentacles. And my buddy Dagon. | 3.0 | "
     "But do you like... fighting games?", 0},
    {"dialog_11_06.mp3", 116, 16, 100, 6.8, "Zorblax! My favourite game. | 0.3 | Here, let me set it up for you.", 0},
    {"dialog_14_01.mp3", 141, 14, 2600, 12.0, "Ready to get smacked down? | 0.4 | Come on, hit him! Hit him!", 0},
    {"dialog_14_02.mp3", 142, 14, 8000, 4.8, "Ouch! My grandma dodges better than that!", 0},
    {"dialog_14_03.mp3", 143, 14, 9000, 10.0, "Oh yeah? | 2.0 | Well... your mom!", 0},
    {"dialog_14_04.mp3", 144, 14, 11700, 10.0, "Ha! You suck! | 0.3 | Again! Again!", 0},
};

// --- speech engine ------------------------------------------------------------------------------
// The engine draws its excitation noise from rand(), so the same words come
// out differently after other words, or while another thread draws random
// numbers. Every phrase is therefore spoken by a fresh copy of this program
// ("assetgen --speak"), seeded alike, whose output comes through a pipe. A
// phrase then sounds the same whatever was made before it, and an entry made
// alone equals the one in the archive.
bool write_all(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// How one engine voice is asked to speak.
struct EngineVoice {
    const char* name;  // "rms" or "slt"
    double stretch;    // phone durations: above 1 slower (0: the voice's own)
    double f0_mean;    // Hz (0: the voice's own)
    double f0_range;   // Hz, the standard deviation of the pitch (0: the voice's own)
};

// Runs "assetgen --speak VOICE STRETCH F0_MEAN F0_RANGE TEXT"; returns the
// engine's sample rate (0 on failure) and its samples.
int speak_in_child(const std::string& text, const EngineVoice& v, std::vector<short>* pcm)
{
    int fds[2];
    if (pipe(fds) != 0) return 0;
    char st[32] = "-", fm[32] = "-", fr[32] = "-";
    if (v.stretch > 0) snprintf(st, sizeof st, "%.4f", v.stretch);
    if (v.f0_mean > 0) snprintf(fm, sizeof fm, "%.2f", v.f0_mean);
    if (v.f0_range > 0) snprintf(fr, sizeof fr, "%.2f", v.f0_range);
    const char* argv[] = {"assetgen", "--speak", v.name, st, fm, fr, text.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::vector<char> bytes;
    char chunk[65536];
    for (ssize_t n; spawned == 0 && (n = read(fds[0], chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    close(fds[0]);
    int status = 1;
    if (spawned == 0) waitpid(pid, &status, 0);
    int engine_rate = 0;
    if (status != 0 || bytes.size() < sizeof engine_rate) return 0;
    std::memcpy(&engine_rate, bytes.data(), sizeof engine_rate);
    pcm->resize((bytes.size() - sizeof engine_rate) / sizeof(short));
    std::memcpy(pcm->data(), bytes.data() + sizeof engine_rate, pcm->size() * sizeof(short));
    return engine_rate;
}

}  // namespace

int speak_main(int argc, char** argv)
{
    // argv: assetgen --speak VOICE STRETCH F0_MEAN F0_RANGE TEXT
    if (argc != 7) return 2;
    srand(1);
    flite_init();
    cst_voice* voice = nullptr;
    if (!std::strcmp(argv[2], "rms")) voice = register_cmu_us_rms(nullptr);
    else if (!std::strcmp(argv[2], "slt")) voice = register_cmu_us_slt(nullptr);
    if (!voice) return 1;
    // "-" leaves the voice's own setting.
    const char* features[3] = {"duration_stretch", "int_f0_target_mean", "int_f0_target_stddev"};
    for (int k = 0; k < 3; ++k)
        if (std::strcmp(argv[3 + k], "-")) feat_set_float(voice->features, features[k], static_cast<float>(std::atof(argv[3 + k])));
    cst_wave* w = flite_text_to_wave(argv[6], voice);
    if (!w) return 1;
    const int rate = w->sample_rate;
    const bool ok = write_all(STDOUT_FILENO, &rate, sizeof rate) &&
                    write_all(STDOUT_FILENO, w->samples, static_cast<size_t>(w->num_samples) * sizeof(short));
    delete_wave(w);
    return ok ? 0 : 1;
}

namespace {

struct VoiceSet {
    EngineVoice engine;
    double tape;  // playback speed of the engine's output: below 1 lowers pitch and formants
};

const VoiceSet k_voices[2] = {
    {{"rms", 1.03, 84.0, 18.0}, 0.97},  // the television: deep, unhurried, formants barely lowered
    {{"slt", 1.0, 196.0, 30.0}, 1.0},   // the host: bright and lively, at her own pace
};

// Words the engine says better when spelled as they sound; what is heard is
// the same, the written line stays as it is.
struct Respelling {
    const char* written;
    const char* spoken;
};
const Respelling k_respellings[] = {
    {"Peekaboo", "Peek a boo"},
};

std::string as_spoken(std::string text)
{
    for (const Respelling& r : k_respellings)
        for (size_t at = text.find(r.written); at != std::string::npos; at = text.find(r.written, at + std::strlen(r.spoken)))
            text.replace(at, std::strlen(r.written), r.spoken);
    return text;
}

// One phrase, its durations stretched by `stretch`, at 44.1 kHz.
Mono speak_phrase(const std::string& text, const VoiceSet& v, double stretch)
{
    static bool warned = false;
    std::vector<short> pcm;
    EngineVoice e = v.engine;
    // Spoken faster by as much as the tape slows it, so `stretch` is what is heard.
    e.stretch = stretch * v.tape;
    e.f0_mean /= v.tape;
    e.f0_range /= v.tape;
    const int engine_rate = speak_in_child(text, e, &pcm);
    if (engine_rate <= 0) {
        if (!warned) fprintf(stderr, "assetgen: the speech engine did not start; dialog will be silent\n");
        warned = true;
        return Mono(SR / 2, 0.0f);
    }
    Mono m(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) m[i] = pcm[i] / 32768.0f;
    // Trim the engine's leading and trailing silence.
    size_t a = 0, b = m.size();
    while (a < b && std::fabs(m[a]) < 0.004f) ++a;
    while (b > a && std::fabs(m[b - 1]) < 0.004f) --b;
    Mono t(m.begin() + static_cast<long>(a), m.begin() + static_cast<long>(b));
    return resample(t, engine_rate * v.tape, SR);
}

struct Piece {
    std::string text;  // empty: a pause
    double pause = 0;
};

std::vector<Piece> parse_line(const std::string& line)
{
    std::vector<Piece> out;
    std::stringstream ss(line);
    std::string part;
    bool is_pause = false;
    while (std::getline(ss, part, '|')) {
        size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
        const std::string trimmed = a == std::string::npos ? "" : part.substr(a, b - a + 1);
        if (is_pause) out.push_back({"", std::atof(trimmed.c_str())});
        else if (!trimmed.empty()) out.push_back({trimmed, 0});
        is_pause = !is_pause;
    }
    return out;
}

// Spoken pieces laid end to end, at a rate factor.
Mono speak_pieces(const std::vector<Piece>& pieces, const VoiceSet& v, double rate)
{
    Mono out;
    for (const Piece& p : pieces) {
        if (p.text.empty()) {
            out.insert(out.end(), static_cast<size_t>(p.pause * SR), 0.0f);
            continue;
        }
        const Mono m = speak_phrase(p.text, v, v.engine.stretch / rate);
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

// --- processing -----------------------------------------------------------------------------------------
// Delay-line pitch shifter: two taps sweep through a window, crossfaded.
Mono pitch_shift(const Mono& in, double ratio)
{
    const double W = 1323.0;  // 30 ms window
    Mono out(in.size());
    double ph = 0;
    const double step = (1.0 - ratio) / W;
    for (size_t i = 0; i < in.size(); ++i) {
        double acc = 0;
        for (int k = 0; k < 2; ++k) {
            double p = ph + 0.5 * k;
            p -= std::floor(p);
            const double d = p * W;
            const double pos = static_cast<double>(i) - d;
            if (pos >= 0) {
                const size_t i0 = static_cast<size_t>(pos);
                const double fr = pos - i0;
                const double x = in[i0] + (i0 + 1 < in.size() ? (in[i0 + 1] - in[i0]) * fr : 0.0);
                const double w = std::sin(PI_D * p);
                acc += x * w * w;
            }
        }
        out[i] = static_cast<float>(acc);
        ph += step;
        ph -= std::floor(ph);
    }
    return out;
}

// The television. What smears consonants is kept small: the growl is quiet and
// dark, the buzz is shallow, the drive light, the band wide with a lift at
// 2-4 kHz where the consonants are, and the room short and well under the
// voice.
Mono haunted_set(const Mono& dry, uint32_t seed)
{
    const size_t tail = static_cast<size_t>(0.25 * SR);
    Mono x(dry.size() + tail, 0.0f);
    std::copy(dry.begin(), dry.end(), x.begin());
    Mono down = pitch_shift(x, 0.5);
    Biquad down_lp;
    down_lp.lowpass(600.0, 0.7);
    for (float& v : down) v = static_cast<float>(down_lp.run(v));
    Noise nz(seed);
    Mono y(x.size());
    Biquad hp, box, pres, lp;
    hp.highpass(110.0, 0.7);
    box.peak(1200.0, 1.0, 1.5);
    pres.peak(2900.0, 0.8, 4.0);
    lp.lowpass(8500.0, 0.7);
    double crackle = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // The voice over its octave-down growl, with a shallow mains buzz on it.
        double v = x[i] + 0.16 * down[i];
        v *= 1.0 + 0.04 * std::sin(TAU * 50.0 * t);
        v = std::tanh(v * 1.25) / 1.25 * 1.1;
        v = lp.run(pres.run(box.run(hp.run(v))));
        // The set: a faint mains hum and static crackle under the voice.
        const double hum = 0.001 * (std::sin(TAU * 50 * t) + 0.5 * std::sin(TAU * 150 * t) + 0.3 * std::sin(TAU * 250 * t));
        if (nz.next() > 0.9985f) crackle = 0.012 * nz.next();
        crackle *= 0.99;
        v += hum + crackle + 0.0008 * nz.next();
        y[i] = static_cast<float>(v);
    }
    // A small, dry room; no slap: an echo this close blurs the consonants.
    Reverb room;
    room.init(0.22, 0.6, 0.006, 5000.0);
    for (size_t i = 0; i < y.size(); ++i) {
        float rl, rr;
        room.process(y[i], y[i], rl, rr);
        y[i] = y[i] + 0.08f * rl;
    }
    return y;
}

Mono studio_host(const Mono& dry)
{
    const size_t tail = static_cast<size_t>(0.25 * SR);
    Mono x(dry.size() + tail, 0.0f);
    std::copy(dry.begin(), dry.end(), x.begin());
    // A touch of doubling for shine, then a bright studio band.
    const Mono dbl = pitch_shift(x, 1.012);
    Biquad hp, pres, air;
    hp.highpass(150.0, 0.7);
    pres.peak(2900.0, 0.8, 4.0);
    air.high_shelf(5000.0, 2.0);
    Mono y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        double v = 0.95 * x[i] + 0.07 * dbl[i];
        v = std::tanh(v * 1.2) / 1.2 * 1.1;
        y[i] = static_cast<float>(air.run(pres.run(hp.run(v))));
    }
    Reverb room;
    room.init(0.3, 0.4, 0.01, 8000.0);
    for (size_t i = 0; i < y.size(); ++i) {
        float rl, rr;
        room.process(y[i], y[i], rl, rr);
        y[i] = y[i] + 0.12f * rl;
    }
    return y;
}

// Level: compressed so every word carries over the music, RMS near -12 dBFS
// over the spoken part, peaks held under -1 dBFS.
void level_voice(Mono& m)
{
    Stereo s = mono_to_stereo(m);
    const double r0 = stereo_rms(s);
    if (r0 > 0) scale(s, db_to_gain(-20.0) / r0);
    compress(s, -28.0, 4.0, 0.004, 0.12, false);
    double e = 0;
    size_t n = 0;
    for (float v : s.l)
        if (std::fabs(v) > 0.01f) {
            e += static_cast<double>(v) * v;
            ++n;
        }
    if (n) scale(s, db_to_gain(-12.0) / std::sqrt(e / n));
    limit(s, 0.88, 0.05, false);
    m = s.l;
    fade_edges(m, 0.003, 0.05);
}

}  // namespace

const DialogSpec* dialog_spec(const std::string& name)
{
    for (const DialogSpec& d : k_dialog)
        if (name == d.name) return &d;
    return nullptr;
}

const DialogSpec* dialog_table(int* count)
{
    *count = static_cast<int>(std::size(k_dialog));
    return k_dialog;
}

Mono speak_line(const char* text, int voice, double max_seconds)
{
    const VoiceSet& v = k_voices[voice ? 1 : 0];
    const std::vector<Piece> pieces = parse_line(as_spoken(text));
    const double tail = 0.25;
    double rate = 1.0;
    Mono dry;
    for (int attempt = 0; attempt < 8; ++attempt) {
        dry = speak_pieces(pieces, v, rate);
        const double len = static_cast<double>(dry.size()) / SR + tail;
        if (len <= max_seconds) break;
        rate *= std::min(1.35, len / max_seconds * 1.03);
    }
    Mono out = voice ? studio_host(dry) : haunted_set(dry, static_cast<uint32_t>(std::strlen(text)));
    level_voice(out);
    const size_t cap = static_cast<size_t>(max_seconds * SR);
    if (out.size() > cap) {
        out.resize(cap);
        fade_edges(out, 0.0, 0.08);
    }
    return out;
}

Mono speak_dialog(const DialogSpec& line)
{
    return speak_line(line.line, line.voice, line.max_seconds);
}

int voicecheck_main(int argc, char** argv)
{
    // argv: assetgen --voicecheck DIR
    if (argc != 3) return 2;
    const std::string dir = argv[2];
    FILE* list = fopen((dir + "/lines.tsv").c_str(), "w");
    if (!list) {
        fprintf(stderr, "assetgen: cannot write %s/lines.tsv\n", dir.c_str());
        return 1;
    }
    static const char* characters[2] = {"television", "host"};
    for (const DialogSpec& d : k_dialog) {
        std::string words;
        for (const Piece& p : parse_line(as_spoken(d.line)))
            if (!p.text.empty()) words += (words.empty() ? "" : " ") + p.text;
        const VoiceSet& v = k_voices[d.voice ? 1 : 0];
        std::vector<short> pcm;
        const int rate = speak_in_child(words, EngineVoice{v.engine.name, 0, 0, 0}, &pcm);
        if (rate <= 0) {
            fprintf(stderr, "assetgen: the speech engine did not start\n");
            fclose(list);
            return 1;
        }
        std::vector<float> m(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i) m[i] = pcm[i] / 32768.0f;
        const std::string base = std::string(d.name).substr(0, std::strlen(d.name) - 4);
        const Blob wav = wav_bytes(m, 1, rate);
        FILE* out = fopen((dir + "/" + base + ".plain.wav").c_str(), "wb");
        const bool ok = out && fwrite(wav.data(), 1, wav.size(), out) == wav.size();
        if (out) fclose(out);
        if (!ok) {
            fprintf(stderr, "assetgen: cannot write %s/%s.plain.wav\n", dir.c_str(), base.c_str());
            fclose(list);
            return 1;
        }
        fprintf(list, "%s\t%s\t%s\t%d\t%d\t%s\n", d.name, characters[d.voice ? 1 : 0], v.engine.name, d.stage, d.count,
                words.c_str());
    }
    fclose(list);
    return 0;
}
