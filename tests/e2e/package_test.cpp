// The game's Debian package, made by cpack from this build into a temporary folder and
// unpacked with dpkg-deb -x into a temporary root: the control file names the version and the
// libraries and font the game needs, every file lies in Debian's places for a game, lintian
// finds no error, and the unpacked copy answers its version and starts to the title screen
// in a virtual display, in a window whose class is the one its menu entry names. Made from
// the release build only: a sanitized build's programs are not for shipping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;
using e2e::HaveCommand;
using e2e::ReadAll;

const std::string APP_ID = "io.github.zorva.Zorva";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// One package, made and unpacked once for the suite.
class Package : public testing::Test {
protected:
    static void SetUpTestSuite() {
#ifndef ZORVA_SANITIZED
        root = fs::temp_directory_path() / ("zorva-package-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "unpacked");
        const fs::path build = fs::path(ZORVA_RUN_DIR).parent_path();
        made = e2e::RunCommand("cpack --config " + Quoted(build / "CPackConfig.cmake") + " -B " +
                               Quoted(root / "out"));
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(root / "out", none))
            if (entry.path().extension() == ".deb") deb = entry.path();
        if (made.exitStatus == 0 && !deb.empty())
            made = e2e::RunCommand("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root / "unpacked"));
#endif
    }
    static void TearDownTestSuite() {
        if (!root.empty()) fs::remove_all(root);
    }
    void SetUp() override {
#ifdef ZORVA_SANITIZED
        GTEST_SKIP() << "the package is made from the release build only";
#endif
        ASSERT_EQ(made.exitStatus, 0) << made.output;
        ASSERT_FALSE(deb.empty()) << "cpack made no .deb";
    }
    static fs::path Unpacked() { return root / "unpacked"; }

    static fs::path root, deb;
    static e2e::ProcessRun made;
};

fs::path Package::root, Package::deb;
e2e::ProcessRun Package::made;

// The control file: the package's name, version, section and a description, and the
// dependencies dpkg-shlibdeps found in the programs, with the font added by hand.
TEST_F(Package, TheControlFileNamesTheVersionAndWhatTheGameNeeds) {
    const auto field = [](const std::string& name) {
        std::string value = e2e::RunCommand("dpkg-deb --field " + Quoted(deb) + " " + name).output;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    EXPECT_EQ(field("Package"), "zorva");
    EXPECT_EQ(field("Version"), ZORVA_VERSION);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Description").find("\n Three missions ship with the game"), std::string::npos);
    const std::string info = e2e::RunCommand("dpkg-deb --info " + Quoted(deb)).output;
    const std::string depends = field("Depends");
    for (const char* package :
         {"libsdl2-2.0-0 (>=", "libsdl2-ttf-2.0-0 (>=", "libpng16-16 (>=", "libc6 (>=", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << "\n" << info;
    EXPECT_EQ(depends.find("asan"), std::string::npos) << depends;
}

// Everything is under /usr in Debian's places for a game, the programs stripped.
TEST_F(Package, EveryFileLiesInDebiansPlacesForAGame) {
    const std::vector<std::string> expected = {
        "./usr/games/zorva",
        "./usr/games/zorva-asset",
        "./usr/share/games/zorva/Maps/Beast/tiles-Beast.txt",
        "./usr/share/games/zorva/Images/Tiles/wall.tif",
        "./usr/share/games/zorva/Sounds/Background/music1.wav",
        "./usr/share/applications/" + APP_ID + ".desktop",
        "./usr/share/metainfo/" + APP_ID + ".metainfo.xml",
        "./usr/share/icons/hicolor/16x16/apps/" + APP_ID + ".png",
        "./usr/share/icons/hicolor/512x512/apps/" + APP_ID + ".png",
        "./usr/share/man/man6/zorva.6.gz",
        "./usr/share/man/man6/zorva-asset.6.gz",
        "./usr/share/doc/zorva/copyright",
        "./usr/share/doc/zorva/changelog.gz",
    };
    for (const std::string& path : expected) EXPECT_TRUE(fs::exists(Unpacked() / path)) << path;
    for (const auto& entry : fs::recursive_directory_iterator(Unpacked())) {
        const std::string path = "./" + fs::relative(entry.path(), Unpacked()).string();
        EXPECT_TRUE(path == "./usr" || path.rfind("./usr/games", 0) == 0 || path.rfind("./usr/share", 0) == 0)
            << path;
    }
    for (const char* program : {"usr/games/zorva", "usr/games/zorva-asset"}) {
        const std::string kind = e2e::RunCommand("file -b " + Quoted(Unpacked() / program)).output;
        EXPECT_NE(kind.find(", stripped"), std::string::npos) << program << ": " << kind;
    }
}

TEST_F(Package, LintianFindsNoError) {
    if (!HaveCommand("lintian")) GTEST_SKIP() << "lintian is not installed (scripts/setup installs it)";
    const e2e::ProcessRun run = e2e::RunCommand("lintian --fail-on error " + Quoted(deb));
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("\nE: "), std::string::npos) << run.output;
}

// The unpacked copy runs from its own place: its version, and in a virtual display it finds
// its data beside it, shows the title screen and ends cleanly on TERM. Its window's class,
// read with xprop, is the menu entry's StartupWMClass.
TEST_F(Package, TheUnpackedGameAnswersAndStartsToTheTitleScreen) {
    const fs::path game = Unpacked() / "usr/games/zorva";
    EXPECT_EQ(e2e::RunCommand(Quoted(game) + " --version").output,
              std::string("zorva ") + ZORVA_VERSION + "\n");
    if (!HaveCommand("xvfb-run") || !HaveCommand("xprop") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run, xprop and xdotool are needed to start the game";

    const fs::path home = root / "home", log = Unpacked() / "usr/share/games/zorva/debug.txt";
    fs::create_directories(home);
    fs::remove(log);
    const fs::path recording = root / "play.script";
    // The window is found by its title (xprop cannot match a UTF-8 one by name).
    std::ofstream(root / "play.sh") << Quoted(game) << " & pid=$!\n"
                                    << "win() { xdotool search --name '^Zorva$' 2>/dev/null | tail -1; }\n"
                                    << "for i in $(seq 600); do grep -q 'Initialization finished OK' "
                                    << Quoted(log)
                                    << " 2>/dev/null && [ -n \"$(win)\" ] && break; sleep 0.1; done\n"
                                    << "sleep 1; xprop -id \"$(win)\" WM_CLASS\n"
                                    << "kill -TERM $pid; wait $pid; echo zorva-exit=$?\n";
    const e2e::ProcessRun run = e2e::RunCommand(
        "cd " + Quoted(home) +
        " && env -u ZORVA_DATA_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME " +
        "-u SDL_VIDEO_X11_WMCLASS HOME=" + Quoted(home) + " ZORVA_RECORD=" + Quoted(recording) +
        " SDL_AUDIODRIVER=dummy timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh " +
        Quoted(root / "play.sh"));
    EXPECT_NE(run.output.find("zorva-exit=0"), std::string::npos) << run.output;
    EXPECT_NE(ReadAll(log).find("Initialization finished OK"), std::string::npos) << ReadAll(log);

    const std::string entry = ReadAll(Unpacked() / "usr/share/applications" / (APP_ID + ".desktop"));
    const size_t at = entry.find("\nStartupWMClass=");
    ASSERT_NE(at, std::string::npos) << entry;
    const std::string wmClass = entry.substr(at + 16, entry.find('\n', at + 1) - at - 16);
    EXPECT_EQ(wmClass, APP_ID);
    EXPECT_NE(run.output.find("WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\"\n"),
              std::string::npos)
        << run.output;

    // The state at the end: frames were shown, on the title screen.
    const e2e::Json state = e2e::ParsedJson(ReadAll(recording.string() + ".state.json"));
    EXPECT_GT(state["frame"].Int(), 0);
    EXPECT_EQ(state["game_state"].Int(), 0);
    EXPECT_EQ(state["menu_screen"].Int(), 0);
}

}  // namespace
