// The log's own format walker and its file.
#include "support.h"

namespace {

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FR_format_log_line(fmt, args);
    va_end(args);
    return s;
}

TEST(Log, FormatWalker)
{
    EXPECT_EQ(format("plain text"), "plain text");
    EXPECT_EQ(format("%d and %D", 42, -7), "42 and -7");
    EXPECT_EQ(format("%f|%F", 1.5, -0.25), "1.500000|-0.250000");
    EXPECT_EQ(format("%s=%S", "a", "b"), "a=b");
    EXPECT_EQ(format("100%%"), "100%");
    // No widths or flags: "%0" is dropped with its percent sign, no argument used.
    EXPECT_EQ(format("%02d", 5), "2d");
    // Unknown conversions consume nothing, so the next one gets the argument.
    EXPECT_EQ(format("a%xb%d", 7), "ab7");
    EXPECT_EQ(format("end%"), "end");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("%f", 1e300).size(), 308u);
}

TEST(Log, AppendsOneFlushedLinePerCall)
{
    LogCapture capture;
    log("[PROJECT] first %d", 1);
    log("second\n");  // a trailing line break in a message makes an empty line
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[PROJECT] first 1");
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], "");
}

TEST(Log, ALogThatCannotBeOpenedIsReportedOnceOnStderr)
{
    // As root a read-only folder does not stop a write; a folder standing
    // where the log should be does.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("telemurk_nolog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "__LOG.txt");
    const std::string path = (dir / "__LOG.txt").string();
    FR_close_log();
    testing::internal::CaptureStderr();
    FR_open_log_at(path.c_str());
    FR_open_log_at(path.c_str());  // a second try says nothing more
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FR_log_handle, nullptr);
    EXPECT_EQ(FR_log_path(), nullptr);
    EXPECT_EQ(err, "telemurk: cannot open the log file \"" + path + "\": Is a directory; running without a log\n");
    log("nobody hears this %d", 1);  // simply returns
    std::filesystem::remove_all(dir);

    // An open log knows its absolute path, for messages that point at it.
    LogCapture capture;
    ASSERT_NE(FR_log_path(), nullptr);
    EXPECT_EQ(FR_log_path()[0], '/');
    log("here");
    std::ifstream in(FR_log_path());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "here");
}

}  // namespace
