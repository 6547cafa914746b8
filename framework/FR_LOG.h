// Plain-text log: one line per call, appended to "__LOG.txt" and flushed at once.
#pragma once
#include "FRAMEWORK.h"

extern FILE* FR_log_handle;

// Opens the log at path (start-up gives "__LOG.txt" in the folder the program
// writes to) for appending, once. When it cannot be opened (a read-only
// folder, a directory or a pipe in its place), one line on stderr says so and
// the program runs without a log.
void FR_open_log_at(const char* path);
// The absolute path of the open log, or nullptr when there is none.
const char* FR_log_path();
void FR_close_log();

// Writes one formatted line. Conversions: %d/%D (int), %f/%F (double, six
// decimals), %s/%S (string), %% (a percent sign); any other character after a
// percent sign is dropped with it and consumes no argument. No widths.
// Note: this overloads the maths library's log(double); call that one as std::log.
void log(const char* format, ...);

// The format walker on its own, for callers that want the text.
std::string FR_format_log_line(const char* format, va_list args);
