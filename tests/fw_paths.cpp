// Where the program reads its data and writes its log and settings: the
// choice between the working folder and an installed data folder with the
// user's data folder, made on scratch folders laid out like a build's data
// folder and an installed system.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FRAMEWORK.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch tree under /tmp, so no check depends on what is installed on the
// machine. Through SetUp and TearDown the class owns both that tree and the state of the global
// FR_folders. The helpers at and put are public because the arrange callbacks in ChoiceByLayout
// reach the fixture through a plain Folders&, where protected access would not compile.
class Folders : public ::testing::Test {
public:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/fw_paths_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // The folders exist but hold no archive yet, and neither user folder (xdg/telemurk,
        // home/.local) is made here, so tests can check whether the code under test created one.
        for (const char* dir : {"work", "usr/share/games/telemurk", "opt/empty", "home", "xdg"})
            fs::create_directories(root_ / dir);
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw on a file system error, so a failed
        // clean-up cannot fail a test.
        std::error_code ec;
        fs::remove_all(root_, ec);
        // FR_folders is global and outlives the test. Without this reset, a later test in the same
        // process would start with paths into a tree that is gone.
        FR_folders = FR_folders_struct{".", ".", false, {}};
    }

    std::string at(const std::string& rel) const { return (root_ / rel).string(); }
    // The parent folder must exist already: an ofstream creates the file but not its folders, and
    // it reports nothing here if it cannot open.
    void put(const std::string& rel) const { std::ofstream(root_ / rel) << "archive"; }

protected:

    // Inputs as the program gathers them: the scratch working folder, the
    // installed folder, the scratch home and XDG folder.
    FR_folder_inputs inputs() const
    {
        // Built from root_, so it must be called after SetUp. These are the defaults, and a case
        // changes only the fields it is about.
        FR_folder_inputs in;
        in.marker = "stacker.sll";
        in.app = "telemurk";
        in.working = at("work");
        in.installed = {at("usr/share/games/telemurk")};
        in.xdg_data_home = at("xdg");
        in.home = at("home");
        return in;
    }

    fs::path root_;
};

// What each layout decides. Folders are relative to the scratch root; "."
// stays ".".
struct Case {
    const char* name;
    // Runs after inputs() has filled the defaults, so a case can both lay out files and change the
    // inputs.
    std::function<void(Folders&, FR_folder_inputs&)> arrange;
    const char* data;
    const char* user;
    bool found;
    // The exact search order, compared as a whole: a missing, extra or swapped folder fails the
    // case.
    std::vector<const char*> looked_in;
};

}  // namespace

TEST_F(Folders, ChoiceByLayout)
{
    const Case cases[] = {
        {"the working folder holds the archive (./run): it is both folders, installed data or not",
         [](Folders& f, FR_folder_inputs&) {
             // Both folders hold the archive, so this shows precedence: the working folder wins
             // and the search stops there, which is why "work" is the only folder looked in.
             f.put("work/stacker.sll");
             f.put("usr/share/games/telemurk/stacker.sll");
         },
         ".", ".", true, {"work"}},
        {"a broken link by the archive's name in the working folder still counts, for the reader to report",
         [](Folders& f, FR_folder_inputs&) {
             // The target does not exist. A check that follows links would call the archive
             // missing and go on to the installed copy, so the working folder has to be tested for
             // the name itself.
             fs::create_symlink(f.at("nowhere/stacker.sll"), f.at("work/stacker.sll"));
             f.put("usr/share/games/telemurk/stacker.sll");
         },
         ".", ".", true, {"work"}},
        {"installed: data from the installed folder, own files in $XDG_DATA_HOME/telemurk",
         [](Folders& f, FR_folder_inputs&) { f.put("usr/share/games/telemurk/stacker.sll"); },
         "usr/share/games/telemurk", "xdg/telemurk", true, {"work", "usr/share/games/telemurk"}},
        {"installed, XDG_DATA_HOME unset: own files in ~/.local/share/telemurk",
         [](Folders& f, FR_folder_inputs& in) {
             f.put("usr/share/games/telemurk/stacker.sll");
             in.xdg_data_home.clear();
         },
         "usr/share/games/telemurk", "home/.local/share/telemurk", true, {"work", "usr/share/games/telemurk"}},
        {"installed, a relative XDG_DATA_HOME is ignored",
         [](Folders& f, FR_folder_inputs& in) {
             f.put("usr/share/games/telemurk/stacker.sll");
             // Only an absolute XDG_DATA_HOME counts, so the choice falls back to the home folder
             // just as if the variable were unset.
             in.xdg_data_home = "relative/data";
         },
         "usr/share/games/telemurk", "home/.local/share/telemurk", true, {"work", "usr/share/games/telemurk"}},
        {"installed, no home and no XDG_DATA_HOME: own files in the working folder",
         [](Folders& f, FR_folder_inputs& in) {
             f.put("usr/share/games/telemurk/stacker.sll");
             in.xdg_data_home.clear();
             in.home.clear();
         },
         "usr/share/games/telemurk", ".", true, {"work", "usr/share/games/telemurk"}},
        {"started inside the installed folder: still installed, nothing written there",
         [](Folders& f, FR_folder_inputs& in) {
             f.put("usr/share/games/telemurk/stacker.sll");
             // The working folder and the installed folder are now the same path. The installed
             // role wins, so data is the full path and not ".", own files go to the XDG folder,
             // and the path is listed once.
             in.working = f.at("usr/share/games/telemurk");
         },
         "usr/share/games/telemurk", "xdg/telemurk", true, {"usr/share/games/telemurk"}},
        {"the first installed folder lacks the archive: the next one that holds it",
         [](Folders& f, FR_folder_inputs& in) {
             f.put("usr/share/games/telemurk/stacker.sll");
             in.installed = {f.at("opt/empty"), "", f.at("usr/share/games/telemurk")};
         },
         "usr/share/games/telemurk", "xdg/telemurk", true, {"work", "opt/empty", "usr/share/games/telemurk"}},
        {"a broken link is no installed archive",
         [](Folders& f, FR_folder_inputs&) {
             // The opposite of the broken link in the working folder: here the link must lead to a
             // real file, so the search goes on and ends with nothing found.
             fs::create_symlink(f.at("nowhere/stacker.sll"), f.at("usr/share/games/telemurk/stacker.sll"));
         },
         ".", ".", false, {"work", "usr/share/games/telemurk"}},
        {"found nowhere: the working folder, not found, each folder named once",
         [](Folders& f, FR_folder_inputs& in) {
             // opt/empty is given twice but expected once in looked_in, at its first position.
             in.installed = {f.at("opt/empty"), "", f.at("opt/empty"), f.at("usr/share/games/telemurk")};
         },
         ".", ".", false, {"work", "opt/empty", "usr/share/games/telemurk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once before the test body, so that tree is removed
        // first and each case starts on a new one. The tree of the last case is left to the
        // framework's own TearDown.
        TearDown();
        SetUp();
        // Must follow SetUp, because the new tree has a new random name and inputs built earlier
        // would point at the removed one.
        FR_folder_inputs in = inputs();
        c.arrange(*this, in);
        const FR_folders_struct got = FR_choose_folders(in);
        // Turns a table entry into the expected value: "xdg/telemurk" becomes the full path under
        // the scratch root, while "." is compared as it is.
        auto expect = [&](const char* rel) { return std::string(rel) == "." ? std::string(".") : at(rel); };
        EXPECT_EQ(got.data, expect(c.data));
        EXPECT_EQ(got.user, expect(c.user));
        EXPECT_EQ(got.found, c.found);
        std::vector<std::string> looked;
        for (const char* rel : c.looked_in) looked.push_back(at(rel));
        EXPECT_EQ(got.looked_in, looked);
        // Choosing looks only: no user folder is made.
        EXPECT_FALSE(fs::exists(root_ / "xdg/telemurk"));
        EXPECT_FALSE(fs::exists(root_ / "home/.local"));
    }
}

// From the working folder, files keep their plain names (the messages and the
// tests name them so); installed, they are joined to their folders.
TEST_F(Folders, FileNames)
{
    // The global is set by hand, with no search, so this tests the joining of names alone. The
    // fixture's TearDown puts the defaults back.
    FR_folders = {".", ".", true, {}};
    EXPECT_EQ(FR_data_file("sfx/8.wav"), "sfx/8.wav");
    EXPECT_EQ(FR_user_file("__LOG.txt"), "__LOG.txt");
    FR_folders = {"/usr/share/games/telemurk", "/home/a/.local/share/telemurk", true, {}};
    EXPECT_EQ(FR_data_file("sfx/8.wav"), "/usr/share/games/telemurk/sfx/8.wav");
    EXPECT_EQ(FR_user_file("zorb.cfg"), "/home/a/.local/share/telemurk/zorb.cfg");
    FR_folders.looked_in = {"/tmp/a", "/usr/share/games/telemurk"};
    EXPECT_EQ(FR_folders_looked_in(), "/tmp/a, /usr/share/games/telemurk");
}

TEST_F(Folders, MakeFolder)
{
    std::string why;
    // Missing parents are made too, each private to the user.
    const std::string deep = at("home/.local/share/telemurk");
    // SetUp made only "home", so three levels are missing: .local, share and telemurk.
    ASSERT_TRUE(FR_make_folder(deep, &why)) << why;
    for (const char* rel : {"home/.local", "home/.local/share", "home/.local/share/telemurk"}) {
        struct stat st {};
        ASSERT_EQ(stat(at(rel).c_str(), &st), 0) << rel;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << rel;
        // The mask drops the file type bits that st_mode also carries, leaving the permissions
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << rel;
    }
    // A folder that is there already is fine, and keeps its mode.
    chmod(at("home").c_str(), 0755);
    EXPECT_TRUE(FR_make_folder(at("home"), &why)) << why;
    struct stat st {};
    ASSERT_EQ(stat(at("home").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // A file in the way, at the end or on the way, is refused with the reason.
    put("home/plain");
    // Cleared before each refusal, so the text compared below can only come from that call.
    why.clear();
    EXPECT_FALSE(FR_make_folder(at("home/plain"), &why));
    EXPECT_EQ(why, "not a folder");
    why.clear();
    EXPECT_FALSE(FR_make_folder(at("home/plain/telemurk"), &why));
    // Here a parent is the plain file, so the reason is the system's own error text, unlike "not a
    // folder" for a file at the very end of the path.
    EXPECT_EQ(why, strerror(ENOTDIR));
}

// The whole start-up step on the process's own working folder and
// environment, put back afterwards.
class FindFolders : public Folders {
protected:
    void SetUp() override
    {
        // The base must run first, since at() and root_ below need the scratch tree.
        Folders::SetUp();
        cwd_ = fs::current_path();
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = getenv(name);
            // The value is copied because setenv may invalidate the pointer from getenv. The flag
            // keeps an unset variable apart from one set to nothing, so that TearDown can restore
            // either.
            saved_.push_back({name, v ? v : "", v != nullptr});
        }
        setenv("HOME", at("home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        fs::current_path(root_ / "work");
    }
    void TearDown() override
    {
        // The process has to leave the scratch tree before the base class deletes it, or it would
        // be left in a working folder that no longer exists.
        fs::current_path(cwd_);
        for (const Saved& s : saved_) {
            if (s.set) setenv(s.name, s.value.c_str(), 1);
            else unsetenv(s.name);
        }
        saved_.clear();
        Folders::TearDown();
    }

    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
    fs::path cwd_;
};

TEST_F(FindFolders, InstalledMakesTheUserFolder)
{
    put("usr/share/games/telemurk/stacker.sll");
    std::string error;
    ASSERT_TRUE(FR_find_folders("stacker.sll", "telemurk", {at("opt/empty"), at("usr/share/games/telemurk")}, &error))
        << error;
    EXPECT_EQ(FR_folders.data, at("usr/share/games/telemurk"));
    EXPECT_EQ(FR_folders.user, at("home/.local/share/telemurk"));
    // Unlike FR_choose_folders, which only decides, the whole start-up step also creates the user
    // folder.
    EXPECT_TRUE(fs::is_directory(root_ / "home/.local/share/telemurk"));
    EXPECT_EQ(FR_data_file("stacker.sll"), at("usr/share/games/telemurk/stacker.sll"));
}

TEST_F(FindFolders, FromTheDataFolderNothingIsMade)
{
    put("work/stacker.sll");
    put("usr/share/games/telemurk/stacker.sll");
    std::string error;
    ASSERT_TRUE(FR_find_folders("stacker.sll", "telemurk", {at("usr/share/games/telemurk")}, &error)) << error;
    EXPECT_EQ(FR_folders.data, ".");
    EXPECT_EQ(FR_folders.user, ".");
    EXPECT_EQ(FR_data_file("stacker.sll"), "stacker.sll");
    EXPECT_FALSE(fs::exists(root_ / "home/.local"));
}

TEST_F(FindFolders, NotFoundNamesWhereItLooked)
{
    std::string error;
    // Finding no archive is not an error of this step: it still returns true, and the caller
    // learns of it from FR_folders.found.
    ASSERT_TRUE(FR_find_folders("stacker.sll", "telemurk", {at("usr/share/games/telemurk")}, &error)) << error;
    EXPECT_FALSE(FR_folders.found);
    EXPECT_EQ(FR_folders.data, ".");
    EXPECT_EQ(FR_folders.user, ".");
    EXPECT_EQ(FR_folders_looked_in(), at("work") + ", " + at("usr/share/games/telemurk"));
    EXPECT_FALSE(fs::exists(root_ / "home/.local"));
}

TEST_F(FindFolders, UserFolderThatCannotBeMade)
{
    put("usr/share/games/telemurk/stacker.sll");
    put("xdg/telemurk");  // a file where the folder should be
    setenv("XDG_DATA_HOME", at("xdg").c_str(), 1);
    std::string error;
    EXPECT_FALSE(FR_find_folders("stacker.sll", "telemurk", {at("usr/share/games/telemurk")}, &error));
    // The reason at the end is the one FR_make_folder gives for a plain file in the folder's
    // place, as checked in MakeFolder.
    EXPECT_EQ(error, "cannot make the folder \"" + at("xdg/telemurk") + "\" for the log and settings: not a folder");
    // The data is still read from where it was found.
    EXPECT_EQ(FR_folders.data, at("usr/share/games/telemurk"));
}
