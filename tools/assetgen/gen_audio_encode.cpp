// MP3 encoding for the generated sound, with LAME's info tag written into the
// first frame so decoders (raylib's among them) cut the encoder delay and the
// padding and play exactly the samples that went in.
#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "assetgen.h"

namespace {

// CRC-16 as LAME's info tag uses it (polynomial 0x8005, reflected, start 0).
uint16_t crc16_lame(const unsigned char* p, size_t n)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// Finds the LAME extension of the info frame and rewrites its delay and padding
// fields (12 bits each), then its CRC. Returns false when the tag is not found.
bool patch_tag(unsigned char* frame, size_t size, int delay, int padding)
{
    size_t xing = 0;
    for (size_t i = 4; i + 4 < size && i < 64; ++i)
        if (!memcmp(frame + i, "Info", 4) || !memcmp(frame + i, "Xing", 4)) {
            xing = i;
            break;
        }
    if (!xing) return false;
    const uint32_t flags = frame[xing + 7];
    size_t p = xing + 8;
    if (flags & 1) p += 4;
    if (flags & 2) p += 4;
    if (flags & 4) p += 100;
    if (flags & 8) p += 4;
    const size_t lame = p;  // "LAME3.100" ...
    if (lame + 36 > size || memcmp(frame + lame, "LAME", 4) != 0) return false;
    if (delay < 0 || delay > 4095 || padding < 0 || padding > 4095) return false;
    unsigned char* dp = frame + lame + 21;
    dp[0] = static_cast<unsigned char>(delay >> 4);
    dp[1] = static_cast<unsigned char>(((delay & 15) << 4) | (padding >> 8));
    dp[2] = static_cast<unsigned char>(padding & 255);
    const uint16_t crc = crc16_lame(frame, lame + 34);
    frame[lame + 34] = static_cast<unsigned char>(crc >> 8);
    frame[lame + 35] = static_cast<unsigned char>(crc & 255);
    return true;
}

}  // namespace

Blob mp3_bytes(const std::vector<float>& samples, int channels, int rate, int kbps, bool loop)
{
    const bool stereo = channels > 1;
    const int frames = static_cast<int>(samples.size() / std::max(1, channels));
    // Around a loop, the encoder sees the loop's end before its start and its
    // start after its end; the tag then asks the decoder to drop both.
    const int ctx = loop ? std::min(2048, frames) : 0;
    const int total = frames + 2 * ctx;
    std::vector<float> left(total), right(total);
    for (int i = 0; i < total; ++i) {
        int j = i - ctx;
        if (j < 0) j += frames;
        if (j >= frames) j -= frames;
        left[i] = std::clamp(samples[static_cast<size_t>(j) * channels], -1.0f, 1.0f);
        right[i] = stereo ? std::clamp(samples[static_cast<size_t>(j) * channels + 1], -1.0f, 1.0f) : left[i];
    }

    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, stereo ? 2 : 1);
    lame_set_mode(gf, stereo ? JOINT_STEREO : MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    lame_init_params(gf);

    Blob out;
    const int chunk = 16384;
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * chunk + 7200));
    for (int pos = 0; pos < total; pos += chunk) {
        const int n = std::min(chunk, total - pos);
        const int bytes = lame_encode_buffer_ieee_float(gf, left.data() + pos, stereo ? right.data() + pos : left.data() + pos, n,
                                                        buffer.data(), static_cast<int>(buffer.size()));
        if (bytes > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int bytes = lame_encode_flush(gf, buffer.data(), static_cast<int>(buffer.size()));
    if (bytes > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);

    // The first frame LAME wrote is a placeholder of the info frame's size.
    std::vector<unsigned char> tag(4096);
    const size_t tag_size = lame_get_lametag_frame(gf, tag.data(), tag.size());
    const int delay = lame_get_encoder_delay(gf);
    const int padding = lame_get_encoder_padding(gf);
    lame_close(gf);
    if (tag_size == 0 || tag_size > out.size()) {
        fprintf(stderr, "assetgen: LAME wrote no info tag\n");
        return out;
    }
    if (!patch_tag(tag.data(), tag_size, delay + ctx, padding + ctx))
        fprintf(stderr, "assetgen: cannot place the loop's delay and padding in the LAME tag (%d, %d)\n", delay + ctx, padding + ctx);
    memcpy(out.data(), tag.data(), tag_size);
    return out;
}
