// The asset generator: draws, composes and voices every archive entry, packs
// "stacker.sll" and writes the offset table the program is compiled with.
// Everything here is deterministic: same source, same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raylib.h"

using Blob = std::vector<unsigned char>;

// A small deterministic generator (SplitMix64) for procedural art and music.
struct GenRand {
    uint64_t state;
    explicit GenRand(uint64_t seed) : state(seed) {}
    uint64_t next();
    double unit();                      // [0, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // 0..n-1
};

// --- encoders -------------------------------------------------------------
Blob png_bytes(const Image& image);  // RGBA PNG; the image is not unloaded
// Interleaved float samples in -1..1 (clipped), 16-bit PCM RIFF WAV.
Blob wav_bytes(const std::vector<float>& samples, int channels, int rate);
// Interleaved float samples in -1..1, MP3 through LAME (44.1 kHz expected),
// with LAME's info tag so decoders play exactly these samples. A looping sound
// is encoded with its wrap-around so its seam is coded as if it went on.
Blob mp3_bytes(const std::vector<float>& samples, int channels, int rate, int kbps = 160, bool loop = false);

// --- bitmap-font sheets ------------------------------------------------------
// Packs glyph images (all the same height, first one the space character) into
// a sheet raylib's LoadFontFromImage reads: a magenta (255,0,255) top row and
// left column, 1-texel magenta separators, transparent cells with the ink.
// Rows wrap at max_width. Every cell is at least one texel wide and as high as
// the first glyph; at most 256 glyphs are kept (raylib reads no more).
Image build_font_sheet(const std::vector<Image>& glyphs, int max_width);

// --- placeholders for entries not yet drawn or composed -------------------------
Blob placeholder_png(int w, int h, uint32_t seed);
Blob placeholder_font(int cell_w, int cell_h);  // glyphs 32..126 as boxes
Blob placeholder_tone_mp3(double seconds, double hz);
Blob placeholder_tone_wav(double seconds, double hz);

// --- producers, one per archive entry, by file (gen_*.cpp) ------------------------
// Fonts and letter images (gen_fonts.cpp).
Blob gen_3x_square();
Blob gen_5x_square();
Blob gen_5x_tv();
Blob gen_7x_buck();
Blob gen_16x_45_angle();
Blob gen_16x_bobble();
Blob gen_c_font();
Blob gen_c_font2();
Blob gen_f_5x7_lcd();
Blob gen_f_scrolly();
Blob gen_f_tv_01();
Blob gen_f_tv_02();
Blob gen_i_scrolly_font();

// Sprite sheets and small white art (gen_sprites.cpp).
Blob gen_t_16x();
Blob gen_t_32x();
Blob gen_t_48x();
Blob gen_t_64x();
Blob gen_t_border();
Blob gen_t_hand();
Blob gen_t_knob();
Blob gen_t_knob_plate();
Blob gen_t_leaves();
Blob gen_t_segment();
Blob gen_t_smoke();
Blob gen_t_star();
Blob gen_t_sucker();
Blob gen_t_trees();
Blob gen_t_dagon();
Blob gen_t_vbar();

// Scene pictures (gen_pictures.cpp).
Blob gen_i_water();
Blob gen_t_answers();
Blob gen_t_box_tex();
Blob gen_t_brush();
Blob gen_t_bubble();
Blob gen_t_clouds();
Blob gen_t_desert();
Blob gen_t_faces();
Blob gen_t_geo_podium();
Blob gen_t_geo_stage();
Blob gen_t_geo_title();
Blob gen_t_grass();
Blob gen_t_load_narrow();
Blob gen_t_load_wide();
Blob gen_t_logo_01();
Blob gen_t_meow();
Blob gen_t_mofo();
Blob gen_t_zorb_01();
Blob gen_t_glim();
Blob gen_t_glim_band();
Blob gen_t_glim_retro();
Blob gen_t_platform_l();
Blob gen_t_platform_s();
Blob gen_t_pop();
Blob gen_t_pythagoras();
Blob gen_t_ray();
Blob gen_t_vexpo();
Blob gen_t_vexpo_logo();
Blob gen_t_vx1_logo();
Blob gen_t_scroll_logo();
Blob gen_t_shoreline();
Blob gen_t_smash_clouds2();
Blob gen_t_soap();
Blob gen_t_summon();
Blob gen_t_tentacle();
Blob gen_t_up();
Blob gen_t_upinthis();

// Sound (gen_audio.cpp). Effects, voice lines and music take their entry's
// file name; a name with no producer makes nothing (an empty blob).
Blob gen_test_tone();
Blob gen_sound_effect(const char* name);
Blob gen_dialog(const char* name);
Blob gen_music(const char* name);
// The program's icon for desktop menus, size x size pixels (gen_icon.cpp).
Blob gen_icon(int size);

// Loose files beside the archive: "sfx/8.wav" and the sound-effect forms
// "sfx/NNN.sfs". Writes them under data_dir.
void gen_loose_audio(const std::string& data_dir);
