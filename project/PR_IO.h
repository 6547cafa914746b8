// The asset registry: every picture, font, sound and music track the show uses,
// filled once at start-up from the archive.
#pragma once
#include "PROJECT.h"

// Textures from the archive.
extern Texture2D t_geo_answers, t_brush, t_bubble, t_clouds, t_dagon, t_desert, t_geo_faces, t_geo_podium, t_geo_stage, t_geo_title, t_grass, t_leaves, t_load_narrow, t_load_wide, t_logo_01, t_meow, t_mofo;
extern Texture2D t_glim_band, t_glim, t_pop, t_pythagoras, t_ray, t_vexpo, t_vexpo_logo, t_vx1_logo, t_scroll_logo, t_shoreline, t_soap, t_summon, t_tentacle, t_trees, t_up, t_upinthis, t_geo_vbar;
extern Texture2D t_16x, t_32x, t_48x, t_64x, t_hand, t_platform_l, t_platform_s, t_smash_clouds, t_smoke, t_star, t_box_tex, t_zorb_01, t_segment, t_border, t_sucker;
// Textures generated at start-up.
extern Texture2D t_ocean_floor, t_water;
// Images kept on the CPU side.
extern Image i_intro_font, i_scrolly_font, i_water;
// Bitmap fonts.
extern Font font_1, font_3, font_4, font_5, font_6, font_7, font_8, font_9, font_10, font_11;

// Where the archive and the fighting game's settings live, relative to the
// working directory (tests point these elsewhere). At start-up PR_main puts
// them in the data folder and the user folder (FR_PATHS.h), which leaves them
// as they are when the program runs from its data folder.
extern const char* PR_archive_path;     // "stacker.sll"
extern const char* PR_zorb_config_path; // "zorb.cfg"

// Opens the archive into stacker_handle and queues every entry the run needs,
// in loading order. Returns the last queue index, or -1 when the archive
// cannot be opened (then nothing is queued and stacker_handle stays null).
int PR_unstack_assets();
// Closes the archive once the queue is empty.
void PR_close_archive();
// Music levels and loops, synthesized effects, sound levels: after loading.
void PR_massage_assets();
// The ocean floor (noise, different every run) and the tiled water.
void PR_generate_textures();

// The fighting game's settings file: 32 bytes, eight native 4-byte fields.
void PR_save_zorb_config();
void PR_load_zorb_config();
// The settings from a file's bytes (only the first 32 count) into demo_vars:
// each field the bytes fully hold is taken, a level only when it is a finite
// number; every field is then kept within its range, so any bytes at all
// leave settings the game can use. Returns how many fields the bytes did not
// hold whole, held as no number, or held out of range.
int PR_parse_zorb_config(const unsigned char* bytes, size_t size);
// While a replay plays, the settings file is kept in memory: loads read it
// (present false: there is no file), saves replace it, and the player's file
// on disk is neither read nor written.
void PR_keep_zorb_config_in_memory(bool present, const std::string& bytes);
// Back to the file on disk, with no load seen yet.
void PR_zorb_config_on_disk();
// The 32 bytes of the settings as the run's first load left them (what a
// recording needs to start the same way), or empty when that load found no
// file or no load has happened.
const std::string& PR_zorb_config_first_read();

// The boot sound from a loose WAV file ("sfx/8.wav"), read once and checked
// before decoding; an empty Sound (logged) when it is missing, not a regular
// file or its header is out of bounds. It becomes the sound of sample slot
// `slot` (in a video, the offline mixer's).
Sound PR_load_boot_sound(const char* path, int slot);
