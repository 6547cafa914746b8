// --video FILE: the run rendered into a video file with its sound. Each
// presented frame is read back from the window and piped, as raw RGBA, to an
// ffmpeg child process; the offline mixer's sound for the same frame goes to it
// on a second pipe, as 16-bit stereo PCM. ffmpeg encodes H.264 and AAC into the
// container the file's extension names.
#pragma once
#include "FRAMEWORK.h"

// The Debian package that provides the encoder.
constexpr const char* FR_VIDEO_PACKAGE = "ffmpeg";

// Where an executable of this name is on the PATH ("" when none is).
std::string FR_find_program(const char* name, const char* path_variable);

// The encoder's command line for a file of the given frame size. The file
// name is one argument of its own, behind "file:", so no part of it is read
// as an option or a protocol.
std::vector<std::string> FR_video_encoder_args(const std::string& file, int width, int height);

// Starts the encoder (ffmpeg found on the PATH) for frames of width x height;
// false with *error when it cannot be started.
bool FR_video_open(const std::string& file, int width, int height, std::string* error);
bool FR_video_recording();
// At the end of each presented frame, before the picture is swapped: mixes the
// frame's sound and, while recording, writes the frame and its sound and
// updates the progress line. Stops recording when the encoder goes away.
void FR_video_end_frame();
// Frames written so far.
long FR_video_frames();
// Closes the pipes and waits for the encoder to finish the file. True when
// the file was written whole (also when there was no video to write).
bool FR_video_finish();
// Ctrl+C during a recording: the run ends after the current frame.
bool FR_video_interrupted();
// The encoder went away during the recording: the run ends too.
bool FR_video_failed();
