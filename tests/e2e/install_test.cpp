// The game installed as a Debian game: `cmake --install` of this build into a temporary prefix
// lays out games/zorva and games/zorva-asset, their files under share/games/zorva, the menu
// entry, the software centre's entry, the icons in every hicolor size, the manual pages and
// the package's documents, each named by the game's one id and version, and Debian's own
// checkers pass them; the installed game, started from an unrelated folder in a virtual
// display, finds its files and writes its log beside them, or in XDG_STATE_HOME when the data
// folder cannot take the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/process.h"

namespace {

using e2e::HaveCommand;
using e2e::ReadAll;

namespace fs = std::filesystem;

// The id that names the menu entry, the metainfo, the icons and the window's class.
const std::string APP_ID = "io.github.zorva.Zorva";
const int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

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

// Installs this build under prefix.
e2e::ProcessRun InstallInto(const fs::path& prefix) {
    const fs::path build = fs::path(ZORVA_RUN_DIR).parent_path();
    return e2e::RunCommand("cmake --install '" + build.string() + "' --prefix '" + prefix.string() +
                           "' 2>&1");
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A compressed manual page or changelog as text.
std::string Gunzipped(const fs::path& file) { return e2e::RunCommand("gzip -dc " + Quoted(file)).output; }

// The value of KEY in a desktop entry's lines (KEY=VALUE); empty when it has none.
std::string EntryValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// The part of a manual page from its section ".SH NAME" to the next section.
std::string ManSection(const std::string& page, const std::string& name) {
    const size_t at = page.find("\n.SH " + name + "\n");
    if (at == std::string::npos) return "";
    const size_t end = page.find("\n.SH ", at + 1);
    return page.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Every match of the first group of pattern in text, in order.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// One installation of this build that the read-only tests below share.
class InstalledTree : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("zorva-installed-" + std::to_string(getpid()));
        fs::remove_all(root);
        installed = InstallInto(root / "prefix");
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    void SetUp() override { ASSERT_EQ(installed.exitStatus, 0) << installed.output; }

    static fs::path Prefix() { return root / "prefix"; }
    static fs::path Share() { return root / "prefix/share"; }
    static fs::path Metainfo() { return Share() / "metainfo" / (APP_ID + ".metainfo.xml"); }
    static fs::path DesktopEntry() { return Share() / "applications" / (APP_ID + ".desktop"); }
    static fs::path ManPage(const std::string& name) { return Share() / "man/man6" / (name + ".6.gz"); }

    static fs::path root;
    static e2e::ProcessRun installed;
};

fs::path InstalledTree::root;
e2e::ProcessRun InstalledTree::installed;

TEST_F(InstalledTree, LaysOutTheProgramsTheirFilesTheEntriesTheIconsAndThePages) {
    for (const char* program : {"games/zorva", "games/zorva-asset"})
        EXPECT_EQ(access((Prefix() / program).c_str(), X_OK), 0) << program;
    EXPECT_FALSE(fs::exists(Prefix() / "bin")) << "the programs belong in games/";
    const fs::path run = ZORVA_RUN_DIR, data = Share() / "games/zorva";
    for (const char* file :
         {"Maps/Training/tiles-Training.txt", "Maps/Beast/agents-Beast.txt", "Maps/Stone/vision-Stone.txt",
          "Images/Tiles/wall.tif", "Sounds/Background/music1.wav"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::is_regular_file(data / file));
        EXPECT_EQ(ReadAll(data / file), ReadAll(run / file));
    }
    EXPECT_FALSE(fs::exists(data / "debug.txt")) << "the build's log is not part of the game";

    const std::string entry = ReadAll(DesktopEntry());
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"Type", "Application"},
                                                          {"Name", "Zorva"},
                                                          {"Exec", "zorva"},
                                                          {"Icon", APP_ID},
                                                          {"StartupWMClass", APP_ID},
                                                          {"Categories", "Game;ActionGame;"}})
        EXPECT_EQ(EntryValue(entry, key), value) << key;
    EXPECT_NE(EntryValue(entry, "Keywords").find("squad;"), std::string::npos) << entry;

    for (int size : ICON_SIZES) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(ReadAll(Share() / "icons/hicolor" / folder / "apps" / (APP_ID + ".png"))),
                  std::make_pair(static_cast<uint32_t>(size), static_cast<uint32_t>(size)))
            << folder;
    }
    // The software centre's entry launches the menu entry and names both programs.
    const std::string metainfo = ReadAll(Metainfo());
    for (const std::string& part :
         {"<id>" + APP_ID + "</id>", "<launchable type=\"desktop-id\">" + APP_ID + ".desktop</launchable>",
          std::string("<binary>zorva</binary>"), std::string("<binary>zorva-asset</binary>"),
          std::string("<control>keyboard</control>"), std::string("<control>pointing</control>"),
          std::string("<control>gamepad</control>"), std::string("<content_rating type=\"oars-1.1\">")})
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;

    EXPECT_NE(Gunzipped(ManPage("zorva")).find("\n.TH ZORVA 6 "), std::string::npos);
    EXPECT_NE(Gunzipped(ManPage("zorva-asset")).find("\n.TH ZORVA\\-ASSET 6 "), std::string::npos);
    EXPECT_NE(ReadAll(Share() / "doc/zorva/copyright").find("Upstream-Name: Zorva\n"), std::string::npos);
    EXPECT_EQ(Gunzipped(Share() / "doc/zorva/changelog.gz").rfind("zorva (", 0), 0u);
}

// The version is set once, in the build: the program, the newest release of the metainfo,
// both manual pages and the changelog all say it.
TEST_F(InstalledTree, EveryFileSaysTheOneVersion) {
    const std::string version = ZORVA_VERSION;
    const e2e::ProcessRun run = e2e::RunCommand(Quoted(Prefix() / "games/zorva") + " --version");
    EXPECT_EQ(run.output, "zorva " + version + "\n");
    const std::vector<std::string> releases = Matches(ReadAll(Metainfo()), "<release version=\"([^\"]+)\"");
    ASSERT_FALSE(releases.empty());
    EXPECT_EQ(releases.front(), version) << "the newest release comes first";
    for (const char* page : {"zorva", "zorva-asset"})
        EXPECT_EQ(Matches(Gunzipped(ManPage(page)), "\\.TH [^\\n]* \"Zorva ([^\"]+)\"").at(0), version)
            << page;
    EXPECT_EQ(Gunzipped(Share() / "doc/zorva/changelog.gz").rfind("zorva (" + version + ") ", 0), 0u);
}

// The pages keep up with the programs: every option `zorva --help` shows, every command
// zorva-asset's usage lists and every variable the game reads has its entry.
TEST_F(InstalledTree, TheManualPagesDescribeEveryOptionCommandAndVariable) {
    const std::string game = Gunzipped(ManPage("zorva")), tool = Gunzipped(ManPage("zorva-asset"));
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS", "SEE ALSO"}) {
        EXPECT_NE(ManSection(game, section), "") << "zorva(6) " << section;
        EXPECT_NE(ManSection(tool, section), "") << "zorva-asset(6) " << section;
    }
    const std::string help = e2e::RunCommand(Quoted(Prefix() / "games/zorva") + " --help").output;
    const std::vector<std::string> options = Matches(help, "\\[?(--[a-z]+)");
    ASSERT_FALSE(options.empty()) << help;
    const std::string optionSection = ManSection(game, "OPTIONS");
    for (const std::string& option : options)
        EXPECT_NE(optionSection.find("\\-\\-" + option.substr(2)), std::string::npos) << option;
    const std::string environment = ManSection(game, "ENVIRONMENT");
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_PICTURES_DIR",
                                 "ZORVA_DATA_DIR", "ZORVA_RECORD", "SDL_GAMECONTROLLERCONFIG"})
        EXPECT_NE(environment.find("\n.B " + std::string(variable) + "\n"), std::string::npos) << variable;
    for (const char* key : {"W A S D", "F12", "Escape"})
        EXPECT_NE(ManSection(game, "KEYS").find(key), std::string::npos) << key;

    const std::string usage = e2e::RunCommand(Quoted(Prefix() / "games/zorva-asset")).output;
    const std::vector<std::string> commands = Matches(usage, "zorva-asset ([a-z0-9]+)");
    ASSERT_FALSE(commands.empty()) << usage;
    for (const std::string& command : commands) {
        EXPECT_NE(ManSection(tool, "SYNOPSIS").find(".B zorva\\-asset " + command + "\n"), std::string::npos)
            << command;
        EXPECT_NE(ManSection(tool, "COMMANDS").find(".BI " + command + " "), std::string::npos) << command;
    }
}

// Each screenshot of the metainfo is one of the project's pictures in docs/, at the size the
// metainfo states, with a caption; the three levels' pictures are all there.
TEST_F(InstalledTree, TheScreenshotsAreTheProjectsPicturesAtTheirSizes) {
    const std::string metainfo = ReadAll(Metainfo());
    const std::regex shot(
        "<screenshot[^>]*>\\s*<caption>[^<]+</caption>\\s*"
        "<image type=\"source\" width=\"([0-9]+)\" height=\"([0-9]+)\">[^<]*/([^/<]+)</image>");
    std::set<std::string> pictures;
    size_t shots = 0;
    for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), shot); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[3];
        SCOPED_TRACE(name);
        pictures.insert(name);
        ++shots;
        const auto size = PngSize(ReadAll(fs::path(ZORVA_SOURCE_DIR) / "docs" / name));
        EXPECT_EQ(size, std::make_pair(static_cast<uint32_t>(std::stoul((*it)[1])),
                                       static_cast<uint32_t>(std::stoul((*it)[2]))));
    }
    EXPECT_EQ(shots, Matches(metainfo, "(<screenshot[ >])").size())
        << "every screenshot has a caption and a picture";
    for (const char* level : {"level-training.png", "level-beast.png", "level-stone.png"})
        EXPECT_EQ(pictures.count(level), 1u) << level;
}

// Debian's own checkers pass the installed entries and pages without an error or a warning.
struct Checker {
    const char* name;
    const char* program;  // the checker's program; the case is skipped where it is missing
    const char* command;  // run in the prefix; FILE stands for the file
    const char* file;     // under the prefix, with ID for the game's id
};

std::ostream& operator<<(std::ostream& out, const Checker& checker) { return out << checker.name; }

class InstalledChecker : public InstalledTree, public testing::WithParamInterface<Checker> {};

TEST_P(InstalledChecker, FindsNothingToReport) {
    const Checker& checker = GetParam();
    if (!HaveCommand(checker.program))
        GTEST_SKIP() << checker.program << " is not installed (scripts/setup installs it)";
    std::string file = checker.file;
    if (const size_t id = file.find("ID"); id != std::string::npos) file.replace(id, 2, APP_ID);
    std::string command = checker.command;
    command.replace(command.find("FILE"), 4, Quoted(Prefix() / file));
    const e2e::ProcessRun run = e2e::RunCommand(command);
    EXPECT_EQ(run.exitStatus, 0) << command << "\n" << run.output;
    // appstreamcli sums up what it found, notes included, even when all is well: only its
    // errors and warnings count. The others say nothing when all is well.
    std::string reported = run.output;
    if (std::string(checker.program) == "appstreamcli") {
        reported.clear();
        for (const std::string& line : Matches(run.output, "(?:^|\n)((?:E|W): [^\n]*)"))
            reported += line + "\n";
    }
    EXPECT_EQ(reported, "") << command << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Installed, InstalledChecker,
    testing::Values(
        Checker{"appstream", "appstreamcli", "appstreamcli validate --no-net FILE",
                "share/metainfo/ID.metainfo.xml"},
        Checker{"desktop_entry", "desktop-file-validate", "desktop-file-validate FILE",
                "share/applications/ID.desktop"},
        Checker{"groff_zorva", "groff", "gzip -dc FILE | groff -ww -z -man", "share/man/man6/zorva.6.gz"},
        Checker{"groff_zorva_asset", "groff", "gzip -dc FILE | groff -ww -z -man",
                "share/man/man6/zorva-asset.6.gz"},
        Checker{"mandoc_zorva", "mandoc", "mandoc -T lint -W warning FILE", "share/man/man6/zorva.6.gz"},
        Checker{"mandoc_zorva_asset", "mandoc", "mandoc -T lint -W warning FILE",
                "share/man/man6/zorva-asset.6.gz"}),
    [](const testing::TestParamInfo<Checker>& info) { return std::string(info.param.name); });

// A fresh installation for each test that changes it.
class Install : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zorva-install-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
        prefix = root / "prefix";
        const e2e::ProcessRun run = InstallInto(prefix);
        ASSERT_EQ(run.exitStatus, 0) << run.output;
    }
    void TearDown() override { fs::remove_all(root); }

    // Starts the installed game from the unrelated folder in a virtual display and ends it
    // once its log (removed first, so that an earlier run's cannot answer) says it started.
    e2e::ProcessRun Play(const std::string& environment, const fs::path& log) {
        fs::remove(log);
        const fs::path script = root / "play.sh";
        std::ofstream(script) << "'" << (prefix / "games/zorva").string() << "' & pid=$!\n"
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

// Started from a folder without the game's files, the installed game finishes its start-up
// (its pictures and sounds were found) and logs in its data folder; with debug.txt there
// turned into a folder, nobody can write the log in its place and it goes to XDG_STATE_HOME.
TEST_F(Install, TheInstalledGameStartsFromAnywhereAndLogsWhereItCan) {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path data = prefix / "share/games/zorva";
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
