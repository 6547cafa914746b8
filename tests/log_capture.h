// A log catcher for tests; needs only the framework.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FRAMEWORK.h"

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
