// Finding the data folder from the working directory, the executable's own folder or the
// installed data folder beside its games/, on temporary trees; and the log's folder when the
// data folder cannot take it (XDG_STATE_HOME, else ~/.local/state).
#include "engine/rundir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/debuglog.h"

namespace {

namespace fs = std::filesystem;

class RunDirTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zorva-rundir-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root / "data", fs::perms::owner_all, ignored);
        fs::remove_all(root);
    }
    std::string Make(const std::string& relative) {
        fs::create_directories(root / relative);
        return (root / relative).string();
    }
    fs::path root;
};

TEST_F(RunDirTest, TheWorkingDirectoryThenTheOwnThenTheInstalledShareFolder) {
    struct Case {
        const char* name;
        std::vector<const char*> folders;  // made under the tree
        const char* installed;             // the installed data's way from prefix/games
        std::string expected;              // relative to the tree; empty: stay
    };
    const char* const debian = "../share/games/zorva";
    const Case cases[] = {
        {"working holds them",
         {"work/Maps", "prefix/games/Images", "prefix/share/games/zorva/Images"},
         debian,
         ""},
        {"own holds them",
         {"work", "prefix/games/Sounds", "prefix/share/games/zorva/Images"},
         debian,
         "prefix/games"},
        {"installed",
         {"work", "prefix/games", "prefix/share/games/zorva/Images", "prefix/share/games/zorva/Sounds"},
         debian,
         "prefix/games/../share/games/zorva"},
        {"installed under another layout",
         {"work", "prefix/games", "prefix/lib/zorva/Maps"},
         "../lib/zorva",
         "prefix/games/../lib/zorva"},
        {"another layout's folder is not looked at",
         {"work", "prefix/games", "prefix/share/zorva/Images"},
         debian,
         ""},
        {"nothing anywhere", {"work", "prefix/games", "prefix/share/games/other/Images"}, debian, ""},
        {"a share folder without the game's files",
         {"work", "prefix/games", "prefix/share/games/zorva"},
         debian,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        for (const char* folder : c.folders) Make(folder);
        const std::string chosen =
            ChooseDataDirectory((root / "work").string(), (root / "prefix/games").string(), c.installed);
        EXPECT_EQ(chosen, c.expected.empty() ? "" : (root / c.expected).string());
    }
    EXPECT_EQ(ChooseDataDirectory((root / "work").string(), "", debian), "");
}

// A writable data folder keeps the log; one that cannot take it sends the log to the user's
// state folder, made on the way.
TEST_F(RunDirTest, TheLogGoesToTheStateFolderWhenTheDataFolderCannotTakeIt) {
    const std::string data = Make("data"), state = (root / "state").string(), home = Make("home");
    EXPECT_EQ(ChooseLogPath(data, state.c_str(), home.c_str()), data + "/debug.txt");

    // debug.txt is a folder there: nobody, not even root, can write the log in its place.
    fs::remove(root / "data/debug.txt");
    fs::create_directory(root / "data/debug.txt");
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME", state.c_str(), home.c_str(), state + "/zorva/debug.txt"},
        {"XDG_STATE_HOME unset", nullptr, home.c_str(), home + "/.local/state/zorva/debug.txt"},
        {"XDG_STATE_HOME empty", "", home.c_str(), home + "/.local/state/zorva/debug.txt"},
        {"XDG_STATE_HOME relative", "state", home.c_str(), home + "/.local/state/zorva/debug.txt"},
        {"neither", nullptr, nullptr, data + "/debug.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ChooseLogPath(data, c.xdg, c.home);
        EXPECT_EQ(path, c.expected);
        if (path != data + "/debug.txt") {
            EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
            std::ofstream(path) << "x";
            EXPECT_TRUE(fs::exists(path));
        }
    }
}

// A data folder without write permission, for a user the permissions hold for.
TEST_F(RunDirTest, AReadOnlyDataFolderSendsTheLogToTheStateFolder) {
    const std::string data = Make("data"), state = (root / "state").string();
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(data.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes through read-only permissions";
    EXPECT_EQ(ChooseLogPath(data, state.c_str(), nullptr), state + "/zorva/debug.txt");
    EXPECT_FALSE(fs::exists(data + "/debug.txt"));
}

// A FIFO named debug.txt in the data folder is never opened for the log (it would hold the
// game at its first line): the log goes to the state folder. The alarm ends the test
// program should anything wait after all.
TEST_F(RunDirTest, AFifoInTheLogsPlaceIsPassedBy) {
    const std::string data = Make("data"), state = (root / "state").string();
    ASSERT_EQ(mkfifo((data + "/debug.txt").c_str(), 0600), 0);
    alarm(60);
    EXPECT_EQ(ChooseLogPath(data, state.c_str(), nullptr), state + "/zorva/debug.txt");
    DebugLog log(nullptr);
    log.Open((data + "/debug.txt").c_str());
    EXPECT_FALSE(log.IsOpen());
    alarm(0);
}

// ZORVA_DATA_DIR that cannot be the data folder: one box naming the variable and the folder.
TEST_F(RunDirTest, ADataFolderThatCannotBeItIsNamedInOneBox) {
    Make("good/Images");
    Make("sounds-only/Sounds");
    std::ofstream((root / "a-file").string()) << "x";
    const struct {
        std::string named;
        const char* problem;  // "" when the folder will do
    } cases[] = {
        {(root / "good").string(), ""},
        {"", ""},
        {(root / "missing").string(), "which does not exist."},
        {(root / "a-file").string(), "which is a file, not a folder."},
        {(root / "sounds-only").string(), "which has no Images/ folder."},
    };
    for (const auto& c : cases) {
        const std::string box = DataFolderProblem(c.named.c_str());
        if (c.problem[0] == '\0') {
            EXPECT_EQ(box, "") << c.named;
            continue;
        }
        EXPECT_EQ(box.rfind("ZORVA_DATA_DIR names " + c.named + ", " + c.problem + "\n\n", 0), 0u) << box;
    }
    EXPECT_EQ(DataFolderProblem(nullptr), "");
}

}  // namespace
