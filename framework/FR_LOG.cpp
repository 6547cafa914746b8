#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "FRAMEWORK.h"

FILE* FR_log_handle = nullptr;

static std::string log_path;  // absolute path of the open log, empty when none

// Opens path for appending (created if missing) when it is a regular file.
// O_NONBLOCK keeps a named pipe in its place from stalling the open.
static FILE* open_append(const char* path, const char** why)
{
    const int fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        *why = strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "a+");
    if (!f) {
        *why = strerror(errno);
        close(fd);
    }
    return f;
}

void FR_open_log_at(const char* path)
{
    if (FR_log_handle) return;  // opened once, never reopened
    static bool told = false;
    const char* why = "no file name";
    FR_log_handle = path && *path ? open_append(path, &why) : nullptr;
    if (!FR_log_handle) {
        // The program goes on without a log; say so once, where it is seen.
        if (!told) fprintf(stderr, "telemurk: cannot open the log file \"%s\": %s; running without a log\n",
                           path ? path : "", why);
        told = true;
        log_path.clear();
        return;
    }
    char* full = realpath(path, nullptr);
    log_path = full ? full : path;
    free(full);
}

const char* FR_log_path()
{
    return FR_log_handle && !log_path.empty() ? log_path.c_str() : nullptr;
}

void FR_close_log()
{
    if (FR_log_handle) fclose(FR_log_handle);
    FR_log_handle = nullptr;
    log_path.clear();
}

std::string FR_format_log_line(const char* format, va_list args)
{
    std::string out;
    if (!format) return out;
    char number[512];  // room for the widest %f (about 320 characters)
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char c = *++p;
        if (c == '\0') break;  // a lone percent sign at the end is dropped
        switch (c) {
        case '%':
            out += '%';
            break;
        case 'd':
        case 'D':
            snprintf(number, sizeof number, "%d", va_arg(args, int));
            out += number;
            break;
        case 'f':
        case 'F':
            snprintf(number, sizeof number, "%f", va_arg(args, double));
            out += number;
            break;
        case 's':
        case 'S': {
            const char* s = va_arg(args, const char*);
            out += s ? s : "(null)";
            break;
        }
        default:
            break;  // unknown conversion: dropped, no argument consumed
        }
    }
    return out;
}

void log(const char* format, ...)
{
    if (!FR_log_handle) return;
    va_list args;
    va_start(args, format);
    std::string line = FR_format_log_line(format, args);
    va_end(args);
    line += '\n';
    fwrite(line.data(), 1, line.size(), FR_log_handle);
    fflush(FR_log_handle);
}
