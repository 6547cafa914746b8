// Running the real program from a test: in a scratch copy of its runtime
// folder, under a time limit, with its stderr kept and its peak memory measured.
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace prog {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;          // exit status, or -1 when killed or signalled
    bool timed_out = false;
    long max_rss_kb = 0;
    std::string err;          // what the program wrote on stderr
};

inline std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A started run: its process (leading its own process group) and where its
// stderr goes.
struct Run {
    pid_t pid = -1;
    fs::path err_file;
};

// Starts the program in dir with args; stdout is dropped, stderr kept. A
// prefix is a command the program is run through (its first word a full path).
inline Run start_program(const fs::path& dir, const std::vector<std::string>& args,
                         const std::vector<std::string>& prefix = {})
{
    Run run;
    run.err_file = dir.parent_path() / (dir.filename().string() + ".stderr");
    std::vector<std::string> words = prefix;
    words.push_back(TELEMURK_BIN);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    run.pid = fork();
    if (run.pid == 0) {
        setpgid(0, 0);  // its own group, so a hung run is killed whole
        if (chdir(dir.c_str()) != 0) _exit(120);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(run.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(121);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(122);
    }
    return run;
}

// Waits for a started run to end; past the time limit it is killed.
inline Outcome wait_program(const Run& run, int time_limit_seconds)
{
    Outcome o;
    if (run.pid < 0) return o;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(time_limit_seconds);
    int st = 0;
    struct rusage ru = {};
    for (;;) {
        const pid_t r = wait4(run.pid, &st, WNOHANG, &ru);
        if (r == run.pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            o.timed_out = true;
            kill(-run.pid, SIGKILL);
            kill(run.pid, SIGKILL);
            wait4(run.pid, &st, 0, &ru);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    o.status = WIFEXITED(st) && !o.timed_out ? WEXITSTATUS(st) : -1;
    o.max_rss_kb = ru.ru_maxrss;
    o.err = slurp(run.err_file);
    return o;
}

inline Outcome run_program(const fs::path& dir, const std::vector<std::string>& args, int time_limit_seconds = 60,
                           const std::vector<std::string>& prefix = {})
{
    return wait_program(start_program(dir, args, prefix), time_limit_seconds);
}

// A scratch runtime folder: links to the built files, without any log or
// settings left by earlier runs.
class Scratch {
public:
    explicit Scratch(const std::string& name)
    {
        root_ = fs::temp_directory_path() / ("telemurk_prog_" + std::to_string(getpid()));
        dir_ = root_ / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(TELEMURK_DATA_DIR)) {
            const std::string n = e.path().filename().string();
            if (n == "__LOG.txt" || n == "zorb.cfg") continue;
            fs::create_symlink(e.path(), dir_ / n);
        }
    }
    ~Scratch() { fs::remove_all(root_); }
    const fs::path& dir() const { return dir_; }
    // A linked folder made a folder of its own (of links), so one file in it can change.
    void own(const char* folder) const
    {
        const fs::path target = fs::read_symlink(dir_ / folder);
        fs::remove(dir_ / folder);
        fs::create_directory(dir_ / folder);
        for (const auto& e : fs::directory_iterator(target)) fs::create_symlink(e.path(), dir_ / folder / e.path().filename());
    }
    // The file at name replaced by a copy of these bytes.
    void put(const char* name, const std::string& bytes) const
    {
        fs::remove(dir_ / name);
        std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void fifo(const char* name) const
    {
        fs::remove(dir_ / name);
        ASSERT_EQ(mkfifo((dir_ / name).c_str(), 0644), 0) << name;
    }

private:
    fs::path root_, dir_;
};

}  // namespace prog
