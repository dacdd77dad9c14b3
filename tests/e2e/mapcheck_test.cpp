// zorva-asset mapcheck on whole level folders: a sound level says ok; broken ones list every
// problem as FILE:LINE: problem in file and line order, warnings apart, and end with the
// count and exit status 1. Pictures are looked up from the run directory, as the game does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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
// wall, a lizard beyond the last column with too wide a field of view, and a skipped kind in
// the agents file; a vision grid one column wider than the tiles grid.
TEST(MapCheck, BrokenLevelListsEveryProblemInFileAndLineOrder) {
    const std::string dir = FIXTURES + "Broken/";
    const e2e::ProcessRun run = MapCheck(FIXTURES + "Broken");
    EXPECT_EQ(
        run.output,
        dir + "tiles-Broken.txt:9: picture \"Images\\Tiles\\no-such-wall.tif\" is missing\n" +  //
            dir + "tiles-Broken.txt:12: tile type 7 is outside 0…1\n" +                         //
            dir + "agents-Broken.txt:3: agent entry 0 stands on row 0, column 0, which is not walkable\n" +
            dir + "agents-Broken.txt:5: position x 4.5 lies outside the grid (0 to below 4)\n" +  //
            dir + "agents-Broken.txt:5: field of view 7.5 is above 2π\n" +                        //
            dir +
            "agents-Broken.txt:7: warning: agent entry 2 has kind 9, which builds no agent: it is skipped\n" +
            dir +
            "vision-Broken.txt:1: warning: the vision grid is 4 × 5 cells but the tiles grid is 4 × 4\n" +
            "5 problems\n");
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

}  // namespace
