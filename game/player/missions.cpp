#include "game/player/missions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/asset_search.h"
#include "engine/pixelformat.h"
#include "engine/user_folders.h"
#include "game/current.h"
#include "game/map/world.h"
#include "game/world/map_picture.h"

namespace {

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool HoldsMission(const std::string& folder) {
    const LevelFiles files = LevelFilesOf(folder);
    return IsRegularFile(files.tiles) && IsRegularFile(files.agents) && IsRegularFile(files.vision);
}

bool NameBefore(const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) { return std::tolower(c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The same folder however it was written, for telling duplicates apart.
std::string Canonical(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : canonical.string();
}

// The picture as a plain 16-bit image in the display's format.
void ToImage(const MapPicture& picture, Image* image) {
    if (picture.width <= 0 || picture.height <= 0) return;
    image->CreateBlank(picture.width, picture.height, DRAW_PLAIN);
    if (image->pixels == nullptr) return;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* rgb = picture.At(x, y);
            image->SetPixel(x, y, rgb[0] >> (8 - pixelFormat.redWidth),
                            rgb[1] >> (8 - pixelFormat.greenWidth), rgb[2] >> (8 - pixelFormat.blueWidth));
        }
}

}  // namespace

// The mission's World is loaded on its own (its pictures from its folder first); the game's
// current-level pointers are put back.
void DrawMissionPicture(MissionListing& mission) {
    World* const worldBefore = currentWorld;
    Agent* const playerBefore = playerAgent;
    Agent* const targetBefore = shownTarget;
    EventBoard* const boardBefore = eventBoard;
    eventBoard = nullptr;
    {
        const AssetFolderScope assets(mission.folder);
        World world;
        currentWorld = &world;
        if (world.Load(mission.files.tiles.c_str(), mission.files.agents.c_str(),
                       mission.files.vision.c_str())) {
            mission.rows = world.Rows();
            mission.columns = world.Columns();
            MapPicture whole;
            if (DrawMapPicture(world, &whole))
                ToImage(ShrinkMapPicture(whole, MISSION_PICTURE_SIDE), &mission.picture);
        }
        currentWorld = nullptr;
    }
    currentWorld = worldBefore;
    playerAgent = playerBefore;
    shownTarget = targetBefore;
    eventBoard = boardBefore;
}

std::string PlayersMissionsFolder() {
    const std::string data = DataFolder();
    return data.empty() ? std::string() : data + "/missions";
}

std::vector<std::string> FindMissionFolders(const std::string& parent) {
    std::vector<std::string> names;
    std::error_code error;
    if (parent.empty() || !std::filesystem::is_directory(parent, error)) return names;
    for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end;
         it.increment(error)) {
        const std::string folder = it->path().string();
        if (it->is_directory(error) && HoldsMission(folder)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), NameBefore);
    std::vector<std::string> folders;
    for (const std::string& name : names) folders.push_back(parent + "/" + name);
    return folders;
}

std::vector<std::unique_ptr<MissionListing>>& Missions() {
    static std::vector<std::unique_ptr<MissionListing>> missions;
    return missions;
}

bool RecheckMission(MissionListing& mission, MapProblem* first) {
    const AssetFolderScope assets(mission.folder);
    const std::vector<MapProblem> problems = CheckLevelFiles(mission.files, nullptr);
    const MapProblem* found = FirstProblem(problems);
    mission.problem = found != nullptr ? found->Format() : std::string();
    if (found != nullptr && first != nullptr) *first = *found;
    return found == nullptr;
}

void ListMissions(const std::string& commandLineFolder) {
    std::vector<std::unique_ptr<MissionListing>>& missions = Missions();
    missions.clear();
    std::vector<std::string> folders;
    if (!commandLineFolder.empty()) folders.push_back(commandLineFolder);
    const std::string first = commandLineFolder.empty() ? std::string() : Canonical(commandLineFolder);
    for (const std::string& folder : FindMissionFolders(PlayersMissionsFolder()))
        if (first.empty() || Canonical(folder) != first) folders.push_back(folder);
    for (const std::string& folder : folders) {
        auto mission = std::make_unique<MissionListing>();
        mission->folder = folder;
        mission->files = LevelFilesOf(folder);
        if (RecheckMission(*mission, nullptr)) DrawMissionPicture(*mission);
        missions.push_back(std::move(mission));
    }
}
