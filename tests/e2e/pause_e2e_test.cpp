// The pause menu, the player's own keys and the progress in the real game, run by
// zorva-headless: Escape (or P, or the Pause key) freezes the level, whose state stays the
// same frame after frame until it is resumed; --settings plays with that file's keys and
// never writes it; a win is kept in progress.ini and marked on the next run's level select;
// a broken progress file is set aside. Each run has a data folder (XDG_DATA_HOME) of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;
using e2e::Json;

const std::string RUN_DIR = ZORVA_RUN_DIR;

std::string Scratch(const std::string& name) { return RUN_DIR + "/pause-e2e-" + name; }

// One run's folders: the data folder the game keeps progress in, removed afterwards.
class PauseRun : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zorva-pause-e2e-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        fs::remove_all(root);
        for (const std::string& file : scratch) std::remove(file.c_str());
    }

    // Runs zorva-headless in `folder` (the run directory by default) with the script; writes
    // the state after each frame of `states` and the picture of each of `dumps`.
    e2e::ProcessRun Run(const std::string& script, int frames, const std::vector<int>& states,
                        const std::vector<int>& dumps = {}, const std::string& options = "",
                        const std::string& folder = RUN_DIR) {
        const std::string scriptPath = Scratch("script");
        std::ofstream(scriptPath) << script;
        scratch.push_back(scriptPath);
        std::string command = "cd '" + folder + "' && XDG_DATA_HOME='" + (root / "data").string() + "' " +
                              ZORVA_HEADLESS + " --uncapped --frames " + std::to_string(frames) +
                              " --script " + scriptPath + " " + options;
        for (int frame : states) {
            scratch.push_back(Scratch("state-" + std::to_string(frame) + ".json"));
            command += " --state " + std::to_string(frame) + ":" + scratch.back();
        }
        for (int frame : dumps) {
            scratch.push_back(Scratch("frame-" + std::to_string(frame) + ".ppm"));
            command += " --dump " + std::to_string(frame) + ":" + scratch.back();
        }
        return e2e::RunCommand(command);
    }

    static std::string StateText(int frame) {
        return e2e::ReadAll(Scratch("state-" + std::to_string(frame) + ".json"));
    }
    static Json State(int frame) { return e2e::ParsedJson(StateText(frame)); }
    static std::string WithoutFrame(const std::string& dump) {
        return std::regex_replace(dump, std::regex("\"frame\": *[0-9]+"), "\"frame\": _");
    }
    static e2e::Rgb Frame(int frame) {
        return e2e::ReadPpm(Scratch("frame-" + std::to_string(frame) + ".ppm"));
    }
    std::string ProgressFile() const { return (root / "data" / "zorva" / "progress.ini").string(); }

    fs::path root;
    std::vector<std::string> scratch;
};

// Title to select by a held Space, then key 1: Training is entered in frame ENTER.
constexpr int ENTER = 30;
const std::string TO_TRAINING = "0 key down 32\n21 key up 32\n29 key down 49\n30 key up 49\n";

std::vector<int> Range(int first, int last) {
    std::vector<int> frames;
    for (int frame = first; frame <= last; ++frame) frames.push_back(frame);
    return frames;
}

double PlayerX(const Json& state) { return state["level"]["agents"][0]["x"].number; }
double PlayerY(const Json& state) { return state["level"]["agents"][0]["y"].number; }

// Escape in frame 40 pauses while D stays held: from then on every state is the same but for
// its frame number, for thirty frames and more, and the picture stands still; Escape again in
// frame 72 resumes and the walk goes on.
TEST_F(PauseRun, EscapeFreezesTheLevelAndEscapeResumesIt) {
    std::vector<int> states = Range(40, 71);
    states.push_back(76);
    const e2e::ProcessRun run = Run(TO_TRAINING +
                                        "33 key down 68\n"                 // walking right, held throughout
                                        "39 key down 27\n40 key up 27\n"   // paused in frame 40
                                        "71 key down 27\n72 key up 27\n",  // resumed in frame 72
                                    78, states, {45, 70});
    ASSERT_NE(run.output.find("frames=78 status=19 exit=0"), std::string::npos) << run.output;
    const std::string frozen = WithoutFrame(StateText(40));
    ASSERT_FALSE(frozen.empty());
    EXPECT_EQ(State(40)["game_state"].Int(), 1);
    for (int frame = 41; frame <= 71; ++frame)
        EXPECT_EQ(WithoutFrame(StateText(frame)), frozen) << "frame " << frame;
    EXPECT_GT(PlayerX(State(76)), PlayerX(State(71))) << "the walk goes on after Escape";
    const e2e::Rgb a = Frame(45), b = Frame(70);
    ASSERT_FALSE(a.bytes.empty());
    EXPECT_EQ(a.bytes, b.bytes) << "the paused picture stands still";
}

// P, and the Pause key, open the pause menu in a level and close it again.
TEST_F(PauseRun, PAndThePauseKeyPauseAndResume) {
    for (int key : {80, 19}) {
        SCOPED_TRACE("key " + std::to_string(key));
        const std::string k = std::to_string(key);
        const e2e::ProcessRun run = Run(TO_TRAINING + "33 key down 68\n39 key down " + k + "\n40 key up " +
                                            k + "\n60 key down " + k + "\n61 key up " + k + "\n",
                                        68, {40, 41, 59, 67});
        ASSERT_NE(run.output.find("frames=68 status=19 exit=0"), std::string::npos) << run.output;
        EXPECT_EQ(WithoutFrame(StateText(59)), WithoutFrame(StateText(40)));
        EXPECT_EQ(WithoutFrame(StateText(41)), WithoutFrame(StateText(40)));
        EXPECT_EQ(State(59)["game_state"].Int(), 1);
        EXPECT_GT(PlayerX(State(67)), PlayerX(State(59))) << "resumed";
    }
}

// --settings: the file's keys drive the level (up on I, not on W), a value naming no key keeps
// its default and is logged, and the file is never written.
TEST_F(PauseRun, TheSettingsFilesKeysDriveTheLevelAndTheFileIsNeverWritten) {
    const std::string settings = (root / "settings.ini").string();
    struct Case {
        const char* text;
        bool upOnW, upOnI;
        const char* logged;  // a line the log must hold, or ""
    } cases[] = {
        {"# mine\nkey_move_up = I\nmusic_volume = 20\n", false, true, ""},
        {"key_move_up = Nonsense\n", true, false, "key_move_up = Nonsense names no key; W is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(settings, std::ios::binary) << c.text;
        struct stat before {};
        ASSERT_EQ(stat(settings.c_str(), &before), 0);
        const e2e::ProcessRun run = Run(TO_TRAINING +
                                            "32 key down 87\n42 key up 87\n"   // W
                                            "45 key down 73\n55 key up 73\n",  // I
                                        60, {32, 43, 57}, {}, "--settings " + settings);
        ASSERT_NE(run.output.find("frames=60 status=19 exit=0"), std::string::npos) << run.output;
        EXPECT_EQ(PlayerY(State(43)) < PlayerY(State(32)), c.upOnW);
        EXPECT_EQ(PlayerY(State(57)) < PlayerY(State(43)), c.upOnI);
        EXPECT_EQ(e2e::ReadAll(settings), c.text);
        struct stat after {};
        ASSERT_EQ(stat(settings.c_str(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        if (*c.logged != '\0') {
            EXPECT_NE(e2e::ReadAll(RUN_DIR + "/debug.txt").find(c.logged), std::string::npos);
        }
    }
    EXPECT_NE(Run("", 1, {}, {}, "--settings " + (root / "missing.ini").string()).exitStatus, 0);
}

// Mean difference per channel between the frame's and the picture's pixels in a box.
double BoxDifference(const e2e::Rgb& frame, const e2e::Rgb& picture, int left, int top, int right,
                     int bottom) {
    if (frame.bytes.empty() || picture.bytes.empty()) return 1e9;
    double sum = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            for (int k = 0; k < 3; ++k) sum += std::abs(frame.At(x, y)[k] - picture.At(x, y)[k]);
    return sum / ((right - left + 1) * (bottom - top + 1) * 3.0);
}

// Training in a run folder of its own, whose agents file has the player's hero with a shot
// that fells anything and one red lizard two cells to its right.
fs::path OneShotTraining(const fs::path& root) {
    const fs::path folder = root / "run";
    fs::create_directories(folder / "Maps" / "Training");
    for (const char* assets : {"Images", "Sounds"})
        fs::create_directory_symlink(RUN_DIR + "/" + assets, folder / assets);
    for (const char* level : {"Beast", "Stone"})
        fs::create_directory_symlink(RUN_DIR + "/Maps/" + level, folder / "Maps" / level);
    for (const char* kind : {"tiles", "vision"})
        fs::copy_file(e2e::MapFile("Training", kind),
                      folder / "Maps" / "Training" / (std::string(kind) + "-Training.txt"));
    std::ofstream(folder / "Maps" / "Training" / "agents-Training.txt")
        << "2    agents; the first is the player's\n"
           "you, with a shot that fells anything\n"
           "0 0 11.5 19.5 0 2 300 1.4 96 10000\n"
           "a red lizard just to the right\n"
           "1 1 13.5 19.5 0 4 280 1.6 128 5\n"
           "0    extra records\n";
    return folder;
}

// A win in Training is written to progress.ini with its time (the level frames from the
// entry to the frame the lizard fell, at 30 a second) and no unit lost; the next run's level
// select marks Training, and only Training, and frames the picture under the mouse.
TEST_F(PauseRun, AWinIsKeptAndMarkedOnTheNextRunsLevelSelect) {
    const fs::path folder = OneShotTraining(root);
    // Where the lizard is on the screen: the viewport, as entered, shows it.
    ASSERT_NE(Run(TO_TRAINING, 31, {31}, {}, "", folder.string()).output.find("exit=0"), std::string::npos);
    const Json entered = State(31);
    const Json& view = entered["level"]["viewport"];
    const Json& lizard = entered["level"]["agents"][1];
    const int aimX = static_cast<int>(lizard["x"].number - view["x"].number + view["screen_x"].number);
    const int aimY = static_cast<int>(lizard["y"].number - view["y"].number + view["screen_y"].number);

    const std::vector<int> states = Range(31, 50);
    const e2e::ProcessRun won = Run(TO_TRAINING + "32 mouse " + std::to_string(aimX) + " " +
                                        std::to_string(aimY) + "\n34 button left down\n44 button left up\n",
                                    51, states, {50}, "", folder.string());
    ASSERT_NE(won.output.find("frames=51 status=19 exit=0"), std::string::npos) << won.output;
    int fell = 0;
    for (int frame : states)
        if (!State(frame)["level"]["agents"][1]["alive"].boolean) {
            fell = frame;
            break;
        }
    ASSERT_GT(fell, 0) << "the lizard was not felled";
    const int tenths = ((fell - ENTER + 1) * 10 + 15) / 30;
    std::ostringstream expected;
    expected << "[Training]\ncleared = true\nbest_time_s = " << tenths / 10 << "." << tenths % 10
             << "\nfewest_lost = 0\n";
    const std::string progress = e2e::ReadAll(ProgressFile());
    EXPECT_NE(progress.find(expected.str()), std::string::npos) << progress;

    // The next run, in the shipped run folder: the select screen with the mouse over Stone.
    ASSERT_NE(Run("0 key down 32\n21 key up 32\n22 mouse 145 620\n", 25, {}, {25}).output.find("exit=0"),
              std::string::npos);
    const e2e::Rgb frame = Frame(25), picture = e2e::ReadTiff(RUN_DIR + "/Images/intro/gameSelect.tif");
    // The badge in the top right of Training's picture (20..270, 15..260), none on Beast's
    // (745..995, 260..510); the frame around Stone's (20..270, 500..750), none around Training's.
    EXPECT_GT(BoxDifference(frame, picture, 140, 25, 260, 65), 20.0);
    EXPECT_LT(BoxDifference(frame, picture, 865, 270, 985, 310), 3.0);
    EXPECT_GT(BoxDifference(frame, picture, 20, 500, 270, 502), 20.0);
    EXPECT_LT(BoxDifference(frame, picture, 20, 15, 270, 17), 3.0);
}

// A progress file that is no progress file is renamed progress.ini.bad, byte for byte, a
// fresh one is begun, and the log says so in one line.
TEST_F(PauseRun, ABrokenProgressFileIsKeptAside) {
    fs::create_directories(fs::path(ProgressFile()).parent_path());
    const std::string broken = std::string("\x00\x01 not progress\n", 15);
    std::ofstream(ProgressFile(), std::ios::binary) << broken;
    const e2e::ProcessRun run = Run("", 3, {});
    ASSERT_NE(run.output.find("frames=3 status=19 exit=0"), std::string::npos) << run.output;
    EXPECT_EQ(e2e::ReadAll(ProgressFile() + ".bad"), broken);
    const std::string fresh = e2e::ReadAll(ProgressFile());
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(fresh.find('['), std::string::npos) << "no mission cleared";
    const std::string log = e2e::ReadAll(RUN_DIR + "/debug.txt");
    size_t lines = 0;
    for (size_t at = log.find("Progress:"); at != std::string::npos; at = log.find("Progress:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("progress.ini.bad"), std::string::npos) << log;
}

}  // namespace
