// The game installed as a Linux game: `cmake --install` of this build into a temporary prefix
// lays out bin/zorva, its files under share/zorva, the menu entry and the icons; the installed
// game, started from an unrelated folder in a virtual display, finds its files and writes its
// log beside them, or in XDG_STATE_HOME when the data folder cannot take the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/files.h"
#include "tests/e2e/process.h"

namespace {

using e2e::ReadAll;
using e2e::HaveCommand;

namespace fs = std::filesystem;

// The width and height in a PNG's header chunk; 0 × 0 for anything that is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    return {big32(16), big32(20)};
}

class Install : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zorva-install-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
        prefix = root / "prefix";
        const fs::path build = fs::path(ZORVA_RUN_DIR).parent_path();
        const e2e::ProcessRun run = e2e::RunCommand("cmake --install '" + build.string() + "' --prefix '" +
                                                    prefix.string() + "' 2>&1");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
    }
    void TearDown() override { fs::remove_all(root); }

    // Starts the installed game from the unrelated folder in a virtual display and ends it
    // once its log (removed first, so that an earlier run's cannot answer) says it started.
    e2e::ProcessRun Play(const std::string& environment, const fs::path& log) {
        fs::remove(log);
        const fs::path script = root / "play.sh";
        std::ofstream(script) << "'" << (prefix / "bin/zorva").string() << "' & pid=$!\n"
                              << "for i in $(seq 600); do grep -q 'Initialization finished OK' '"
                              << log.string() << "' 2>/dev/null && break; sleep 0.1; done\n"
                              << "kill -TERM $pid; wait $pid; echo zorva-exit=$?\n";
        return e2e::RunCommand(
            "cd '" + (root / "elsewhere").string() + "' && " + environment +
            " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy "
            "timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh '" +
            script.string() + "' 2>&1");
    }

    fs::path root, prefix;
};

TEST_F(Install, LaysOutTheGameItsFilesTheMenuEntryAndTheIcons) {
    const fs::path share = prefix / "share";
    EXPECT_EQ(access((prefix / "bin/zorva").c_str(), X_OK), 0);
    const fs::path run = ZORVA_RUN_DIR;
    for (const char* file :
         {"Maps/Training/tiles-Training.txt", "Maps/Beast/agents-Beast.txt", "Maps/Stone/vision-Stone.txt",
          "Images/Tiles/wall.tif", "Sounds/Background/music1.wav"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::is_regular_file(share / "zorva" / file));
        EXPECT_EQ(ReadAll(share / "zorva" / file), ReadAll(run / file));
    }
    const std::string entry = ReadAll(share / "applications/zorva.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    for (const char* line : {"\nType=Application\n", "\nName=Zorva\n", "\nExec=zorva\n", "\nIcon=zorva\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    for (uint32_t size : {64u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(ReadAll(share / "icons/hicolor" / folder / "apps/zorva.png")),
                  std::make_pair(size, size));
    }
}

// Started from a folder without the game's files, the installed game finishes its start-up
// (its pictures and sounds were found) and logs in its data folder; with debug.txt there
// turned into a folder, nobody can write the log in its place and it goes to XDG_STATE_HOME.
TEST_F(Install, TheInstalledGameStartsFromAnywhereAndLogsWhereItCan) {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path data = prefix / "share/zorva";
    const std::string started = "WindowsDX: Initialization finished OK.\n";

    e2e::ProcessRun run = Play("env -u XDG_STATE_HOME", data / "debug.txt");
    EXPECT_NE(run.output.find("zorva-exit=0"), std::string::npos) << run.output;
    std::string log = ReadAll(data / "debug.txt");
    EXPECT_NE(log.find(started), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(root / "elsewhere/debug.txt"));

    fs::remove(data / "debug.txt");
    fs::create_directory(data / "debug.txt");
    run = Play("XDG_STATE_HOME='" + (root / "state").string() + "'", root / "state/zorva/debug.txt");
    EXPECT_NE(run.output.find("zorva-exit=0"), std::string::npos) << run.output;
    log = ReadAll(root / "state/zorva/debug.txt");
    EXPECT_NE(log.find(started), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

}  // namespace
