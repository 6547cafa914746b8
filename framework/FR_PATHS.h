// Where the program reads its data and writes its own files, decided once at
// start-up. Run from a folder that holds the data (the build's data folder,
// where ./run starts it), both are the working folder and every file keeps its
// plain relative name. Installed, the data is read from the installed data
// folder and the log and settings go to the user's data folder:
// $XDG_DATA_HOME/<app>, by default ~/.local/share/<app>.
#pragma once
#include "FRAMEWORK.h"

struct FR_folders_struct {
    std::string data;   // read from; "." is the working folder
    std::string user;   // written to; "." is the working folder
    bool found;         // the marker file was in one of the folders looked in
    std::vector<std::string> looked_in;  // the data folders looked in, in order (for messages)
};
// Both "." until FR_find_folders decides otherwise.
extern FR_folders_struct FR_folders;

// What the decision looks at: gathered from the process by FR_find_folders.
struct FR_folder_inputs {
    std::string marker;   // the file a data folder holds ("stacker.sll")
    std::string app;      // the user folder's name ("telemurk")
    std::string working;  // the working folder, absolute
    std::vector<std::string> installed;  // installed data folders to try, in order; empty ones are skipped
    std::string xdg_data_home;  // $XDG_DATA_HOME; empty when unset
    std::string home;           // the home folder; empty when unknown
};

// The working folder when it holds the marker (anything by that name, so
// that a broken one is reported as it always was), else the first installed
// folder holding it with the user folder beside it, else the working folder
// with found false. Looks only; makes nothing.
FR_folders_struct FR_choose_folders(const FR_folder_inputs& in);

// The user's data folder for app: $XDG_DATA_HOME/app when that is an absolute
// path, else home/.local/share/app; "." when there is no home either.
std::string FR_user_data_folder(const std::string& xdg_data_home, const std::string& home, const std::string& app);

// Makes dir and any missing parents, each private to the user (0700). False
// with *error saying why when it cannot (then the folder is not usable).
bool FR_make_folder(const std::string& dir, std::string* error);

// The folder of the running executable (from /proc/self/exe, links
// resolved), or "" when it cannot be read.
std::string FR_executable_folder();

// At start-up: chooses the folders from the process's working folder, HOME
// and XDG_DATA_HOME, with installed data folders to try in order, then makes
// the user folder when it is not the working folder. Fills FR_folders. False
// with *error when the user folder cannot be made.
bool FR_find_folders(const char* marker, const char* app, const std::vector<std::string>& installed,
                     std::string* error);

// A file's path in the data folder and in the user folder: the name itself
// while the folder is the working folder, else the two joined.
std::string FR_data_file(const std::string& name);
std::string FR_user_file(const std::string& name);
// The folders looked in, comma-separated, for messages.
std::string FR_folders_looked_in();
