// zorva-asset mapcheck on whole level folders: a sound level says ok; broken ones list every
// problem as FILE:LINE: problem in file and line order, warnings apart, and end with the
// count and exit status 1. Pictures are looked up from the run directory, as the game does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process.h"

namespace {

const std::string FIXTURES = std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/maps/";

e2e::ProcessRun MapCheck(const std::string& folder) {
    return e2e::RunCommand(std::string(ZORVA_ASSET) + " mapcheck '" + folder + "'");
}

TEST(MapCheck, SoundLevelIsOk) {
    const e2e::ProcessRun run = MapCheck(FIXTURES + "Good");
    EXPECT_EQ(run.output, "ok\n");
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(MapCheck, TrailingSeparatorNamesTheSameLevel) {
    const e2e::ProcessRun run = MapCheck(FIXTURES + "Good/");
    EXPECT_EQ(run.output, "ok\n");
    EXPECT_EQ(run.exitStatus, 0);
}

// Broken: a tile number out of range and a missing picture in the tiles file; the hero on a
// wall, a lizard beyond the last column with too wide a field of view (the line's first
// problem is its only one), and a skipped kind in the agents file; a vision grid one column
// wider than the tiles grid.
TEST(MapCheck, BrokenLevelListsEveryProblemInFileAndLineOrder) {
    const std::string dir = FIXTURES + "Broken/";
    const e2e::ProcessRun run = MapCheck(FIXTURES + "Broken");
    EXPECT_EQ(
        run.output,
        dir + "tiles-Broken.txt:9: picture \"Images\\Tiles\\no-such-wall.tif\" is missing\n" +  //
            dir + "tiles-Broken.txt:12: tile type 7 is outside 0…1\n" +                         //
            dir + "agents-Broken.txt:3: agent entry 0 stands on row 0, column 0, which is not walkable\n" +
            dir + "agents-Broken.txt:5: position x 4.5 lies outside the grid (0 to below 4)\n" +  //
            dir +
            "agents-Broken.txt:7: warning: agent entry 2 has kind 9, which builds no agent: it is skipped\n" +
            dir +
            "vision-Broken.txt:1: warning: the vision grid is 4 × 5 cells but the tiles grid is 4 × 4\n" +
            "4 problems\n");
    EXPECT_EQ(run.exitStatus, 1);
}

TEST(MapCheck, MissingFilesAreProblemsOfLineZero) {
    const std::string dir = FIXTURES + "Missing/";
    const e2e::ProcessRun run = MapCheck(FIXTURES + "Missing");
    EXPECT_EQ(run.output, dir + "agents-Missing.txt:0: cannot open the file\n" + dir +
                              "vision-Missing.txt:0: cannot open the file\n2 problems\n");
    EXPECT_EQ(run.exitStatus, 1);
}

// A picture that exists but is no TIFF file, and a level whose files end early and hold an
// object under the hero.
class MapCheckWritten : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorva-mapcheck-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/Odd";
        std::filesystem::create_directory(folder);
        // Relative to the run directory, where the test runs and the pictures are found.
        std::ofstream(picture) << "not a picture";
    }
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
        std::filesystem::remove(picture);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }

    std::string folder;
    const std::string picture = "mapcheck-test-not-a-picture.tif";
};

TEST_F(MapCheckWritten, PictureThatDoesNotLoadObjectUnderAnAgentAndAFileCutShort) {
    Write("tiles-Odd.txt", "1 2 2\nground\n1 1 0\n0 0 64 64 1 0\n" + picture +
                               "\nrock\n0 1 1\n0 0 64 64 1 1\nImages\\Tiles\\boulder.tif\ngrid\n0 1\n");
    Write("agents-Odd.txt", "1\nhero\n0 0 1.5 0.5 0 8 400 1.2 120 10\n0\n");
    Write("vision-Odd.txt", "1 2 0\ngrid\n0");
    const e2e::ProcessRun run = MapCheck(folder);
    EXPECT_EQ(run.output,
              folder + "/tiles-Odd.txt:5: picture \"" + picture + "\" does not load\n" + folder +
                  "/agents-Odd.txt:3: agent entry 0 stands on row 0, column 1, which holds a tile object\n" +
                  folder +
                  "/vision-Odd.txt:3: the file ends before the block of row 0, column 1\n3 problems\n");
    EXPECT_EQ(run.exitStatus, 1);
}

// A picture name refused for its ".." part is never opened: here it leads to a FIFO, which
// would block the checker forever. A plain name of a FIFO is refused without opening it.
TEST_F(MapCheckWritten, PictureNamesLeadingToAFifoAreNeverOpened) {
    const std::string fifo = "mapcheck-test-fifo-" + std::to_string(getpid()) + ".tif";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string tiles = "1 1 1\nground\n1 1 0\n0 0 64 64 1 0\n";
    Write("agents-Odd.txt", "1\nhero\n0 0 0.5 0.5 0 8 400 1.2 120 10\n0\n");
    Write("vision-Odd.txt", "1 1 0\ngrid\n0\n");
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"Images\\..\\" + fifo, "picture name \"Images\\..\\" + fifo + "\" has a \"..\" part"},
        {fifo, "picture \"" + fifo + "\" is a FIFO, not a file"},
    };
    for (const Case& c : cases) {
        Write("tiles-Odd.txt", tiles + c.name + "\ngrid\n0\n");
        // A checker that opened the FIFO would wait for a writer: the timeout ends it.
        const e2e::ProcessRun run =
            e2e::RunCommand("timeout 20 " + std::string(ZORVA_ASSET) + " mapcheck '" + folder + "'");
        EXPECT_EQ(run.output, folder + "/tiles-Odd.txt:5: " + c.expected + "\n1 problem\n");
        EXPECT_EQ(run.exitStatus, 1);
    }
    std::filesystem::remove(fifo);
}

// A level folder's file, broken by replacing text of the Good fixture's.
struct Broken {
    const char* level;
    const char* file;  // which of the three files holds the fault
    std::string from, to;
    std::string expected;  // "FILE:LINE: problem" after the folder
};

// The game and the checker refuse the same line with the same words: each broken level of a
// game folder (the others are the Good fixture) shows one Map Error box at the game's start,
// and the checker's only line on that level's folder names the same line.
void ExpectTheGameAndTheCheckerRefuseAlike(const std::vector<Broken>& broken) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zorva-mapcheck-game-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::string run = ZORVA_RUN_DIR;
    fs::create_directories(root / "Maps");
    fs::create_directory_symlink(run + "/Images", root / "Images");
    fs::create_directory_symlink(run + "/Sounds", root / "Sounds");
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const std::string good = FIXTURES + "Good/";
    for (const char* level : {"Training", "Beast", "Stone"}) {
        const fs::path folder = root / "Maps" / level;
        fs::create_directory(folder);
        for (const char* file : {"tiles", "agents", "vision"}) {
            std::string text = read(good + file + "-Good.txt");
            for (const Broken& fault : broken) {
                if (std::string(fault.level) != level || std::string(fault.file) != file) continue;
                const size_t at = text.find(fault.from);
                ASSERT_NE(at, std::string::npos) << fault.from;
                text.replace(at, fault.from.size(), fault.to);
            }
            std::ofstream(folder / (std::string(file) + "-" + level + ".txt"), std::ios::binary) << text;
        }
    }
    const e2e::ProcessRun game =
        e2e::RunCommand("cd '" + root.string() + "' && " + ZORVA_HEADLESS + " --uncapped --frames 2");
    for (const Broken& fault : broken) {
        const std::string box =
            std::string("MESSAGEBOX Map Error | Maps\\") + fault.level + "\\" + fault.expected;
        EXPECT_NE(game.output.find(box), std::string::npos) << box << "\n" << game.output;
        const e2e::ProcessRun check = MapCheck((root / "Maps" / fault.level).string());
        EXPECT_EQ(check.output,
                  (root / "Maps" / fault.level).string() + "/" + fault.expected + "\n1 problem\n");
    }
    size_t boxes = 0;
    for (size_t at = game.output.find("MESSAGEBOX"); at != std::string::npos;
         at = game.output.find("MESSAGEBOX", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, broken.size()) << game.output;
    fs::remove_all(root);
}

TEST(MapCheckAndGame, RefuseTheSameLine) {
    ExpectTheGameAndTheCheckerRefuseAlike({
        {"Training", "agents", "0 0 1.5 1.5 0 8", "0 0 1.5 1.5 0 0",
         "agents-Training.txt:3: direction 0 is outside 1…8"},
        {"Beast", "agents", "5 1 6.5 4.5", "5 1 4.5 1.5",
         "agents-Beast.txt:7: agent entry 2 stands on row 1, column 4, which holds a tile object"},
        {"Stone", "tiles", "0 1 0\n0 0 64 64 1 0", "0 1 0\n0 0 64 64 1 7",
         "tiles-Stone.txt:8: frame draw mode 7 is outside 0…2 (0 plain, 1 masked, 2 alpha)"},
    });
}

// A tile type of 3,000 frames, each showing the grass: every cell would hold 3,000 frames.
// Both refuse its frame count before reading a frame.
TEST(MapCheckAndGame, RefuseATileTypeOfThreeThousandFrames) {
    const std::string frame = "0 0 64 64 1 0\nImages\\Tiles\\grass.tif\n";
    std::string frames = "1 3000 0\n";
    for (int i = 0; i < 3000; ++i) frames += frame;
    ExpectTheGameAndTheCheckerRefuseAlike({
        {"Training", "tiles", "1 1 0\n" + frame, frames,
         "tiles-Training.txt:3: tile type 0 has frame count 3000, more than 256"},
    });
}

}  // namespace
