/*
 * Decides once where data is read and where the program's own files are written, and builds paths
 * from that decision. FR_find_folders gathers the process's surroundings, lets FR_choose_folders
 * decide without touching the disk's contents, stores the result in FR_folders and makes the user
 * folder if needed. FR_data_file and FR_user_file read that shared result, so paths built before
 * FR_find_folders runs refer to the working folder.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "FRAMEWORK.h"

namespace fs = std::filesystem;

FR_folders_struct FR_folders = {".", ".", false, {}};

namespace {

// Whether dir holds something called name. In the working folder anything by
// that name counts, even a broken link, so the reader reports it as it always
// did; an installed folder must hold a file that can be reached.
bool holds(const std::string& dir, const std::string& name, bool anything)
{
    std::error_code ec;
    const fs::path p = fs::path(dir) / name;
    return fs::exists(anything ? fs::symlink_status(p, ec) : fs::status(p, ec));
}

bool same_folder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a path through a link still matches.
    // A folder that cannot be examined counts as different.
    return fs::equivalent(a, b, ec) && !ec;
}

std::string joined(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir == ".") return name;
    return (fs::path(dir) / name).string();
}

}  // namespace

std::string FR_user_data_folder(const std::string& xdg_data_home, const std::string& home, const std::string& app)
{
    // A relative XDG_DATA_HOME is not valid and is ignored.
    if (!xdg_data_home.empty() && xdg_data_home[0] == '/') return (fs::path(xdg_data_home) / app).string();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / app).string();
    return ".";
}

FR_folders_struct FR_choose_folders(const FR_folder_inputs& in)
{
    FR_folders_struct out = {".", ".", false, {}};
    const std::string working = in.working.empty() ? "." : in.working;
    out.looked_in.push_back(working);
    const bool here = holds(working, in.marker, true);
    for (const std::string& dir : in.installed) {
        if (dir.empty()) continue;
        // Started inside an installed data folder: still an installed run,
        // which writes nothing there.
        if (here && !same_folder(dir, working)) continue;
        if (!here) {
            // A folder already tried, the working folder included, is neither probed nor listed
            // twice.
            if (std::find(out.looked_in.begin(), out.looked_in.end(), dir) != out.looked_in.end()) continue;
            out.looked_in.push_back(dir);
        }
        if (holds(dir, in.marker, false)) {
            out.data = dir;
            // Data and user folders change together: choosing an installed folder moves the
            // writing away from it.
            out.user = FR_user_data_folder(in.xdg_data_home, in.home, in.app);
            out.found = true;
            return out;
        }
    }
    // No installed folder was chosen, so both paths stay "."; found then tells whether the working
    // folder itself had the marker.
    out.found = here;
    return out;
}

bool FR_make_folder(const std::string& dir, std::string* error)
{
    if (dir.empty()) {
        *error = "no folder name";
        return false;
    }
    fs::path made;
    // "/home/a/x" is walked as "/", "home", "a", "x", with made growing by one part each time, so
    // parents exist before their children. The root and the empty part left by a trailing slash
    // need no mkdir.
    for (const fs::path& part : fs::path(dir)) {
        made /= part;
        if (part.empty() || part == "/") continue;
        // Folders that already exist are accepted and keep their permissions. A plain file by that
        // name gives EEXIST as well, hence the folder check after the loop.
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        *error = "not a folder";
        return false;
    }
    // An existing folder may belong to someone else; creating files in it takes both write and
    // search permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        *error = strerror(errno);
        return false;
    }
    return true;
}

std::string FR_executable_folder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool FR_find_folders(const char* marker, const char* app, const std::vector<std::string>& installed,
                     std::string* error)
{
    FR_folder_inputs in;
    in.marker = marker ? marker : "";
    in.app = app ? app : "";
    in.installed = installed;
    // With a null buffer getcwd allocates the text, which must be freed here. On failure working
    // stays empty and FR_choose_folders uses ".".
    if (char* cwd = getcwd(nullptr, 0)) {
        in.working = cwd;
        free(cwd);
    }
    if (const char* xdg = getenv("XDG_DATA_HOME")) in.xdg_data_home = xdg;
    const char* home = getenv("HOME");
    // An empty HOME is treated like a missing one, and the password database is asked instead. The
    // pointer it gives is to shared storage, so the text is copied into in.home right away.
    if (!home || !*home) {
        const struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home) in.home = home;
    // Stored before the folder is made, so FR_folders names the chosen folders even when this
    // function returns false.
    FR_folders = FR_choose_folders(in);
    std::string why;
    if (FR_folders.user != "." && !FR_make_folder(FR_folders.user, &why)) {
        *error = "cannot make the folder \"" + FR_folders.user + "\" for the log and settings: " + why;
        return false;
    }
    return true;
}

std::string FR_data_file(const std::string& name)
{
    return joined(FR_folders.data, name);
}

std::string FR_user_file(const std::string& name)
{
    return joined(FR_folders.user, name);
}

std::string FR_folders_looked_in()
{
    std::string text;
    for (const std::string& dir : FR_folders.looked_in) text += (text.empty() ? "" : ", ") + dir;
    return text;
}
