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
#include "stack_offsets.h"

// Sends the program's log to a fresh file for the length of a test.
class LogCapture {
public:
    LogCapture()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("telemurk_log_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".txt");
        std::filesystem::remove(path_);
        FR_close_log();
        FR_open_log_at(path_.c_str());
    }
    ~LogCapture()
    {
        FR_close_log();
        std::filesystem::remove(path_);
    }
    std::vector<std::string> lines() const
    {
        fflush(FR_log_handle);
        std::ifstream in(path_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string text() const
    {
        std::string all;
        for (const std::string& l : lines()) all += l + "\n";
        return all;
    }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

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

