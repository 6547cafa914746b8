// The load queue in the framework alone: it reads only the archive table the
// project registers (here a fixture archive of three entries written by the
// test) and knows nothing of the show's archive.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FRAMEWORK.h"
#include "log_capture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The encoded bytes are copied into a vector, so raylib's export buffer and the image are both
// released before returning.
Bytes png_of(int w, int h, Color c)
{
    Image img = GenImageColor(w, h, c);
    int size = 0;
    unsigned char* data = ExportImageToMemory(img, ".png", &size);
    Bytes out(data, data + size);
    MemFree(data);
    UnloadImage(img);
    return out;
}

// The fixture archive's entries, in packing order.
enum { ENTRY_RED, ENTRY_WORDS, ENTRY_BLUE, FIXTURE_ENTRIES };
const char* const fixture_names[FIXTURE_ENTRIES] = {"red.png", "words.png", "blue.png"};

class RegisteredArchive : public ::testing::Test {
protected:
    // Writes the archive but neither opens nor registers it, so a test can first see the queue
    // with no table.
    void SetUp() override
    {
        const std::string words = "words where a picture should be";
        const std::vector<Bytes> parts = {png_of(3, 2, RED), Bytes(words.begin(), words.end()), png_of(5, 4, BLUE)};
        // Three entries need four offsets: entry i runs from offset i up to offset i + 1, and the
        // last offset is the file's length. The words are 31 bytes, so a 70-byte red picture would
        // give 0, 70, 101 and then the total.
        offsets_.assign(1, 0);
        std::string all;
        for (const Bytes& p : parts) {
            all.append(p.begin(), p.end());
            offsets_.push_back(static_cast<int>(all.size()));
        }
        std::ofstream(path_, std::ios::binary).write(all.data(), static_cast<std::streamsize>(all.size()));
        FR_init_queue();
    }
    void TearDown() override
    {
        // A test that never opened the archive leaves the handle null, which fclose must not be
        // given.
        if (stacker_handle) fclose(stacker_handle);
        stacker_handle = nullptr;
        // The table is global; clearing it lets the next test start from zero entries.
        FR_set_archive(nullptr, nullptr, 0);
        std::filesystem::remove(path_);
    }
    void open_and_register()
    {
        stacker_handle = fopen(path_.c_str(), "rb");
        ASSERT_NE(stacker_handle, nullptr);
        FR_set_archive(offsets_.data(), fixture_names, FIXTURE_ENTRIES);
    }
    static void run_queue()
    {
        // The step limit turns a stalled queue into a failed expectation below instead of a hang.
        for (int step = 0; queue.active && step < 100000; ++step) {
            FR_process_queue();
            if (queue.state == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_FALSE(queue.active);
    }

    // Registered by pointer, so it is not resized between registration and TearDown.
    std::vector<int> offsets_;
    // The process id keeps test processes running side by side from overwriting each other's
    // archive.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("telemurk_fw_stack_" + std::to_string(::getpid()) + ".sll");
};

TEST_F(RegisteredArchive, NothingIsQueuedBeforeATableIsRegistered)
{
    LogCapture capture;
    Image img{};
    EXPECT_EQ(FR_archive_entries, 0);
    EXPECT_EQ(FR_unstack_image(ENTRY_RED, &img), -1);
    EXPECT_FALSE(queue.active);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[ ERROR ] : Slot OOB in call to FR_unstack_image. Slot = 0");
}

TEST_F(RegisteredArchive, EntriesLoadFromTheRegisteredTableAndAreNamedByIt)
{
    open_and_register();
    LogCapture capture;
    Image red{}, words{}, blue{}, beyond{};
    // A successful call returns the queue index, which equals the entry number here because the
    // queue starts empty and is filled in packing order.
    EXPECT_EQ(FR_unstack_image(ENTRY_RED, &red), 0);
    EXPECT_EQ(FR_unstack_image(ENTRY_WORDS, &words), 1);
    EXPECT_EQ(FR_unstack_image(ENTRY_BLUE, &blue), 2);
    EXPECT_EQ(FR_unstack_image(FIXTURE_ENTRIES, &beyond), -1) << "slots are checked against the registered count";

    ::testing::internal::CaptureStdout();
    run_queue();
    fflush(stdout);
    std::istringstream printed(::testing::internal::GetCapturedStdout());
    std::string worker_lines;  // raylib's own lines are printed there too
    for (std::string line; std::getline(printed, line);)
        if (line.rfind("filename = ", 0) == 0) worker_lines += line + "\n";

    EXPECT_EQ(red.width, 3);
    EXPECT_EQ(red.height, 2);
    // raylib's RED has a red component of 230, so this checks decoded pixels and not just the
    // size.
    EXPECT_EQ(GetImageColor(red, 1, 1).r, 230);
    EXPECT_EQ(blue.width, 5);
    EXPECT_EQ(blue.height, 4);
    // The failed entry leaves its image empty and does not stop the blue one queued after it.
    EXPECT_EQ(words.data, nullptr);
    EXPECT_EQ(worker_lines, "filename = red.png, type = 101\n"
                   "filename = words.png, type = 101\n"
                   "filename = blue.png, type = 101\n");
    const auto lines = capture.lines();
    ASSERT_GE(lines.size(), 2u) << capture.text();
    // The refusal comes first because it is logged while queueing, before the queue runs and finds
    // the bad picture.
    EXPECT_EQ(lines[0], "[ ERROR ] : Slot OOB in call to FR_unstack_image. Slot = 3");
    EXPECT_EQ(lines[1], "[ ERROR ] : Archive entry 1 (words.png) not loaded: not a PNG picture");
    UnloadImage(red);
    UnloadImage(blue);
}

}  // namespace
