#include "FRAMEWORK.h"

FILE* FR_log_handle = nullptr;

void FR_open_log()
{
    FR_open_log_at("__LOG.txt");
}

void FR_open_log_at(const char* path)
{
    if (FR_log_handle) return;  // opened once, never reopened
    FR_log_handle = fopen(path, "a+");
}

void FR_close_log()
{
    if (FR_log_handle) fclose(FR_log_handle);
    FR_log_handle = nullptr;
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
