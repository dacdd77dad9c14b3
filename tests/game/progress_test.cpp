// The player's progress file: reading it (sections per mission, unknown keys passed over,
// anything that is not such a file refused), writing it back the same whatever the missions
// are named, a win merged into the file as it is on disk and keeping the best of both records,
// the player's own lines kept, a broken file set aside and never lost, one the game may not
// open left alone; and the mission's figures as the closing banner writes them.
#include "game/player/progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/atomic_file.h"
#include "engine/debuglog.h"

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
        ReadCase{"byte-order mark", "\xEF\xBB\xBF[Training]\ncleared = true\nfewest_lost = 2\n", true, 1,
                 {true, -1, 2}},
        ReadCase{"case folded", "[Training]\nCleared = TRUE\nBEST_TIME_S = 9.5\n", true, 1, {true, 95, -1}},
        ReadCase{"when last cleared", "[Training]\ncleared = true\nlast_cleared = 1797500000\n", true, 1,
                 {true, -1, -1, 1797500000}},
        ReadCase{"a folder's record is not the shipped one's",
                 "[missions/Training]\ncleared = true\nbest_time_s = 1\n", true, 1, {}},
        ReadCase{"both", "[missions/Training]\ncleared = true\n[Training]\ncleared = true\nbest_time_s = 2\n",
                 true, 2, {true, 20, -1}},
        ReadCase{"escaped name", "[%54raining]\ncleared = true\n", true, 1, {true, -1, -1}},
        ReadCase{"value outside a section", "cleared = true\n", false, 0, {}},
        ReadCase{"not key = value", "[Training]\ncleared\n", false, 0, {}},
        ReadCase{"empty section name", "[]\n", false, 0, {}},
        ReadCase{"blank section name", "[  ]\n", false, 0, {}},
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
    EXPECT_FALSE(ParseProgress("# " + std::string(PROGRESS_LARGEST_TEXT, 'x') + "\n", &table, &problem));
    EXPECT_TRUE(ParseProgress("# " + std::string(PROGRESS_LARGEST_TEXT - 3, 'x') + "\n", &table, &problem));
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

// The folder names that broke the file or shared a shipped mission's record, and others that
// could: every one is a record of its own and reads back as written.
TEST(Progress, EveryFolderNameGetsARecordOfItsOwnThatReadsBack) {
    const std::vector<std::string> names = {
        "Training", "Two\nLines", " ", "  padded  ", "a]b", "[x]", "50%", "%41", "tab\there", "cr\r",
        "#not a comment", ";nor this", "key = value", "\xC3\xA9t\xC3\xA9", "\xFF\xFE", std::string(255, 'z'),
        "missions/Training", "\x7F"};
    ProgressTable table = {{"Training", {true, 2, 0}}};
    for (size_t i = 0; i < names.size(); ++i)
        table[FolderMissionKey(names[i])] = {true, static_cast<int32_t>(100 + i), 1, 1797500000};
    const std::string text = FormatProgress(table);
    ProgressTable read;
    std::string problem;
    ASSERT_TRUE(ParseProgress(text, &read, &problem)) << problem << "\n" << text;
    EXPECT_EQ(read, table);
    EXPECT_NE(FolderMissionKey("Training"), "Training");
    // Every section is one line: no name added a line of its own.
    size_t sections = 0;
    for (size_t at = 0; (at = text.find("\n[", at)) != std::string::npos; ++at) ++sections;
    EXPECT_EQ(sections, table.size());
}

MissionProgress RandomRecord(std::mt19937& random) {
    MissionProgress record;
    record.cleared = true;
    record.bestTenths = static_cast<int32_t>(random() % 4) == 0 ? -1 : static_cast<int32_t>(random() % 3600000);
    record.fewestLost = static_cast<int32_t>(random() % 4) == 0 ? -1 : static_cast<int32_t>(random() % 1000);
    record.lastCleared = static_cast<int32_t>(random() % 4) == 0 ? 0 : 1700000000 + random() % 100000000;
    return record;
}

// Any byte but '/' and NUL, as a folder name may hold; sometimes only blanks and brackets.
std::string RandomFolderName(std::mt19937& random) {
    const std::string awkward = " \t\r\n[]%=#;";
    std::string name;
    const size_t length = 1 + random() % 40;
    for (size_t i = 0; i < length; ++i) {
        char c = random() % 2 == 0 ? awkward[random() % awkward.size()] : static_cast<char>(1 + random() % 255);
        name += c == '/' ? '_' : c;
    }
    return name;
}

// Format, then parse, gives the same records; and a win merged into a file the player wrote
// lines of his own into reads back as the records merged, whatever the names.
TEST(Progress, WhatTheGameWritesItsReaderReadsBackTheSame) {
    std::mt19937 random(38);
    for (int round = 0; round < 300; ++round) {
        ProgressTable table;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            table[random() % 3 == 0 ? std::string("Shipped") + std::to_string(i) : FolderMissionKey(RandomFolderName(random))] =
                RandomRecord(random);
        ProgressTable read;
        std::string problem;
        const std::string text = FormatProgress(table);
        ASSERT_TRUE(ParseProgress(text, &read, &problem)) << problem << "\n" << text;
        ASSERT_EQ(read, table) << text;

        // The player's lines around it, then a win of a mission old or new.
        const std::string own = (round % 2 ? "\xEF\xBB\xBF# mine\r\n" : "# mine\n") + text + "; trailing note";
        const std::string won = random() % 2 == 0 && !table.empty() ? table.begin()->first
                                                                    : FolderMissionKey(RandomFolderName(random));
        ProgressTable merged = table;
        merged[won] = AfterWin(merged[won], static_cast<int32_t>(random() % 1000), 0);
        const std::string updated = UpdateProgressText(own, merged, {won}, {});
        ASSERT_TRUE(ParseProgress(updated, &read, &problem)) << problem << "\n" << updated;
        ASSERT_EQ(read, merged) << updated;
        EXPECT_NE(updated.find("# mine"), std::string::npos);
        EXPECT_NE(updated.find("; trailing note"), std::string::npos);
    }
}

struct UpdateCase {
    const char* name;
    const char* text;
    const char* changed;  // the key won ("" for none)
    const char* dropped;  // the key dropped ("" for none)
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const UpdateCase& c) { return out << c.name; }

class ProgressUpdate : public testing::TestWithParam<UpdateCase> {};

// Training is won in 12.3 s with no loss; the table holds it and the file's Beast.
TEST_P(ProgressUpdate, RewritesOnlyTheLinesTheGameOwns) {
    const UpdateCase& c = GetParam();
    const ProgressTable table = {{"Training", {true, 123, 0}}, {"Beast", {true, 50, 1}}};
    std::set<std::string> changed, dropped;
    if (*c.changed != '\0') changed.insert(c.changed);
    if (*c.dropped != '\0') dropped.insert(c.dropped);
    EXPECT_EQ(UpdateProgressText(c.text, table, changed, dropped), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressUpdate,
    testing::Values(
        UpdateCase{"comments and unknown keys stay where they are",
                   "# my notes\n[Training]\n; first try\ncleared = TRUE\nbest_time_s = 20\nstars = 3\n", "Training", "",
                   "# my notes\n[Training]\ncleared = true\nbest_time_s = 12.3\nfewest_lost = 0\n; first try\nstars = 3\n"},
        UpdateCase{"a mission the file lacks is appended; the others stay byte for byte",
                   "[Beast]\ncleared = true\nbest_time_s = 5.0\n# the end", "Training", "",
                   "[Beast]\ncleared = true\nbest_time_s = 5.0\n# the end\n\n[Training]\ncleared = true\n"
                   "best_time_s = 12.3\nfewest_lost = 0\n"},
        UpdateCase{"CRLF line ends and the byte-order mark stay",
                   "\xEF\xBB\xBF[Training]\r\ncleared = true\r\n", "Training", "",
                   "\xEF\xBB\xBF[Training]\r\ncleared = true\r\nbest_time_s = 12.3\r\nfewest_lost = 0\r\n"},
        UpdateCase{"a second section of the mission loses its owned lines only",
                   "[Training]\ncleared = true\n[Training]\nfewest_lost = 4\nnote = x\n", "Training", "",
                   "[Training]\ncleared = true\nbest_time_s = 12.3\nfewest_lost = 0\n[Training]\nnote = x\n"},
        UpdateCase{"a dropped record goes with its lines",
                   "# top\n[Beast]\ncleared = true\n# Beast's\n[Training]\ncleared = true\n", "", "Beast",
                   "# top\n[Training]\ncleared = true\n"},
        UpdateCase{"nothing changed: the same bytes", "[Beast]\ncleared = true\nx = 1", "", "",
                   "[Beast]\ncleared = true\nx = 1\n"}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return "case" + std::to_string(info.index); });

TEST(Progress, OnlyTheRecordsClearedLongestAgoAreDropped) {
    ProgressTable table = {{"a", {true, 1, 0, 300}}, {"b", {true, 1, 0, 0}}, {"c", {true, 1, 0, 100}},
                           {"d", {true, 1, 0, 200}}, {"e", {true, 1, 0, 0}}};
    EXPECT_TRUE(DropOldest(&table, 5, "").empty());
    EXPECT_EQ(DropOldest(&table, 3, "e"), (std::set<std::string>{"b", "c"}));
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.count("e"), 1u) << "the mission just won stays";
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
    void TearDown() override {
        debugLog.Attach(nullptr);
        if (log != nullptr) std::fclose(log);
        chmod(path.c_str(), 0600);
        fs::remove_all(folder);
    }
    // What the store logs from now on.
    void CaptureLog() {
        log = std::tmpfile();
        debugLog.Attach(log);
    }
    std::string LogText() const {
        std::fflush(log);
        std::rewind(log);
        std::string text;
        for (int c; (c = std::fgetc(log)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    static ProgressTable ReadTable(const std::string& file) {
        ProgressTable table;
        std::string problem;
        EXPECT_TRUE(ParseProgress(Read(file), &table, &problem)) << problem;
        return table;
    }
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
    std::FILE* log = nullptr;
};

// No file: nothing cleared, and nothing written until a win; the win's file reads back.
TEST_F(ProgressFileTest, AWinIsWrittenAndReadByTheNextRun) {
    ProgressStore store;
    store.Load(path);
    EXPECT_EQ(store.Find("Training"), nullptr);
    EXPECT_FALSE(fs::exists(path));
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    ASSERT_TRUE(store.RecordWin("Training", 615, 1));
    ProgressStore next;
    next.Load(path);
    ASSERT_NE(next.Find("Training"), nullptr);
    EXPECT_EQ(next.Find("Training")->bestTenths, 615);
    EXPECT_EQ(next.Find("Training")->fewestLost, 1);
    EXPECT_GE(next.Find("Training")->lastCleared, before) << "when it was cleared";
    EXPECT_EQ(next.Find("Beast"), nullptr);
}

// Two games at once: each win goes into the file as it is on disk, and only improves it.
TEST_F(ProgressFileTest, TwoGamesAtOnceKeepEachOthersWins) {
    ProgressStore first, second;
    first.Load(path);
    second.Load(path);
    ASSERT_TRUE(first.RecordWin("Training", 2, 0));
    ASSERT_TRUE(second.RecordWin("Beast", 16, 1));
    ASSERT_TRUE(second.RecordWin("Training", 16, 3));  // slower: the first game's 0.2 s stays
    const ProgressTable table = ReadTable(path);
    ASSERT_EQ(table.size(), 2u) << Read(path);
    EXPECT_EQ(table.at("Training").bestTenths, 2);
    EXPECT_EQ(table.at("Training").fewestLost, 0);
    EXPECT_EQ(table.at("Beast").bestTenths, 16);
    // The second game now shows the first one's record too.
    ASSERT_NE(second.Find("Training"), nullptr);
    EXPECT_EQ(second.Find("Training")->bestTenths, 2);
}

// A shipped mission and a folder of the same name keep records of their own.
TEST_F(ProgressFileTest, AFolderNamedLikeAShippedMissionHasARecordOfItsOwn) {
    ProgressStore store;
    store.Load(path);
    ASSERT_TRUE(store.RecordWin(FolderMissionKey("Training"), 16, 0));
    EXPECT_EQ(store.Find("Training"), nullptr);
    ASSERT_TRUE(store.RecordWin(FolderMissionKey("Two\nLines"), 30, 0));
    ProgressStore next;
    next.Load(path);
    EXPECT_EQ(next.Find("Training"), nullptr) << Read(path);
    ASSERT_NE(next.Find(FolderMissionKey("Training")), nullptr);
    ASSERT_NE(next.Find(FolderMissionKey("Two\nLines")), nullptr) << Read(path);
    EXPECT_EQ(next.Find(FolderMissionKey("Two\nLines"))->bestTenths, 30);
    EXPECT_FALSE(fs::exists(path + ".bad"));
}

// The player's own file: a byte-order mark, values in capitals and comments are read, and
// the next win keeps every line the game does not own.
TEST_F(ProgressFileTest, APlayersOwnLinesSurviveAWin) {
    Write("\xEF\xBB\xBF# kept by hand\n[Beast]\ncleared = TRUE\nmood = grim\n");
    ProgressStore store;
    store.Load(path);
    ASSERT_NE(store.Find("Beast"), nullptr);
    ASSERT_TRUE(store.RecordWin("Stone", 100, 0));
    const std::string text = Read(path);
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF# kept by hand\n[Beast]\ncleared = TRUE\nmood = grim\n", 0), 0u) << text;
    EXPECT_EQ(ReadTable(path).size(), 2u);
    EXPECT_FALSE(fs::exists(path + ".bad"));
}

// More missions cleared than the file keeps: the file stays one its reader takes, the
// records cleared longest ago go, with a line in the log.
TEST_F(ProgressFileTest, ManyWinsNeverMakeAFileTooLargeToRead) {
    ProgressTable many;
    for (size_t i = 0; i < MOST_PROGRESS_RECORDS + 20; ++i)
        many[FolderMissionKey(std::string(240, 'm') + std::to_string(i) + "%]")] = {true, 36000, 999, 1000 + int64_t(i)};
    many.erase(many.begin());
    Write(FormatProgress(many));  // a file a player may have filled by hand
    CaptureLog();
    ProgressStore store;
    store.Load(path);
    ASSERT_EQ(store.Table().size(), MOST_PROGRESS_RECORDS + 19) << LogText();
    ASSERT_TRUE(store.RecordWin(FolderMissionKey(std::string(255, '\n')), 10, 0)) << store.Problem();
    const std::string text = Read(path);
    EXPECT_LE(text.size(), PROGRESS_LARGEST_TEXT);
    const ProgressTable table = ReadTable(path);
    EXPECT_EQ(table.size(), MOST_PROGRESS_RECORDS);
    EXPECT_EQ(table.count(FolderMissionKey(std::string(255, '\n'))), 1u);
    EXPECT_NE(LogText().find("cleared longest ago, is dropped"), std::string::npos) << LogText();
}

// A file far over the limit (here sparse, 1 GB) is refused as too large without being read.
TEST_F(ProgressFileTest, AHugeFileIsSetAsideUnread) {
    Write("[Training]\ncleared = true\n");
    fs::resize_file(path, 1024u * 1024 * 1024);
    CaptureLog();
    ProgressStore store;
    store.Load(path);
    EXPECT_TRUE(store.Table().empty());
    EXPECT_EQ(fs::file_size(path + ".bad"), 1024u * 1024 * 1024);
    EXPECT_NE(LogText().find("larger than 1024 KiB"), std::string::npos) << LogText();
}

// A file the game may not open stays where it is; the run's wins are kept in memory, the
// log says why once, and each win says it was not kept.
TEST_F(ProgressFileTest, AFileThatCannotBeOpenedIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"no permission",
         [&] {
             Write("[Beast]\ncleared = true\n");
             chmod(path.c_str(), 0);
         },
         "Permission denied"},
        {"a loop of links",
         [&] {
             fs::create_directories(fs::path(path).parent_path());
             fs::create_symlink(path, path);
         },
         "Too many levels of symbolic links"},
        {"a FIFO",
         [&] {
             fs::create_directories(fs::path(path).parent_path());
             mkfifo(path.c_str(), 0600);
         },
         "FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        c.make();
        if (std::string(c.name) == "no permission" && access(path.c_str(), R_OK) == 0) continue;  // root
        CaptureLog();
        ProgressStore store;
        store.Load(path);
        EXPECT_FALSE(store.RecordWin("Training", 50, 0));
        EXPECT_NE(store.Problem().find(c.why), std::string::npos) << store.Problem();
        EXPECT_NE(store.Reason().find(c.why), std::string::npos) << store.Reason();
        ASSERT_NE(store.Find("Training"), nullptr) << "kept for the run";
        EXPECT_FALSE(store.RecordWin("Stone", 50, 0));
        const std::string logged = LogText();
        EXPECT_NE(logged.find(c.why), std::string::npos) << logged;
        EXPECT_NE(logged.find("will not be kept"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("will not be kept"), logged.rfind("will not be kept")) << "said once";
        EXPECT_FALSE(fs::exists(path + ".bad"));
        struct stat info;
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << "still there";
        debugLog.Attach(nullptr);
        std::fclose(log);
        log = nullptr;
        chmod(path.c_str(), 0600);
    }
}

// With every name for a kept file taken, nothing is replaced: the file stays, the log says so.
TEST_F(ProgressFileTest, AKeptFileIsNeverReplaced) {
    Write("kept\n");
    fs::rename(path, path + ".bad");
    for (int n = 2; n <= MOST_ASIDE_NAMES; ++n) fs::copy_file(path + ".bad", path + ".bad-" + std::to_string(n));
    Write("broken\n");
    CaptureLog();
    ProgressStore store;
    store.Load(path);
    EXPECT_EQ(Read(path), "broken\n");
    EXPECT_EQ(Read(path + ".bad-" + std::to_string(MOST_ASIDE_NAMES)), "kept\n");
    EXPECT_NE(LogText().find("are all taken"), std::string::npos) << LogText();
    EXPECT_FALSE(store.RecordWin("Training", 10, 0));
    EXPECT_EQ(Read(path), "broken\n");
}

// A win that cannot be written says why, in the log and to the caller.
TEST_F(ProgressFileTest, AFailedSaveSaysWhy) {
    fs::create_directories(folder);
    std::ofstream(folder / "zorva") << "a file where the folder should be";
    CaptureLog();
    ProgressStore store;
    store.Load(path);
    EXPECT_FALSE(store.RecordWin("Training", 10, 0));
    EXPECT_NE(store.Problem().find("Not a directory"), std::string::npos) << store.Problem();
    EXPECT_EQ(store.Reason(), "Not a directory");
    EXPECT_NE(LogText().find("Not a directory"), std::string::npos) << LogText();
    ASSERT_NE(store.Find("Training"), nullptr);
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
    EXPECT_EQ(Read(path + ".bad-2"), "not a progress file\n");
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
