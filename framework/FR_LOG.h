// Plain-text log: one line per call, appended to "__LOG.txt" and flushed at once.
#pragma once
#include "FRAMEWORK.h"

extern FILE* FR_log_handle;

void FR_open_log();
void FR_open_log_at(const char* path);
void FR_close_log();

// Writes one formatted line. Conversions: %d/%D (int), %f/%F (double, six
// decimals), %s/%S (string), %% (a percent sign); any other character after a
// percent sign is dropped with it and consumes no argument. No widths.
// Note: this overloads the maths library's log(double); call that one as std::log.
void log(const char* format, ...);

// The format walker on its own, for callers that want the text.
std::string FR_format_log_line(const char* format, va_list args);
