// The player's progress file: reading it (sections per mission, unknown keys passed over,
// anything that is not such a file refused), writing it back the same, a win keeping the
// best of both records, a broken file set aside and never lost; and the mission's figures
// as the closing banner writes them.
#include "game/player/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/level/mission_stats.h"

namespace {

namespace fs = std::filesystem;

struct ReadCase {
    const char* name;
    const char* text;
    bool readable;
    int missions;              // cleared missions read
    MissionProgress training;  // the Training record expected (when readable)
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

class ProgressRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProgressRead, ReadsTheClearedMissions) {
    const ReadCase& c = GetParam();
    ProgressTable table;
    std::string problem;
    EXPECT_EQ(ParseProgress(std::string(c.text, std::char_traits<char>::length(c.text)), &table, &problem),
              c.readable)
        << problem;
    if (!c.readable) {
        EXPECT_FALSE(problem.empty());
        return;
    }
    EXPECT_EQ(static_cast<int>(table.size()), c.missions);
    const auto training = table.find("Training");
    EXPECT_EQ(training == table.end() ? MissionProgress{} : training->second, c.training);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressRead,
    testing::Values(
        ReadCase{"empty", "", true, 0, {}},
        ReadCase{"one",
                 "[Training]\ncleared = true\nbest_time_s = 83.4\nfewest_lost = 1\n",
                 true,
                 1,
                 {true, 834, 1}},
        ReadCase{"two, comments, blanks and CRs",
                 "# mine\r\n\r\n[Beast]\r\ncleared = true\r\n; note\r\n[ Training "
                 "]\r\ncleared=true\r\nbest_time_s=12\r\n",
                 true,
                 2,
                 {true, 120, -1}},
        ReadCase{"not cleared", "[Training]\ncleared = false\nbest_time_s = 3.0\n", true, 0, {}},
        ReadCase{"unknown key and bad values passed over",
                 "[Training]\ncleared = true\nstars = 3\nbest_time_s = -4\nfewest_lost = many\n",
                 true,
                 1,
                 {true, -1, -1}},
        ReadCase{"two decimals", "[Training]\ncleared = true\nbest_time_s = 1.25\n", true, 1, {true, -1, -1}},
        ReadCase{"value outside a section", "cleared = true\n", false, 0, {}},
        ReadCase{"not key = value", "[Training]\ncleared\n", false, 0, {}},
        ReadCase{"empty section name", "[]\n", false, 0, {}},
        ReadCase{"unclosed section", "[Training\n", false, 0, {}},
        ReadCase{"binary",
                 "\x7f"
                 "ELF\x01\x02",
                 false,
                 0,
                 {}}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

TEST(Progress, ANulByteOrAHugeTextIsNoProgressFile) {
    ProgressTable table;
    std::string problem;
    EXPECT_FALSE(ParseProgress(std::string("[Training]\ncleared = true\n\0", 27), &table, &problem));
    EXPECT_FALSE(ParseProgress("# " + std::string(70 * 1024, 'x') + "\n", &table, &problem));
}

TEST(Progress, WhatIsWrittenReadsBackTheSame) {
    const ProgressTable table = {
        {"Training", {true, 834, 0}}, {"Beast", {true, 6005, 2}}, {"Stone", {true, -1, -1}}};
    ProgressTable read;
    std::string problem;
    ASSERT_TRUE(ParseProgress(FormatProgress(table), &read, &problem)) << problem;
    EXPECT_EQ(read, table);
    EXPECT_NE(FormatProgress(table).find("[Training]\ncleared = true\nbest_time_s = 83.4\nfewest_lost = 0\n"),
              std::string::npos)
        << FormatProgress(table);
}

// A win keeps the shorter time and the fewer losses, each on its own.
TEST(Progress, AWinKeepsTheBestOfEachFigure) {
    const MissionProgress first = AfterWin({}, 900, 2);
    EXPECT_EQ(first, (MissionProgress{true, 900, 2}));
    EXPECT_EQ(AfterWin(first, 700, 3), (MissionProgress{true, 700, 2}));
    EXPECT_EQ(AfterWin(first, 950, 0), (MissionProgress{true, 900, 0}));
}

class ProgressFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zorva-progress-" + std::to_string(getpid()));
        fs::remove_all(folder);
        path = (folder / "zorva" / "progress.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void Write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path folder;
    std::string path;
};

// No file: nothing cleared, and nothing written until a win; the win's file reads back.
TEST_F(ProgressFileTest, AWinIsWrittenAndReadByTheNextRun) {
    ProgressStore store;
    store.Load(path);
    EXPECT_EQ(store.Find("Training"), nullptr);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(store.RecordWin("Training", 615, 1));
    ProgressStore next;
    next.Load(path);
    ASSERT_NE(next.Find("Training"), nullptr);
    EXPECT_EQ(*next.Find("Training"), (MissionProgress{true, 615, 1}));
    EXPECT_EQ(next.Find("Beast"), nullptr);
}

// A broken file is renamed progress.ini.bad with its bytes, a fresh one is begun; a second
// broken file does not replace the first one kept.
TEST_F(ProgressFileTest, ABrokenFileIsKeptAsideAndAFreshOneBegun) {
    const std::string broken = std::string("\x00\x01garbage", 9);
    Write(broken);
    ProgressStore store;
    store.Load(path);
    EXPECT_TRUE(store.Table().empty());
    EXPECT_EQ(Read(path + ".bad"), broken);
    ProgressTable fresh;
    std::string problem;
    EXPECT_TRUE(ParseProgress(Read(path), &fresh, &problem)) << problem;
    EXPECT_TRUE(fresh.empty());

    Write("not a progress file\n");
    store.Load(path);
    EXPECT_EQ(Read(path + ".bad"), broken) << "the first one kept stays";
    EXPECT_EQ(Read(path + ".bad.2"), "not a progress file\n");
    ASSERT_TRUE(store.RecordWin("Stone", 100, 0));
    EXPECT_NE(Read(path).find("[Stone]"), std::string::npos);
}

// --- the mission's figures ----------------------------------------------------------------------

TEST(MissionFigures, TimesReadAsMinutesSecondsAndTenths) {
    EXPECT_EQ(FormatTenths(0), "0:00.0");
    EXPECT_EQ(FormatTenths(834), "1:23.4");
    EXPECT_EQ(FormatTenths(36000), "1:00:00.0");
    EXPECT_EQ(FormatTenths(-5), "0:00.0");
    MissionFigures figures;
    figures.frames = 45;  // a second and a half at 30 frames a second
    EXPECT_EQ(figures.Tenths(), 15);
    figures.frames = 1;  // 0.033 s, to the nearest tenth
    EXPECT_EQ(figures.Tenths(), 0);
    figures.frames = 2;  // 0.067 s
    EXPECT_EQ(figures.Tenths(), 1);
}

TEST(MissionFigures, TheBannerLinesSayTimeKillsLossesShotsAndShare) {
    MissionFigures figures;
    figures.frames = 2502;  // 83.4 s
    figures.monstersKilled = 5;
    figures.monsters = 7;
    figures.unitsLost = 1;
    figures.squad = 3;
    figures.shotsFired = 3;
    figures.shotsHit = 2;  // 66.7 %, to the nearest whole
    const std::vector<std::string> lines = MissionFigureLines(figures);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Time 1:23.4    Monsters killed 5 of 7    Units lost 1 of 3");
    EXPECT_EQ(lines[1], "Shots fired 3, 67 % hit");
    figures.shotsFired = figures.shotsHit = 0;
    EXPECT_EQ(MissionFigureLines(figures)[1], "No shots fired");
}

}  // namespace
