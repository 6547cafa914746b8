/*
 * Plays sound effects by slot number and checks WAV data before it is used. Each call goes one of
 * two ways: to the FR_mixer functions when FR_mixer.in_use is set, else to raylib with the sounds
 * in `sample`. FR_sound_from_wave makes the same choice when a sound is loaded, so the flag must
 * not change between loading and playing. FR_check_wav_header stands apart from both and only
 * looks at bytes in memory.
 */
#include <cstring>

#include "FRAMEWORK.h"

Sound sample[FR_MAX_SAMPLES];

// Any negative frequency asks for a varied pitch, 0.8 plus a random part, so repeated effects do
// not sound identical. Zero and above pass through unchanged.
float FR_sfx_pitch(float frequency)
{
    return frequency < 0.0f ? 0.8f + FR_quick_rand_f(0.4f) : frequency;
}

void FR_play_sfx(int slot, float frequency)
{
    // As unsigned, a negative slot becomes a huge number (-1 is 4294967295), so one comparison
    // refuses both ends before `sample` is indexed.
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(FR_MAX_SAMPLES)) {
        log("[ TRAP ] : %s called to play SFX from invalid slot. Slot = %d", "FR_play_sfx", slot);
        return;
    }
    if (FR_mixer.in_use) {
        FR_mixer_play_sound(slot, FR_sfx_pitch(frequency));
        return;
    }
    // raylib ignores both calls on a slot that holds no sound.
    SetSoundPitch(sample[slot], FR_sfx_pitch(frequency));
    PlaySound(sample[slot]);
}

void FR_set_sfx_volume(int slot, float volume)
{
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(FR_MAX_SAMPLES)) {
        log("[ TRAP ] : %s called with an invalid slot. Slot = %d", "FR_set_sfx_volume", slot);
        return;
    }
    if (FR_mixer.in_use) FR_mixer_set_sound_volume(slot, volume);
    else SetSoundVolume(sample[slot], volume);
}

Sound FR_sound_from_wave(int slot, const Wave& wave)
{
    if (!FR_mixer.in_use) return LoadSoundFromWave(wave);
    // The mixer keeps the sound under its slot, so the caller gets an empty Sound. Without the
    // mixer, slot is not used.
    FR_mixer_set_sound(slot, FR_pcm_from_wave(wave));
    return Sound{};
}

namespace {
// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 44 AC 00 00
// gives 44100.
uint32_t le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint32_t le16(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
}  // namespace

// Walks the chunks up to the first data chunk and returns nullptr when all is well, else the
// reason. Some reasons are in a static buffer that the next call may overwrite, so use or copy the
// text at once.
const char* FR_check_wav_header(const unsigned char* bytes, size_t size)
{
    static char why[96];
    if (!bytes || size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return "not a RIFF/WAVE file";
    if (size > FR_WAV_MAX_BYTES) return "larger than a sound effect should be";

    bool have_fmt = false;
    uint32_t format = 0, channels = 0, rate = 0, block = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const unsigned char* chunk = bytes + at;
        const uint64_t length = le32(chunk + 4);
        const size_t body = at + 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared length and the bytes really present must cover the 16 bytes read
            // below.
            if (length < 16 || body + 16 > size) return "the fmt chunk is cut short";
            format = le16(bytes + body);
            channels = le16(bytes + body + 2);
            rate = le32(bytes + body + 4);
            block = le16(bytes + body + 12);
            bits = le16(bytes + body + 14);
            have_fmt = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!have_fmt) return "the data chunk comes before the fmt chunk";
            const bool pcm = format == 1 || format == 0xFFFE;
            const bool ok_bits = pcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                     : (format == 3 && bits == 32);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                snprintf(why, sizeof why, "format %u is not PCM or float", static_cast<unsigned>(format));
                return why;
            }
            if (!ok_bits) {
                snprintf(why, sizeof why, "%u bits per sample", static_cast<unsigned>(bits));
                return why;
            }
            if (channels < 1 || channels > 2) {
                snprintf(why, sizeof why, "%u channels", static_cast<unsigned>(channels));
                return why;
            }
            if (rate < static_cast<uint32_t>(FR_WAV_MIN_RATE) || rate > static_cast<uint32_t>(FR_WAV_MAX_RATE)) {
                snprintf(why, sizeof why, "sample rate %u Hz (allowed %d to %d)", static_cast<unsigned>(rate),
                         FR_WAV_MIN_RATE, FR_WAV_MAX_RATE);
                return why;
            }
            // Stereo at 16 bits needs a block of 4. Passing this also means block is not zero,
            // which the division below depends on.
            if (block != channels * bits / 8) return "the block size does not match channels and bits";
            // length is 64 bits wide, so a huge declared length cannot wrap the sum round to a
            // small value.
            if (body + length > size) return "the data chunk runs past the end of the file";
            // 176400 bytes in blocks of 4 at 44100 Hz make 1 second.
            const double seconds = static_cast<double>(length) / block / rate;
            if (seconds > FR_WAV_MAX_SECONDS) {
                snprintf(why, sizeof why, "%.0f seconds long (at most %.0f)", seconds, FR_WAV_MAX_SECONDS);
                return why;
            }
            // Refuses an empty data chunk and also one too short for a single block.
            if (length < block) return "no samples";
            return nullptr;
        }
        at = body + length + (length & 1);  // chunks are padded to an even length
    }
    return have_fmt ? "no data chunk" : "no fmt chunk";
}
