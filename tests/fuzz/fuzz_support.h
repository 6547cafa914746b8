// What the program's fuzzers share: a hard stop on a broken invariant, and
// seeding an empty corpus folder (the first folder on libFuzzer's command line)
// with inputs made from the real files or by the program's own writers.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline void require(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "broken invariant: %s\n", what);
        abort();
    }
}

// The corpus folder given on the command line, when it exists and is empty:
// the one to seed. Empty when there is none to seed.
inline std::filesystem::path corpus_to_seed(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        std::error_code ec;
        const std::filesystem::path dir = argv[i];
        if (!std::filesystem::is_directory(dir, ec)) return {};
        return std::filesystem::is_empty(dir, ec) ? dir : std::filesystem::path();
    }
    return {};
}

inline void write_seed(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzz
