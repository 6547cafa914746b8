/*
 * Records the show by streaming pictures and mixed sound to an ffmpeg child process over two
 * pipes. FR_video_open starts the child, FR_video_end_frame queues one frame's sound and picture
 * in the two Outboxes and lets pump write them, and FR_video_finish sends the rest, closes the
 * pipes and waits for the child. Our pipe ends do not block, so one thread can serve both inputs
 * in whichever order ffmpeg reads them. The state is kept in the single object video, so one
 * recording runs at a time.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>

#include "FRAMEWORK.h"
#include "rlgl.h"

extern char** environ;

namespace {
// The encoder reads the picture on its descriptor 3 and the sound on 4.
constexpr int CHILD_VIDEO_FD = 3;
constexpr int CHILD_AUDIO_FD = 4;
constexpr int PIPE_BYTES = 1 << 20;
// Frames of picture that may wait for the encoder before the program waits for
// it: ffmpeg reads its two inputs in its own order (it looks into both before
// it encodes anything), so the sound is always written some frames ahead of
// the picture it goes with.
constexpr size_t FRAMES_AHEAD = 8;

// Bytes waiting for a pipe, written as the encoder takes them.
struct Outbox {
    int fd = -1;
    std::deque<std::vector<unsigned char>> chunks;
    size_t offset = 0;  // into the first chunk
    std::vector<std::vector<unsigned char>> spare;  // written chunks, kept for reuse
};

// encoder is the child to wait for, or -1 when there is none. recording ends at the first write
// failure while encoder stays set, so FR_video_finish still collects the child. failed stays set
// until the next successful open.
struct VideoState {
    pid_t encoder = -1;
    Outbox picture, sound;  // our ends of the pipes
    bool recording = false;
    bool failed = false;
    int width = 0, height = 0;
    long frames = 0;
    // mix and pcm keep their memory between frames to spare an allocation per frame.
    std::vector<float> mix;
    std::vector<int16_t> pcm;
    std::string file;
    std::chrono::steady_clock::time_point started, last_progress;
    long frames_at_last_progress = 0;
    double fps = 0.0;
};
VideoState video;

// The type a signal handler may write. Nothing sets it back to 0, so an interrupt stays visible
// through FR_video_finish and after.
volatile sig_atomic_t interrupted = 0;

void on_interrupt(int)
{
    interrupted = 1;
}

// A chunk of this size to fill, reused from the written ones when it can be.
std::vector<unsigned char>& next_chunk(Outbox& box, size_t size)
{
    // A spare chunk keeps its capacity, so refilling it at the same size allocates nothing. Fill
    // the returned chunk before the next drain, which may write it out and move it to spare.
    if (box.spare.empty()) {
        box.chunks.emplace_back(size);
    } else {
        box.chunks.push_back(std::move(box.spare.back()));
        box.spare.pop_back();
        box.chunks.back().resize(size);
    }
    return box.chunks.back();
}

// Writes what the pipe takes now; false when the encoder has gone away.
bool drain(Outbox& box)
{
    while (!box.chunks.empty()) {
        std::vector<unsigned char>& c = box.chunks.front();
        const ssize_t n = write(box.fd, c.data() + box.offset, c.size() - box.offset);
        // A full pipe is not a failure: the rest of the chunk stays queued and offset remembers
        // where to go on. An error such as EPIPE means that nobody reads the other end any more.
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        box.offset += static_cast<size_t>(n);
        if (box.offset < c.size()) continue;
        // c refers to the front element, so its memory is moved out before pop_front destroys it.
        box.spare.push_back(std::move(c));
        box.chunks.pop_front();
        box.offset = 0;
    }
    return true;
}

// Feeds both pipes until at most `frames_left` frames of picture wait; false
// when the encoder has gone away.
bool pump(size_t frames_left)
{
    for (;;) {
        // Both pipes are served in every round. Feeding just one could hang, with ffmpeg waiting
        // for the other input while we wait for this one to empty.
        if (!drain(video.sound) || !drain(video.picture)) return false;
        // With frames_left above 0, sound may still be queued on return; with 0, both queues must
        // be empty. A partly written picture still counts as waiting.
        if (video.picture.chunks.size() <= frames_left && (frames_left > 0 || video.sound.chunks.empty()))
            return true;
        pollfd fds[2];
        nfds_t count = 0;
        // A pipe with nothing queued is left out, since it would report itself writable at once
        // and turn the wait into a busy loop. At least one is polled, because two empty queues
        // have already returned above.
        for (const Outbox* box : {&video.picture, &video.sound})
            if (!box->chunks.empty()) fds[count++] = pollfd{box->fd, POLLOUT, 0};
        if (poll(fds, count, -1) < 0 && errno != EINTR) return false;
        // For a pipe's write end POLLERR means the read end is closed. After an interrupted poll
        // the entries still hold the 0 they were given, and the loop goes round again.
        for (nfds_t i = 0; i < count; ++i)
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
}

// Drops whatever is still queued, so pump(0) has to come first for a complete file. Closing our
// ends is what tells the encoder that its input is over.
void close_pipes()
{
    for (Outbox* box : {&video.picture, &video.sound}) {
        if (box->fd >= 0) close(box->fd);
        box->fd = -1;
        box->chunks.clear();
        box->spare.clear();
        box->offset = 0;
    }
}

// A pipe whose ends sit above the descriptors the child is given, closed on exec.
bool high_pipe(int fds[2])
{
    int raw[2];
    if (pipe(raw) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        // Takes the lowest free descriptor from 10 up. If the sound pipe's read end were 3,
        // putting the picture on 3 in the child would overwrite it before it was moved to 4.
        fds[i] = fcntl(raw[i], F_DUPFD_CLOEXEC, 10);
        close(raw[i]);
    }
    if (fds[0] < 0 || fds[1] < 0) {
        if (fds[0] >= 0) close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
        return false;
    }
    // The result is not checked because the size affects only speed: a smaller pipe takes the same
    // data in more writes.
    fcntl(fds[1], F_SETPIPE_SZ, PIPE_BYTES);
    // Only our writing end stops blocking; the encoder's reading end still waits for data as
    // usual.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    return true;
}

std::string clock_text(double seconds)
{
    // 3725.5 seconds gives 1 hour, 62 % 60 = 2 minutes and 3725.5 - 3720 = 5.5 seconds, written as
    // 1:02:05.50.
    const long whole = static_cast<long>(seconds);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld:%05.2f", whole / 3600, whole / 60 % 60, seconds - static_cast<double>(whole / 60 * 60));
    return text;
}

void show_progress(bool last)
{
    const auto now = std::chrono::steady_clock::now();
    const double since = std::chrono::duration<double>(now - video.last_progress).count();
    if (!last && since < 1.0) return;
    // The rate covers the time since the last update, not the whole recording, so the time left
    // follows the current speed: 1200 frames to go at 120 fps is 10 seconds.
    if (since > 0.0) video.fps = static_cast<double>(video.frames - video.frames_at_last_progress) / since;
    video.last_progress = now;
    video.frames_at_last_progress = video.frames;
    if (!isatty(STDERR_FILENO)) return;
    std::string left = "?";
    if (FR_options.frame_limit > 0 && video.fps > 0.0) {
        const long remaining = FR_options.frame_limit - video.frames;
        left = clock_text(static_cast<double>(remaining > 0 ? remaining : 0) / video.fps);
    }
    // The carriage return rewrites the same terminal line, and the trailing spaces cover what a
    // longer line left behind.
    fprintf(stderr, "\rvideo: frame %ld  show %s  %.1f fps  left %s   ", video.frames,
            clock_text(static_cast<double>(video.frames) / FR_MIX_FRAME_RATE).c_str(), video.fps, left.c_str());
    if (last) fputc('\n', stderr);
    fflush(stderr);
}

// Only marks the recording as ended; the pipes and the child stay until FR_video_finish. Later
// calls return at once, so the first reason is the one reported.
void stop_recording(const char* why)
{
    if (!video.recording) return;
    video.recording = false;
    video.failed = true;
    log("[ ERROR ] : The video stopped at frame %d: %s", static_cast<int>(video.frames), why);
    fprintf(stderr, "\ntelemurk: the video stopped at frame %ld: %s\n", video.frames, why);
}
}  // namespace

std::string FR_find_program(const char* name, const char* path_variable)
{
    if (!name || !*name || strchr(name, '/')) return "";
    const std::string dirs = path_variable ? path_variable : "";
    size_t at = 0;
    // The <= also visits the empty entry after a trailing colon: "/bin:" is searched as "/bin" and
    // then ".", since an empty entry stands for the current directory.
    while (at <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string dir = end > at ? dirs.substr(at, end - at) : ".";
        const std::string candidate = dir + "/" + name;
        struct stat st = {};
        // The regular-file test is needed because directories usually pass the X_OK check too.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return "";
}

// Builds the argument list that is passed without a shell, so the file name needs no quoting. The
// "file:" prefix stops ffmpeg from taking a name with a colon for a protocol. Format, size and
// rate must match what FR_video_end_frame queues, as raw data carries no header. Width and height
// must be even for yuv420p in libx264.
std::vector<std::string> FR_video_encoder_args(const std::string& file, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string rate = std::to_string(FR_MIX_FRAME_RATE);
    return {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        // the picture: raw RGBA frames, bottom row first as OpenGL reads them
        "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", size, "-framerate", rate,
        "-thread_queue_size", "64", "-probesize", "32", "-analyzeduration", "0",
        "-i", "pipe:" + std::to_string(CHILD_VIDEO_FD),
        // the sound: 16-bit stereo
        "-f", "s16le", "-sample_rate", std::to_string(FR_MIX_RATE), "-channels", "2",
        "-thread_queue_size", "1024", "-probesize", "32", "-analyzeduration", "0",
        "-i", "pipe:" + std::to_string(CHILD_AUDIO_FD),
        "-map", "0:v", "-map", "1:a", "-vf", "vflip",
        "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart",
        "file:" + file,
    };
}

// Returns false with *error set, which must not be null, and with the pipes made so far closed
// again. The recording state changes only once the child has started.
bool FR_video_open(const std::string& file, int width, int height, std::string* error)
{
    const std::string program = FR_find_program("ffmpeg", getenv("PATH"));
    if (program.empty()) {
        *error = std::string("--video needs ffmpeg, which is not on the PATH: install the Debian package \"") +
                 FR_VIDEO_PACKAGE + "\" (apt-get install " + FR_VIDEO_PACKAGE + ")";
        return false;
    }
    int vpipe[2], apipe[2];
    if (!high_pipe(vpipe)) {
        *error = std::string("--video: no pipe for the encoder: ") + strerror(errno);
        return false;
    }
    if (!high_pipe(apipe)) {
        *error = std::string("--video: no pipe for the encoder: ") + strerror(errno);
        close(vpipe[0]);
        close(vpipe[1]);
        return false;
    }

    // argv points into these strings, so args must stay alive and unchanged until posix_spawn
    // returns.
    std::vector<std::string> args = FR_video_encoder_args(file, width, height);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // In the child the copies on 3 and 4 lose the close-on-exec flag and survive into ffmpeg.
    posix_spawn_file_actions_adddup2(&actions, vpipe[0], CHILD_VIDEO_FD);
    posix_spawn_file_actions_adddup2(&actions, apipe[0], CHILD_AUDIO_FD);
    // Must come after the two copies, as it closes their sources. It also keeps the program's
    // other open descriptors out of the encoder. Standard error stays open, so ffmpeg's messages
    // reach the user.
    posix_spawn_file_actions_addclosefrom_np(&actions, CHILD_AUDIO_FD + 1);
    // Its own process group: Ctrl+C reaches the program, which then ends the file in order.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    // An ignored signal stays ignored in a new program, so these are put back to their defaults
    // for the child.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Without these flags posix_spawn would ignore the group and signal settings above.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The child has its own copies. If we kept a reading end open, writing would not fail after
    // the encoder died, and pump would wait forever on a full pipe.
    close(vpipe[0]);
    close(apipe[0]);
    // posix_spawn returns the error number itself, so it goes to strerror in place of errno.
    if (spawned != 0) {
        close(vpipe[1]);
        close(apipe[1]);
        *error = "--video: could not start " + program + ": " + strerror(spawned);
        return false;
    }

    // A closed encoder shows as a failed write, not as a signal that ends the program.
    signal(SIGPIPE, SIG_IGN);
    // The flags stay 0, without SA_RESTART, so Ctrl+C can cut poll and waitpid short with EINTR;
    // their loops here try again.
    struct sigaction sa = {};
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);

    video.encoder = pid;
    video.picture.fd = vpipe[1];
    video.sound.fd = apipe[1];
    video.recording = true;
    video.failed = false;
    video.width = width;
    video.height = height;
    video.frames = 0;
    video.file = file;
    video.started = video.last_progress = std::chrono::steady_clock::now();
    video.frames_at_last_progress = 0;
    log("[FR VIDEO] Writing %s (%dx%d, 60 frames a second) through %s", file.c_str(), width, height, program.c_str());
    return true;
}

bool FR_video_recording()
{
    return video.recording;
}

long FR_video_frames()
{
    return video.frames;
}

bool FR_video_interrupted()
{
    return interrupted != 0;
}

bool FR_video_failed()
{
    return video.failed;
}

// Call once per frame, after drawing and before the buffers are swapped, since the picture is read
// from the back buffer. Does nothing unless the offline mixer is in use.
void FR_video_end_frame()
{
    if (!FR_mixer.in_use) return;
    // The sound goes on whether or not it is written: what plays is the same either way.
    const int frames = FR_mix_frames_for(video.frames);
    // Two floats for each sample frame, left and right, matching the two channels ffmpeg is told
    // to expect.
    video.mix.resize(2 * static_cast<size_t>(frames));
    FR_mix(video.mix.data(), frames);
    if (!video.recording) return;

    video.pcm.resize(video.mix.size());
    FR_mix_to_s16(video.mix.data(), video.pcm.data(), static_cast<int>(video.mix.size()));
    std::vector<unsigned char>& sound = next_chunk(video.sound, video.pcm.size() * sizeof(int16_t));
    memcpy(sound.data(), video.pcm.data(), sound.size());

    // The finished picture, from the window's back buffer (bottom row first).
    rlDrawRenderBatchActive();
    // The flush above matters because rlgl collects draw calls, and those still waiting would be
    // missing from the picture. Four bytes per pixel make a 1280x720 frame 3686400 bytes.
    std::vector<unsigned char>& picture =
        next_chunk(video.picture, static_cast<size_t>(video.width) * static_cast<size_t>(video.height) * 4);
    // Packs the rows without gaps. With an alignment of 8, a width of 1281 would add 4 bytes to
    // each row of 5124 and run past the chunk.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, video.width, video.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    if (!pump(FRAMES_AHEAD)) {
        stop_recording("the encoder stopped taking frames (its messages are above)");
        return;
    }
    // Counted after queueing, so the sound length for the next frame is worked out from the next
    // index.
    ++video.frames;
    show_progress(false);
}

bool FR_video_finish()
{
    // No child means nothing was opened or it has already been finished, so a second call just
    // repeats the result.
    if (video.encoder < 0) return !video.failed;
    const bool was_recording = video.recording;
    if (was_recording) show_progress(true);
    if (video.recording && !pump(0)) stop_recording("the encoder stopped taking frames (its messages are above)");
    video.recording = false;
    // Must come before waitpid: ffmpeg ends its file when its inputs end, and with our pipe ends
    // open both sides would wait for each other.
    close_pipes();
    int status = 0;
    pid_t r;
    do {
        r = waitpid(video.encoder, &status, 0);
    } while (r < 0 && errno == EINTR);
    video.encoder = -1;
    // Death by a signal and a nonzero exit code both count as failure.
    const bool encoded = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - video.started).count();
    if (!encoded) {
        video.failed = true;
        log("[ ERROR ] : ffmpeg did not finish %s", video.file.c_str());
        fprintf(stderr, "telemurk: ffmpeg did not finish \"%s\" (its messages are above)\n", video.file.c_str());
    } else {
        log("[FR VIDEO] Wrote %s: %d frames in %f s", video.file.c_str(), static_cast<int>(video.frames), seconds);
        fprintf(stderr, "telemurk: wrote \"%s\": %ld frames (%s) in %.1f s%s\n", video.file.c_str(), video.frames,
                clock_text(static_cast<double>(video.frames) / FR_MIX_FRAME_RATE).c_str(), seconds,
                interrupted ? ", ended early" : "");
    }
    // A recording that stopped early returns false even if ffmpeg then exits with 0, because
    // failed was set when it stopped.
    return !video.failed;
}
