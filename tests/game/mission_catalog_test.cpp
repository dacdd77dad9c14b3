// The players' missions as the level select lists them: names only at each listing (a
// mission copied in appears at the next), each row's check and plan worked out when asked
// for and kept until its files change, every folder listed (one that cannot be entered
// greyed with its first problem, never dropped in silence), pictures only looked for.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_search.h"
#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/tiff.h"
#include "game/player/missions.h"

namespace {

namespace fs = std::filesystem;

// 6 rows × 8 columns: a floor walled round, the wall picture the mission's own.
const char* const TILES =
    "6 8 2\ngrass\n1 1 0\n0 0 64 64 0 0\nImages\\Tiles\\grass.tif\nwall\n0 1 0\n0 0 64 64 0 0\n"
    "Images\\Tiles\\own.tif\ngrid\n1 1 1 1 1 1 1 1\n1 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 1\n1 1 1 1 1 1 1 1\n";
const char* const VISION =
    "6 8 0\ngrid\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n";
const char* const AGENTS = "2\nhero\n0 0 1.5 1.5 0 7 300 1.4 96 40\nlizard\n1 1 6.5 4.5 0 7 280 1.6 96 5\n0\n";

class MissionCatalogTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorva-catalog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied))
            chmod(entry.path().c_str(), 0700);
        chmod(root.c_str(), 0700);
        fs::remove_all(root);
    }
    // A mission NAME whose wall picture (Images/Tiles/own.tif) is a file of `picture` bytes:
    // the catalog must only look for it, so any bytes do.
    std::string Mission(const std::string& name, const std::string& picture = "not a TIFF") {
        const std::string folder = root + "/" + name;
        fs::create_directories(folder + "/Images/Tiles");
        Write(folder + "/tiles-" + name + ".txt", TILES);
        Write(folder + "/agents-" + name + ".txt", AGENTS);
        Write(folder + "/vision-" + name + ".txt", VISION);
        Write(folder + "/Images/Tiles/own.tif", picture);
        return folder;
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string root;
};

TEST_F(MissionCatalogTest, ListsEveryFolderByNameAndAMissionCopiedInAtTheNextListing) {
    Mission("beta");
    Mission("Alpha");
    fs::create_directories(root + "/empty");
    fs::create_directories(root + "/.hidden");
    Write(root + "/notes.txt", "not a folder");
    MissionCatalog catalog;
    catalog.Refresh(root);
    EXPECT_EQ(catalog.WorkedOut(), 0) << "listing opens no file";
    ASSERT_EQ(catalog.Count(), 3u);
    EXPECT_EQ(catalog.Folder(0), root + "/Alpha");
    EXPECT_EQ(catalog.Folder(1), root + "/beta");
    EXPECT_EQ(catalog.Folder(2), root + "/empty");
    Mission("Copied");
    catalog.Refresh(root);
    ASSERT_EQ(catalog.Count(), 4u);
    EXPECT_EQ(catalog.Folder(2), root + "/Copied");
    // The command line's mission first, listed once.
    catalog.Refresh(root, root + "/./beta");
    ASSERT_EQ(catalog.Count(), 4u);
    EXPECT_EQ(catalog.Folder(0), root + "/./beta");
    EXPECT_EQ(catalog.Folder(1), root + "/Alpha");
}

TEST_F(MissionCatalogTest, AGoodMissionHasAPlanOfItsGridAndNoProblem) {
    Mission("Cave");
    MissionCatalog catalog;
    catalog.Refresh(root);
    const MissionSummary& summary = catalog.Summary(0);
    EXPECT_EQ(summary.problem, "");
    EXPECT_EQ(summary.rows, 6);
    EXPECT_EQ(summary.columns, 8);
    ASSERT_EQ(summary.plan.width, MISSION_PICTURE_SIDE);  // 8 × 6 cells in 44 × 33
    ASSERT_EQ(summary.plan.height, 33);
    // A wall in the corner, floor inside, the hero (blue) near the top left, the lizard (red) near the bottom right.
    const uint8_t* corner = summary.plan.At(0, 0);
    const uint8_t* floor = summary.plan.At(22, 16);
    EXPECT_NE(std::vector<uint8_t>(corner, corner + 3), std::vector<uint8_t>(floor, floor + 3));
    const uint8_t* hero = summary.plan.At(8, 8);
    EXPECT_GT(hero[2], hero[0]) << "blue";
    const uint8_t* lizard = summary.plan.At(35, 24);
    EXPECT_GT(lizard[0], lizard[2]) << "red";
}

struct GreyCase {
    const char* name;
    std::function<void(const std::string& folder)> spoil;
    const char* problem;  // part of the row's problem
};

// Every folder that cannot be entered is listed greyed with its first problem.
TEST_F(MissionCatalogTest, AMissionThatCannotBeEnteredIsGreyedWithItsReason) {
    const std::vector<GreyCase> cases = {
        {"a missing file", [](const std::string& f) { fs::remove(f + "/vision-M.txt"); }, "vision-M.txt: the file is missing"},
        {"a FIFO for its tiles",
         [](const std::string& f) {
             fs::remove(f + "/tiles-M.txt");
             mkfifo((f + "/tiles-M.txt").c_str(), 0600);
         },
         "tiles-M.txt: a FIFO stands there"},
        {"a folder for its agents",
         [](const std::string& f) {
             fs::remove(f + "/agents-M.txt");
             fs::create_directory(f + "/agents-M.txt");
         },
         "agents-M.txt: a folder stands there"},
        {"a broken tiles file", [](const std::string& f) { Write(f + "/tiles-M.txt", "6 8 0\n"); }, "tiles-M.txt:1: "},
        {"a missing picture", [](const std::string& f) { fs::remove(f + "/Images/Tiles/own.tif"); },
         "picture \"Images\\Tiles\\own.tif\" is missing"},
        {"no permission", [](const std::string& f) { chmod(f.c_str(), 0); }, "cannot be read (Permission denied)"},
    };
    for (const GreyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root + "/M");
        const std::string folder = Mission("M");
        c.spoil(folder);
        if (std::string(c.name) == "no permission" && access(folder.c_str(), R_OK) == 0) {
            chmod(folder.c_str(), 0700);
            continue;  // this process reads every folder
        }
        MissionCatalog catalog;
        catalog.Refresh(root);
        ASSERT_EQ(catalog.Count(), 1u);
        const MissionSummary& summary = catalog.Summary(0);
        EXPECT_NE(summary.problem.find(c.problem), std::string::npos) << summary.problem;
        EXPECT_TRUE(summary.plan.rgb.empty());
        chmod(folder.c_str(), 0700);
    }
}

TEST_F(MissionCatalogTest, ANameTheListCannotShowIsGreyed) {
    Mission("Two\nLines");
    Mission(std::string("bad\xFF"));
    MissionCatalog catalog;
    catalog.Refresh(root);
    ASSERT_EQ(catalog.Count(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_NE(catalog.Summary(i).problem, "") << catalog.Folder(i);
}

// A summary is worked out once, then kept while the files stay as they were; a changed file
// (its size or time) or a removed one makes it be worked out again.
TEST_F(MissionCatalogTest, ASummaryIsKeptUntilItsFilesChange) {
    const std::string folder = Mission("Cave");
    MissionCatalog catalog;
    catalog.Refresh(root);
    EXPECT_EQ(catalog.Summary(0).problem, "");
    EXPECT_EQ(catalog.Summary(0).problem, "");
    catalog.Refresh(root);
    EXPECT_EQ(catalog.Summary(0).problem, "");
    EXPECT_EQ(catalog.WorkedOut(), 1);
    Write(folder + "/tiles-Cave.txt", "6 8 0\n");
    EXPECT_NE(catalog.Summary(0).problem, "");
    EXPECT_EQ(catalog.WorkedOut(), 2);
    Write(folder + "/tiles-Cave.txt", TILES);
    EXPECT_EQ(catalog.Summary(0).problem, "");
    fs::remove(folder + "/agents-Cave.txt");
    EXPECT_NE(catalog.Summary(0).problem, "");
    EXPECT_EQ(catalog.WorkedOut(), 4);
}

TEST(MissionNames, TheLevelSelectShowsUtf8NamesWithoutControlsOrEdgeBlanks) {
    struct Case {
        std::string name;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"Cave", true},           {"My first map", true},     {"\xC3\xA9t\xC3\xA9", true},
        {"\xE6\x9D\xB1\xF0\x9F\x98\x80", true}, {std::string(244, 'x'), true}, {std::string(245, 'x'), false},
        {"", false},              {".", false},               {"..", false},
        {" lead", false},         {"trail ", false},          {"Two\nLines", false},
        {"tab\t", false},         {"del\x7F", false},         {"a/b", false},
        {"a\\b", false},          {"\xFF", false},            {"\xC3", false},
        {"\xC0\xAF", false},      {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionNameProblem(c.name).empty(), c.shown) << "\"" << c.name << "\": " << MissionNameProblem(c.name);
}

}  // namespace

namespace {

// A picture of width × 1 pixels as the game writes TIFF files.
std::string TiffOf(int width) {
    Image image;
    if (!image.Allocate(width, 1, FORMAT_24BIT)) return "";
    const std::string path = "/tmp/zorva-catalog-picture-" + std::to_string(getpid()) + ".tif";
    if (!SaveTiff(path.c_str(), &image)) return "";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

std::unique_ptr<MissionListing> Listed(const std::string& folder) {
    auto mission = std::make_unique<MissionListing>();
    mission->folder = folder;
    mission->files = LevelFilesOf(folder);
    mission->lazy = true;
    return mission;
}

}  // namespace

// A picture the game cannot decode: the row is enterable as listed (pictures only looked
// for), greyed with the decoder's problem once the row is selected, and no box is shown on
// the way; a picture that decodes keeps it enterable.
TEST_F(MissionCatalogTest, APictureThatDoesNotDecodeGreysTheSelectedRowWithoutABox) {
    struct Case {
        const char* name;
        std::string picture;
        const char* problem;  // part of the problem once decoded; empty: enterable
    };
    const std::string good = TiffOf(4), wide = TiffOf(4000);
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(wide.empty());
    const Case cases[] = {
        {"a picture that decodes", good, ""},
        {"a row past the reader's buffer", wide,
         "picture \"Images\\Tiles\\own.tif\" does not load: a row of 12000 bytes does not fit"},
        {"text, not a TIFF", "not a TIFF", "picture \"Images\\Tiles\\own.tif\" does not load"},
        {"an empty file", "", "picture \"Images\\Tiles\\own.tif\" does not load: the file has 0 bytes"},
    };
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root + "/M");
        const std::unique_ptr<MissionListing> listed = Listed(Mission("M", c.picture));
        MissionListing& mission = *listed;
        const size_t boxes = backend.MessageBoxes().size();
        SummarizeListed(mission);
        EXPECT_EQ(mission.problem, "") << "listed before its pictures are decoded";
        EXPECT_EQ(mission.picture.width, MISSION_PICTURE_SIDE);
        DecodeListed(mission);
        if (c.problem[0] == '\0') {
            EXPECT_EQ(mission.problem, "");
        } else {
            EXPECT_EQ(mission.problem.rfind(root + "/M/tiles-M.txt:9: ", 0), 0u) << mission.problem;
            EXPECT_NE(mission.problem.find(c.problem), std::string::npos) << mission.problem;
        }
        EXPECT_TRUE(mission.decoded);
        EXPECT_EQ(backend.MessageBoxes().size(), boxes);
        // Entering checks the same way and says the same.
        MapProblem first;
        EXPECT_EQ(RecheckMission(mission, &first), c.problem[0] == '\0');
        if (c.problem[0] != '\0') {
            EXPECT_NE(first.Format().find(c.problem), std::string::npos);
        }
        EXPECT_EQ(backend.MessageBoxes().size(), boxes);
    }
}

// What stands where a mission or its picture should be is named: a missing folder, a plain
// file for a folder, a FIFO, a device or a folder for a picture.
TEST_F(MissionCatalogTest, EnteringSaysWhatStandsWhereTheMissionOrItsPictureShouldBe) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the mission's folder
        const char* problem;                // the whole problem after the folder's path
    };
    const std::string picture = "/Images/Tiles/own.tif";
    auto spoiled = [this, picture](const std::function<void(const std::string&)>& spoil) {
        return [this, picture, spoil] {
            fs::remove_all(root + "/M");
            const std::string folder = Mission("M");
            fs::remove(folder + picture);
            spoil(folder + picture);
            return folder;
        };
    };
    const Case cases[] = {
        {"no folder", [this] { return root + "/gone"; }, ":0: the folder is missing"},
        {"a plain file", [this] { Write(root + "/plain", "text"); return root + "/plain"; },
         ":0: not a folder but a file"},
        {"a FIFO picture", spoiled([](const std::string& p) { mkfifo(p.c_str(), 0600); }),
         "/tiles-M.txt:9: picture \"Images\\Tiles\\own.tif\" is a FIFO, not a file"},
        {"/dev/zero for a picture", spoiled([](const std::string& p) { fs::create_symlink("/dev/zero", p); }),
         "/tiles-M.txt:9: picture \"Images\\Tiles\\own.tif\" is a device, not a file"},
        {"a folder for a picture", spoiled([](const std::string& p) { fs::create_directory(p); }),
         "/tiles-M.txt:9: picture \"Images\\Tiles\\own.tif\" is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MissionListing> listed = Listed(c.make());
        MissionListing& mission = *listed;
        MapProblem first;
        EXPECT_FALSE(RecheckMission(mission, &first));
        EXPECT_EQ(first.Format(), mission.folder + c.problem);
        EXPECT_EQ(mission.problem, first.Format());
    }
}
