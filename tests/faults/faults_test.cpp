// The game against broken files and a hostile machine, end to end: each row gives
// zorva-headless a run folder of its own (hard links to the run directory's files, so a
// broken file is a new file and the shared one stays whole), breaks one thing, plays a few
// frames and checks the message boxes the game promises for that fault, its exit status,
// and, where play goes on, the state it reached.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/asset_table.h"
#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace {

using e2e::ReadAll;

namespace fs = std::filesystem;
using e2e::Json;

const std::string RUN_DIR = ZORVA_RUN_DIR;

// --- texts the game shows, as its loaders and engine word them -------------------------------

std::string TiffNotFound(const std::string& path) {
    return ".TIF File Not Found: " + path +
           "\\n\\nMake sure paths and names of TIF images are correct. If you started the game outside of "
           "Visual C++, make sure the executable is in the correct location to find images.";
}
std::string WavNotFound(const std::string& path) {
    return ".WAV File Not Found: " + path +
           "\\n\\nMake sure paths and names of WAV files are correct. If you started the game outside of "
           "Visual C++, make sure the executable is in the correct location to find sounds.";
}
std::string WavInvalid(const std::string& path) {
    return ".WAV Format Invalid: " + path +
           "\\n\\nInvalid WAV Format. Not all types of WAV files are supported. Try saving your WAV file "
           "with a different program, or with 'extra wav information' turned off.";
}
const char* const NO_SOUND_DEVICE =
    "Zorva will run without sound: the sound device could not be opened.\\n\\nError: SOUNDINIT_FAILED "
    "(Unable to initialize Direct Sound)\\n\\nZorva "
    "unable "
    "to initialize sound. Is sound card installed and working?";
// A failed lock during play has no text of its own: the unregistered one.
const char* const LOCK_FAILED_BOX =
    "Unable to start Zorva.\\n\\nError: UNREGISTERED\\n\\nUnregistered error with Zorva. Please report.";
const char* const SURFACE_LOST = "<WinDX::ViewUpdate> Error: Surface Lost";
const char* const OVERFLOW_LINE = "WinDX: Keyboard buffer overflow.\n";
constexpr int KEYBOARD_BUFFER = 1000;  // characters the engine keeps
constexpr int ENDED = 255;             // exit status −1, as the shell sees it

// --- the run folder of one row --------------------------------------------------------------

// A new file in place of the link, so the run directory's file is never touched.
void Replace(const fs::path& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Plain(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Beside the run directory, so that hard links reach its files.
class RunFolder {
public:
    explicit RunFolder(const std::string& name)
        : root(fs::path(RUN_DIR).parent_path() / "fault-runs" /
               (Plain(name) + "-" + std::to_string(getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* folder : {"Images", "Sounds", "Maps"})
            fs::copy(fs::path(RUN_DIR) / folder, root / folder,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links);
    }
    ~RunFolder() { fs::remove_all(root); }
    fs::path Host(const std::string& gamePath) const {
        return asset_table::HostPath(root.string(), gamePath);
    }

    fs::path root;
};

// --- rows ---------------------------------------------------------------------------------

struct Outcome {
    e2e::ProcessRun process;
    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text (newlines as \n)
    std::string log;                                         // debug.txt
    const RunFolder* folder = nullptr;
    Json State(int frame) const {
        return e2e::ParsedJson(ReadAll(folder->root / ("state-" + std::to_string(frame) + ".json")));
    }
};

struct FaultCase {
    std::string name;
    std::function<void(const RunFolder&)> breakIt;  // may be empty: the fault is in the run
    std::string options;                            // beyond --uncapped
    std::string environment;                        // VARIABLE=value ... for the run
    std::string script;
    int frames = 0;           // --frames
    std::vector<int> states;  // --state frames
    int exitStatus = 0;       // 0: the game went on to the end; ENDED: its defined ending
    std::string closing;      // the closing line when the game went on; "" = frames=N status=19 exit=0
    // Boxes expected, in order; `anyCount` lets one box come more than once (a picture that
    // several objects load shows its box for each).
    std::vector<std::pair<std::string, std::string>> boxes;
    bool anyCount = false;
    bool boxesByCheck = false;  // the row's check looks at the boxes itself
    std::string stdoutLine;     // a line the engine writes to standard output, when the fault has one
    std::function<void(const FaultCase&, const Outcome&)> check;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// The menu: title → select by a held Space, then the level's key, which acts in frame 30.
constexpr int ENTER = 30;
std::string ChooseLevel(int level) {
    const std::string key = std::to_string(48 + level);
    return "0 key down 32\n21 key up 32\n29 key down " + key + "\n30 key up " + key + "\n";
}
// Walking right for ten frames from frame 33.
const std::string WALK = "33 key down 68\n43 key up 68\n";

int LevelOfPath(const std::string& path) {
    if (path.find("Beast") != std::string::npos) return 2;
    if (path.find("Stone") != std::string::npos) return 3;
    return 1;
}

Outcome RunRow(const FaultCase& c, const RunFolder& folder) {
    Outcome outcome;
    outcome.folder = &folder;
    const fs::path script = folder.root / "play.script";
    std::ofstream(script) << c.script;
    // Under a time limit: a file the game waits on for ever (a FIFO) fails the row, not the suite.
    std::string command = "cd '" + folder.root.string() + "' && env " + c.environment + " timeout -k 5 120 " +
                          ZORVA_HEADLESS + " --uncapped --frames " + std::to_string(c.frames) +
                          " --script '" + script.string() + "' " + c.options;
    for (int frame : c.states)
        command += " --state " + std::to_string(frame) + ":'" +
                   (folder.root / ("state-" + std::to_string(frame) + ".json")).string() + "'";
    outcome.process = e2e::RunCommand(command);
    std::istringstream lines(outcome.process.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("MESSAGEBOX ", 0) != 0) continue;
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos) continue;
        outcome.boxes.emplace_back(line.substr(11, bar - 11), line.substr(bar + 3));
    }
    // A FIFO in the log's place (a row of its own) is never opened here either.
    if (fs::is_regular_file(folder.root / "debug.txt")) outcome.log = ReadAll(folder.root / "debug.txt");
    return outcome;
}

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, ShowsWhatItPromisesAndNothingWorse) {
    const FaultCase& c = GetParam();
    RunFolder folder(c.name);
    if (c.breakIt) c.breakIt(folder);
    const Outcome outcome = RunRow(c, folder);
    const std::string& out = outcome.process.output;

    // No crash, no sanitizer report: the exit status is the one the fault defines.
    EXPECT_EQ(outcome.process.exitStatus, c.exitStatus) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
    if (c.exitStatus == 0) {
        const std::string closing =
            c.closing.empty() ? "frames=" + std::to_string(c.frames) + " status=19 exit=0" : c.closing;
        EXPECT_NE(out.find(closing), std::string::npos) << out;
    } else {
        EXPECT_EQ(out.find("frames="), std::string::npos) << out;  // it ended before the loop did
    }
    if (!c.stdoutLine.empty()) {
        EXPECT_NE(out.find(c.stdoutLine), std::string::npos) << out;
    }

    if (c.anyCount && !c.boxesByCheck) {
        EXPECT_FALSE(outcome.boxes.empty()) << out;
        for (const auto& box : outcome.boxes)
            EXPECT_NE(std::find(c.boxes.begin(), c.boxes.end(), box), c.boxes.end())
                << box.first << " | " << box.second;
    } else if (!c.boxesByCheck) {
        EXPECT_EQ(outcome.boxes, c.boxes) << out;
    }
    if (c.check) c.check(c, outcome);
}

// --- the table ----------------------------------------------------------------------------

// In the sanitized build every run costs several times as much; there the pictures are
// taken one per folder (each folder is one kind of object loading them), everywhere else all.
std::vector<asset_table::Picture> PicturesToBreak() {
    std::vector<asset_table::Picture> all;
    // The generic tiles straight under Images\Tiles\ serve the test maps only: no level
    // loads them, so a level cannot miss them.
    const std::string genericTiles = "Images\\Tiles\\";
    for (const asset_table::Picture& picture : asset_table::Pictures()) {
        const bool generic = picture.path.rfind(genericTiles, 0) == 0 &&
                             picture.path.find('\\', genericTiles.size()) == std::string::npos;
        if (!generic) all.push_back(picture);
    }
#ifdef ZORVA_SANITIZED
    std::vector<asset_table::Picture> sample;
    std::vector<std::string> folders;
    for (const asset_table::Picture& picture : all) {
        const std::string folder = picture.path.substr(0, picture.path.rfind('\\'));
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        folders.push_back(folder);
        sample.push_back(picture);
    }
    return sample;
#else
    return all;
#endif
}

// The game goes on with the picture missing: the level that shows it is entered and played.
void AddPictureRows(std::vector<FaultCase>* rows) {
    for (const asset_table::Picture& picture : PicturesToBreak()) {
        FaultCase c;
        c.name = "missing_picture_" + picture.path.substr(std::string("Images\\").size());
        const std::string path = picture.path;
        c.breakIt = [path](const RunFolder& folder) { fs::remove(folder.Host(path)); };
        const int level = LevelOfPath(path);
        c.script = ChooseLevel(level) + WALK;
        c.frames = 45;
        c.states = {45};
        c.boxes = {{"Zorva Error", TiffNotFound(path)}};
        c.anyCount = true;
        c.check = [level](const FaultCase&, const Outcome& outcome) {
            EXPECT_EQ(outcome.State(45)["game_state"].Int(), level);
        };
        rows->push_back(c);
    }
    // Cut short: the strips run past the file's end, the box names the file, play goes on.
    const std::string plates = "Images\\Tiles\\Training\\plates.tif";
    FaultCase cut;
    cut.name = "truncated_picture";
    cut.breakIt = [plates](const RunFolder& folder) {
        const std::string bytes = ReadAll(folder.Host(plates));
        Replace(folder.Host(plates), bytes.substr(0, bytes.size() / 2));
    };
    cut.script = ChooseLevel(1) + WALK;
    cut.frames = 45;
    cut.states = {45};
    cut.check = [plates](const FaultCase&, const Outcome& outcome) {
        ASSERT_FALSE(outcome.boxes.empty());
        for (const auto& box : outcome.boxes) {
            EXPECT_EQ(box.first, "Zorva Error");
            EXPECT_EQ(box.second.rfind("TIF Load Error: " + plates + ": ", 0), 0u) << box.second;
            EXPECT_NE(box.second.find("runs past the end of the file"), std::string::npos) << box.second;
        }
        EXPECT_EQ(outcome.State(45)["game_state"].Int(), 1);
    };
    cut.boxesByCheck = true;  // the text carries the file's sizes
    rows->push_back(cut);
    // Not a TIFF at all (its magic number is gone): the engine's line and its ending.
    FaultCase corrupt;
    corrupt.name = "corrupted_picture";
    corrupt.breakIt = [](const RunFolder& folder) {
        const fs::path path = folder.Host("Images\\Interface\\crosshair.tif");
        std::string bytes = ReadAll(path);
        bytes[2] = 'X', bytes[3] = 'X';
        Replace(path, bytes);
    };
    corrupt.script = ChooseLevel(1);
    corrupt.frames = 5;
    corrupt.exitStatus = ENDED;
    corrupt.stdoutLine = "Load:Tiff: File is corrupted, or is not a .TIFF file.";
    rows->push_back(corrupt);
}

// A missing or broken sound ends the program after its box, with exit status −1.
void AddSoundRows(std::vector<FaultCase>* rows) {
    for (const asset_table::Sound& sound : asset_table::Sounds()) {
        const std::string stem = sound.path.substr(std::string("Sounds\\").size());
        const std::string path = sound.path;
        FaultCase missing;
        missing.name = "missing_sound_" + stem;
        missing.breakIt = [path](const RunFolder& folder) { fs::remove(folder.Host(path)); };
        missing.script = ChooseLevel(1);
        missing.frames = 5;
        missing.exitStatus = ENDED;
        missing.boxes = {{"Zorva Error", WavNotFound(path)}};
        rows->push_back(missing);

        FaultCase corrupt = missing;
        corrupt.name = "corrupted_sound_" + stem;
        corrupt.breakIt = [path](const RunFolder& folder) {
            std::string bytes = ReadAll(folder.Host(path));
            bytes.replace(0, 4, "JUNK");
            Replace(folder.Host(path), bytes);
        };
        corrupt.boxes = {{"Zorva Error", WavInvalid(path)}};
        rows->push_back(corrupt);
    }
}

// A FIFO where a file should be: nothing may wait for a writer that never comes. A picture
// or a sound gives the box of a missing one (the picture's level is still played, a sound
// ends the program); a debug.txt that is a FIFO sends the log to the state folder.
void MakeFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void AddFifoRows(std::vector<FaultCase>* rows) {
    const std::string plates = "Images\\Tiles\\Training\\plates.tif";
    FaultCase picture;
    picture.name = "fifo_picture";
    picture.breakIt = [plates](const RunFolder& folder) { MakeFifo(folder.Host(plates)); };
    picture.script = ChooseLevel(1) + WALK;
    picture.frames = 45;
    picture.states = {45};
    picture.boxes = {{"Zorva Error", TiffNotFound(plates)}};
    picture.anyCount = true;
    picture.check = [](const FaultCase&, const Outcome& outcome) {
        EXPECT_EQ(outcome.State(45)["game_state"].Int(), 1);
        EXPECT_NE(outcome.log.find("is a FIFO, not a file"), std::string::npos) << outcome.log;
    };
    rows->push_back(picture);

    const std::string path = asset_table::Sounds().front().path;
    FaultCase sound;
    sound.name = "fifo_sound";
    sound.breakIt = [path](const RunFolder& folder) { MakeFifo(folder.Host(path)); };
    sound.script = ChooseLevel(1);
    sound.frames = 5;
    sound.exitStatus = ENDED;
    sound.boxes = {{"Zorva Error", WavNotFound(path)}};
    rows->push_back(sound);

    FaultCase log;
    log.name = "fifo_debug_log";
    log.breakIt = [](const RunFolder& folder) { MakeFifo(folder.root / "debug.txt"); };
    log.environment = "HOME=home XDG_STATE_HOME=";  // the state folder below the row's own home
    log.script = ChooseLevel(1);
    log.frames = 5;
    log.check = [](const FaultCase&, const Outcome& outcome) {
        struct stat info;
        ASSERT_EQ(stat((outcome.folder->root / "debug.txt").c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it was";
        const std::string moved = ReadAll(outcome.folder->root / "home/.local/state/zorva/debug.txt");
        EXPECT_EQ(moved.rfind("WindowsDX: Initialization started.\n", 0), 0u) << moved;
    };
    rows->push_back(log);
}

// A broken map file: its Map Error box at start and again when its level is chosen, the
// level never entered, another level played.
void AddMapRows(std::vector<FaultCase>* rows) {
    const char* const levels[3] = {"Training", "Beast", "Stone"};
    const char* const kinds[3] = {"tiles", "agents", "vision"};
    // What the first line's first number counts, as the loader names it.
    const char* const counted[3] = {"row count", "agent count", "row count"};
    for (int l = 0; l < 3; ++l) {
        for (int k = 0; k < 3; ++k) {
            const std::string name = std::string(kinds[k]) + "-" + levels[l];
            const std::string path = std::string("Maps\\") + levels[l] + "\\" + name + ".txt";
            const int level = l + 1, other = l == 0 ? 2 : 1;
            struct Fault {
                const char* what;
                std::function<void(const fs::path&)> apply;
                std::string problem;  // the box: path, line and problem
            };
            const std::vector<Fault> faults = {
                {"missing", [](const fs::path& file) { fs::remove(file); },
                 path + ":0: cannot open the file"},
                // Only the first line (counts and a label) is left.
                {"truncated",
                 [](const fs::path& file) {
                     const std::string bytes = ReadAll(file);
                     Replace(file, bytes.substr(0, bytes.find('\n') + 1));
                 },
                 path + ":1: the file ends before "},
                // The first count set to 0, below its lowest allowed value.
                {"bad_value",
                 [](const fs::path& file) {
                     std::string bytes = ReadAll(file);
                     const size_t digits = bytes.find_first_not_of("0123456789");
                     bytes.replace(0, digits, "0");
                     Replace(file, bytes);
                 },
                 path + ":1: " + counted[k] + " 0 is outside 1…"},
            };
            for (const Fault& fault : faults) {
                FaultCase c;
                c.name = std::string(fault.what) + "_map_" + kinds[k] + "_" + levels[l];
                auto apply = fault.apply;
                c.breakIt = [apply, path](const RunFolder& folder) { apply(folder.Host(path)); };
                // The refused choice sets the menu's cooldown; the other level is chosen after it.
                const std::string otherKey = std::to_string(48 + other);
                c.script = ChooseLevel(level) + "40 key down " + otherKey + "\n41 key up " + otherKey + "\n";
                c.frames = 42;
                c.states = {ENTER + 1, 41};
                const std::string problem = fault.problem;
                c.check = [problem, level, other](const FaultCase&, const Outcome& outcome) {
                    ASSERT_EQ(outcome.boxes.size(), 2u);  // at start, and when chosen
                    for (const auto& box : outcome.boxes) {
                        EXPECT_EQ(box.first, "Map Error");
                        EXPECT_EQ(box.second.rfind(problem, 0), 0u) << box.second << "\nwanted: " << problem;
                    }
                    const Json refused = outcome.State(ENTER + 1);
                    EXPECT_EQ(refused["game_state"].Int(), 0);
                    EXPECT_EQ(refused["menu_screen"].Int(), 3);
                    EXPECT_TRUE(refused["level"].IsNull());
                    EXPECT_EQ(outcome.State(41)["game_state"].Int(), other) << "level " << level;
                };
                c.boxesByCheck = true;
                rows->push_back(c);
            }
        }
    }
}

// The same play with and without a fault of the clock reaches the same state: the game
// steps once per frame, whatever the clock did between frames.
void ExpectSameStateAsPlainPlay(const FaultCase& c, const Outcome& outcome) {
    FaultCase plain = c;
    plain.script = ChooseLevel(1) + WALK;
    RunFolder folder(c.name + "-plain");
    const Outcome baseline = RunRow(plain, folder);
    ASSERT_NE(baseline.process.output.find("frames=45 status=19 exit=0"), std::string::npos)
        << baseline.process.output;
    const Json faulty = outcome.State(45), reference = baseline.State(45);
    EXPECT_EQ(faulty["game_state"].Int(), 1);
    ASSERT_FALSE(reference["level"].IsNull());
    const double startX = reference["level"]["agents"][0]["x"].number;
    EXPECT_EQ(faulty["level"]["agents"][0]["x"].number, startX);
    EXPECT_EQ(ReadAll(outcome.folder->root / "state-45.json"), ReadAll(folder.root / "state-45.json"));
}

void AddMachineRows(std::vector<FaultCase>* rows) {
    // No audio device: one box at start, then the game plays (the hero shoots) in silence.
    FaultCase silent;
    silent.name = "no_audio_device";
    silent.options = "--no-sound";
    silent.script = ChooseLevel(1) + WALK + "35 button left down\n36 button left up\n";
    silent.frames = 45;
    silent.states = {45};
    silent.closing = "frames=45 status=23 exit=0";
    silent.boxes = {{"Zorva", NO_SOUND_DEVICE}};
    silent.check = [](const FaultCase&, const Outcome& outcome) {
        EXPECT_EQ(outcome.State(45)["game_state"].Int(), 1);
    };
    rows->push_back(silent);

    // Surfaces lost after frame 35: that frame's lock fails (its box), the present finds the
    // surface lost (its box) and restores both; from then on frames draw again and the walk
    // goes on.
    FaultCase lost;
    lost.name = "surfaces_lost_in_play";
    lost.script = ChooseLevel(1) + WALK + "35 lose surfaces\n";
    lost.frames = 45;
    lost.states = {35, 45};
    lost.closing = "frames=45 status=20 exit=0";
    lost.boxes = {{"Zorva", LOCK_FAILED_BOX}, {"", SURFACE_LOST}};
    lost.check = [](const FaultCase&, const Outcome& outcome) {
        const Json before = outcome.State(35), after = outcome.State(45);
        EXPECT_EQ(after["game_state"].Int(), 1);
        EXPECT_GT(after["level"]["agents"][0]["x"].number, before["level"]["agents"][0]["x"].number);
    };
    rows->push_back(lost);

    // 5,000 characters typed within one frame on the title: the buffer keeps 1,000, every
    // other one is dropped with its log line, and Escape typed later still ends the program.
    FaultCase flood;
    flood.name = "five_thousand_characters_in_one_frame";
    for (int i = 0; i < 5000; ++i) flood.script += "5 char " + std::to_string('a' + i % 26) + "\n";
    flood.script += "20 key down 27\n21 key up 27\n";
    flood.frames = 100;
    flood.closing = "frames=21 status=19 exit=0";
    flood.check = [](const FaultCase&, const Outcome& outcome) {
        size_t overflows = 0;
        for (size_t at = outcome.log.find(OVERFLOW_LINE); at != std::string::npos;
             at = outcome.log.find(OVERFLOW_LINE, at + 1))
            ++overflows;
        EXPECT_EQ(overflows, 5000u - KEYBOARD_BUFFER);
    };
    rows->push_back(flood);

    struct Clock {
        const char* name;
        const char* event;
    };
    for (const Clock& clock : {Clock{"clock_standing_still", "clock hold 5000"},
                               Clock{"clock_jumping_an_hour_ahead", "clock jump 3600000"},
                               Clock{"clock_wrapping_around", "clock jump 4294967000"}}) {
        FaultCase c;
        c.name = clock.name;
        c.script = ChooseLevel(1) + WALK + "38 " + clock.event + "\n";
        c.frames = 45;
        c.states = {45};
        c.check = ExpectSameStateAsPlainPlay;
        rows->push_back(c);
    }
}

std::vector<FaultCase> Table() {
    std::vector<FaultCase> rows;
    AddPictureRows(&rows);
    AddSoundRows(&rows);
    AddFifoRows(&rows);
    AddMapRows(&rows);
    AddMachineRows(&rows);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, testing::ValuesIn(Table()),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return Plain(info.param.name);
                         });

}  // namespace
