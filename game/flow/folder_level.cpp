#include "game/flow/folder_level.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/asset_search.h"
#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/level/level.h"
#include "game/screens/menu.h"
#include "game/player/missions.h"

namespace {

std::string& CommandLineFolder() {
    static std::string folder;
    return folder;
}

// What is being played from a folder: its level, and the entry the game's flow reads.
struct FolderMission {
    std::unique_ptr<GameLevel> level;
    std::string folder;
    LevelFiles files;
    std::string title;  // "Zorva — NAME"
    GameLevelEntry entry{};
};
FolderMission& Playing() {
    static FolderMission playing;
    return playing;
}

bool f5WasDown = false;

// A new level loaded from the mission's files, with its pictures and sounds from its folder
// first; null when the loader refused the files (it has shown why), with the current-level
// pointers as they were.
std::unique_ptr<GameLevel> LoadMissionLevel(const MissionListing& mission) {
    const CurrentLevelPointers before;
    std::unique_ptr<GameLevel> level;
    {
        const AssetFolderScope assets(mission.folder);
        level = std::make_unique<GameLevel>();
        if (level->LoadFromFiles(mission.files.tiles.c_str(), mission.files.agents.c_str(),
                                 mission.files.vision.c_str()))
            return level;
    }
    level.reset();
    before.Restore();
    return nullptr;
}

// Makes the level the one played from the folder, freeing the one before.
void Install(const MissionListing& mission, std::unique_ptr<GameLevel> level) {
    FolderMission& playing = Playing();
    if (playing.level != nullptr) playing.level->StopMusic();
    playing.level = std::move(level);
    playing.folder = mission.folder;
    playing.files = mission.files;
    playing.title = std::string("Zorva \u2014 ") + mission.files.name;
    playing.entry = GameLevelEntry{playing.level.get(),          playing.files.name.c_str(),
                                   playing.files.tiles.c_str(),  playing.files.agents.c_str(),
                                   playing.files.vision.c_str(), playing.title.c_str()};
    playing.level->RestoreGlobals();
    // Pictures and sounds loaded during play (a lizard's fire) come from the folder first too.
    SetAssetFolder(mission.folder);
}

// Checks the mission's folder, files and pictures and enters it; false (after its box: the
// player asked for it) when they do not pass.
bool EnterMission(MissionListing& mission) {
    MapProblem first;
    if (!RecheckMission(mission, &first)) {
        ShowMapError(first);
        return false;
    }
    std::unique_ptr<GameLevel> level = LoadMissionLevel(mission);
    if (level == nullptr) return false;
    Install(mission, std::move(level));
    game_state = GAME_FOLDER_MISSION;
    menu.SetScreen(MENU_PLAYING);
    Zorva.StopSound(&menu_music);
    platform::Current().SetWindowTitle(Zorva.window, Playing().title.c_str());
    f5WasDown = Zorva.IsKeyDown(keys::KEY_F5);
    return true;
}

}  // namespace

void SetCommandLineMission(const char* folder) {
    std::string path = folder != nullptr ? folder : "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The program may have changed to its data folder before main: a relative folder is
    // taken from the folder the shell started it in.
    if (!path.empty() && path[0] != '/') {
        const char* started = std::getenv("PWD");
        std::error_code error;
        if (started != nullptr && started[0] == '/' &&
            std::filesystem::is_directory(std::string(started) + "/" + path, error))
            path = std::string(started) + "/" + path;
        else
            path = std::filesystem::absolute(path, error).string();
    }
    CommandLineFolder() = path;
}

const std::string& CommandLineMission() { return CommandLineFolder(); }

void PrepareFolderMissions() {
    // The players' missions are listed when the level select is shown, not before the title.
    if (CommandLineFolder().empty()) return;
    ListMissions(CommandLineFolder());
    if (!EnterMission(*Missions().front())) platform::Current().PostQuit(1);
}

void ListMissionsWhenShown(bool selectShown) {
    static bool shownBefore = false;
    if (selectShown && !shownBefore) ListMissions(CommandLineFolder());
    shownBefore = selectShown;
}

const GameLevelEntry* FolderMissionEntry() {
    const FolderMission& playing = Playing();
    return playing.level != nullptr ? &playing.entry : nullptr;
}

bool IsFolderMission(const GameLevelEntry& entry) { return &entry == &Playing().entry; }

bool FreeFolderMission() {
    FolderMission& playing = Playing();
    if (playing.level != nullptr) playing.level->StopMusic();
    playing.level.reset();
    SetAssetFolder("");
    return true;
}

bool EnterChosenMission() {
    const int32_t screen = menu.GetScreen();
    if (screen < MENU_START_MISSION) return false;
    const size_t index = static_cast<size_t>(screen - MENU_START_MISSION);
    if (index >= Missions().size() || !EnterMission(*Missions()[index])) menu.SetScreen(MENU_SELECT);
    return true;
}

bool ReloadFolderMissionOnKey() {
    const bool down = Zorva.IsKeyDown(keys::KEY_F5);
    const bool pressed = down && !f5WasDown;
    f5WasDown = down;
    FolderMission& playing = Playing();
    if (!pressed || game_state != GAME_FOLDER_MISSION || playing.level == nullptr) return false;
    MissionListing mission;
    mission.folder = playing.folder;
    mission.files = playing.files;
    MapProblem first;
    if (!RecheckMission(mission, &first)) {
        ShowMapError(first);
        return false;
    }
    std::unique_ptr<GameLevel> level = LoadMissionLevel(mission);
    if (level == nullptr) return false;
    Install(mission, std::move(level));
    return true;
}
