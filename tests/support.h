// Shared test helpers.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PROJECT.h"
#include "log_capture.h"
#include "stack_offsets.h"

// The runtime folder the build fills: stacker.sll, sfx/ and shaders/.
inline std::filesystem::path test_data_dir()
{
    return TELEMURK_DATA_DIR;
}

// The bytes of one entry of the built archive, by index or packed file name;
// empty when the archive or the entry cannot be read.
inline std::vector<unsigned char> archive_entry(int index)
{
    static const std::vector<unsigned char> archive = [] {
        std::ifstream in(test_data_dir() / "stacker.sll", std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    if (index < 0 || index >= STACK_ENTRIES || static_cast<size_t>(stack_offsets[index + 1]) > archive.size()) return {};
    return std::vector<unsigned char>(archive.begin() + stack_offsets[index], archive.begin() + stack_offsets[index + 1]);
}

inline std::vector<unsigned char> archive_entry(const char* name)
{
    for (int i = 0; i < STACK_ENTRIES; ++i)
        if (!std::strcmp(stack_manifest[i], name)) return archive_entry(i);
    return {};
}

// A music driver that plays nothing: the music logic runs, no stream is
// touched. A test that watches one call puts its own function in that field.
inline FR_music_driver_struct silent_music_driver()
{
    return FR_music_driver_struct{
        [](int) {}, [](int) {}, [](int) {}, [](int, float) {}, [](int) {}, [](int, float) {},
        [](int) { return false; }, [](int) { return 0.0f; }, [](int) { return 1.0f; },
    };
}
