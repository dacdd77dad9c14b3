// Loading a level, swapping its globals in and out, its simulation step in the fixed order
// (controls, event board, agents, shots, toggles), its drawing order and its music. The
// heads-up display's parts of GameLevel live in hud.cpp.
#include "game/level/level.h"

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/event_board.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/screen_layout.h"

const char* const LEVEL_MUSIC_FILE = "Sounds\\Background\\music1.wav";

namespace {

constexpr float MUSIC_VOLUME = 1.0f;  // full level; the player's music volume applies on top

// Copies a World list into `pass` (list order), so the walk that follows never reads a list
// node that the step before freed: a unit killed by another leaves the agent list at once.
template <typename T>
void Snapshot(ListNode<T>* head, std::vector<T*>& pass) {
    pass.clear();
    for (ListNode<T>* node = head; node != nullptr; node = node->next) pass.push_back(node->object);
}

template <typename T>
bool InList(ListNode<T>* head, const T* object) {
    for (ListNode<T>* node = head; node != nullptr; node = node->next)
        if (node->object == object) return true;
    return false;
}

}  // namespace

Level::~Level() { Release(); }

// Frees what the last load built. The globals are cleared where they point into it, so no
// current pointer outlives its object; every agent's target points into the same World and
// goes with it.
void Level::Release() {
    if (builtWorld == nullptr) return;
    if (currentWorld == builtWorld.get()) {
        currentWorld = nullptr;
        playerAgent = nullptr;
        shownTarget = nullptr;
    }
    if (eventBoard == builtBoard.get()) eventBoard = nullptr;
    saved = CurrentLevelPointers{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    lastInControl = lastStruck = nullptr;
    loadedAgents.clear();
    builtBoard.reset();
    builtWorld.reset();
}

bool Level::LoadFromFiles(const char* tilesPath, const char* agentsPath, const char* visionPath) {
    Release();
    // The target shown belongs to the World just released (or to no World yet).
    shownTarget = nullptr;
    playerAgent = nullptr;
    auto built = std::make_unique<World>();
    currentWorld = built.get();
    if (!built->Load(tilesPath, agentsPath, visionPath, &loadedAgents)) {
        // The loader has shown its "Map Error" box. Nothing of the half-built World stays,
        // and no global points into it.
        currentWorld = nullptr;
        playerAgent = nullptr;
        return false;
    }
    builtWorld = std::move(built);
    LoadInterface();
    builtBoard = std::make_unique<EventBoard>(currentWorld);
    eventBoard = builtBoard.get();
    SaveGlobals();
    ResetPlayState();
    return true;
}

void Level::ResetPlayState() {
    controlLine.Clear();
    lastInControl = playerAgent;
    lastStruck = nullptr;
}

int32_t Level::SquadTeam() const { return builtWorld != nullptr ? builtWorld->SquadTeam() : -1; }

const LoadedAgent* Level::Find(const Agent* agent) const {
    if (agent == nullptr) return nullptr;
    for (const LoadedAgent& loaded : loadedAgents)
        if (loaded.agent == agent) return &loaded;
    return nullptr;
}

void Level::SaveGlobals() { saved = CurrentLevelPointers{}; }

void Level::RestoreGlobals() {
    saved.Restore();
    // The camera still shows wherever the last level left it, and the first step aims
    // through it before the first drawing would move it.
    if (currentViewport != nullptr && currentWorld != nullptr && playerAgent != nullptr)
        currentViewport->CenterOn(playerAgent->X(), playerAgent->Y(), currentWorld->WidthPx(),
                                  currentWorld->HeightPx());
    if (currentControls != nullptr) currentControls->Clear();
}

void Level::Update() {
    if (currentWorld == nullptr) return;
    controlLine.Tick();
    if (currentControls != nullptr) currentControls->Update();
    play.Run(*currentWorld);
    // A blow of the unit in control in this step names its victim.
    if (shownTarget != nullptr) lastStruck = shownTarget;
    // The unit in control may have fallen to an agent or shot of this step (or to anything
    // since the last); the World has then handed control to the next of its team.
    if (lastInControl != nullptr && !lastInControl->IsAlive()) NoteControlPassed(lastInControl, CONTROL_FELL);
    UpdateToggles();
    // Passing control, for whatever reason, empties the target panel; it shows the one struck
    // last only while it lives and the unit in control sees it.
    if (playerAgent != lastInControl) lastStruck = nullptr;
    shownTarget = PanelTarget(lastStruck, playerAgent);
    lastInControl = playerAgent;
}

void Level::NoteControlPassed(const Agent* before, ControlPass reason) {
    if (playerAgent == before || playerAgent == nullptr) return;
    const bool toSquad = playerAgent->Team() == SquadTeam();
    controlLine.Show(ControlPassedLine(reason, toSquad), CONTROL_LINE_FRAMES,
                     toSquad ? CONTROL_SQUAD_COLOUR : CONTROL_OTHER_COLOUR);
}

// Every agent of the list, in list order: its update, then its collision test and
// resolution. An agent that left the list during this pass (killed by one before it) is
// skipped, as a walk of the list itself would skip it.
void PlayStep::Run(World& world) {
    if (eventBoard != nullptr) eventBoard->Update();
    UpdateAgents(world);
    UpdateShots(world);
}

void PlayStep::UpdateAgents(World& world) {
    Snapshot(world.Agents(), agentPass);
    for (Agent* agent : agentPass) {
        if (!InList(world.Agents(), agent)) continue;
        agent->Update(agent == playerAgent);
        if (agent->Collides()) agent->ResolveCollision();
    }
}

void PlayStep::UpdateShots(World& world) {
    Snapshot(world.Shots(), shotPass);
    for (Projectile* shot : shotPass) {
        if (!InList(world.Shots(), shot)) continue;
        shot->Move();
        if (shot->IsActive()) shot->CheckHits();
    }
}

void Level::Draw() {
    DrawBackground();
    if (currentWorld != nullptr) {
        currentWorld->Draw();
        currentWorld->Animate();
    }
    DrawOverlay();
    DrawInterface();
}

GameLevel::GameLevel()
    : ownViewport(std::make_unique<Viewport>(0, 0, PLAY_LEFT, PLAY_TOP, PLAY_WIDTH, PLAY_HEIGHT)),
      ownControls(std::make_unique<Controls>(0)) {
    currentViewport = ownViewport.get();
    currentControls = ownControls.get();
    music.Load(LEVEL_MUSIC_FILE);
}

// The cooldowns as a new level has them: a held key acts after TOGGLE_COOLDOWN frames, as on
// the first visit, not at once because the last visit ended long ago.
void GameLevel::ResetPlayState() {
    Level::ResetPlayState();
    teammateCooldown = teamCooldown = visionDebugCooldown = shadowsCooldown = TOGGLE_COOLDOWN;
}

GameLevel::~GameLevel() {
    if (currentViewport == ownViewport.get()) currentViewport = nullptr;
    if (currentControls == ownControls.get()) currentControls = nullptr;
}

// Called every frame: a playing track goes on, a finished one starts again from its start.
void GameLevel::PlayMusic() { Zorva.PlaySound(&music, true, MUSIC_VOLUME, 0.0f); }

void GameLevel::StopMusic() { Zorva.StopSound(&music); }

// A held key acts once per TOGGLE_COOLDOWN frames; the cooldowns keep falling while idle,
// so the first press after a pause acts at once.
void GameLevel::UpdateToggles() {
    --teammateCooldown;
    --teamCooldown;
    --visionDebugCooldown;
    --shadowsCooldown;
    if (currentControls == nullptr || currentWorld == nullptr) return;
    if (currentControls->NextUnit() && teammateCooldown <= 0) {
        shownTarget = nullptr;
        Agent* const before = playerAgent;
        currentWorld->SelectNextAgent();
        NoteControlPassed(before, CONTROL_NEXT_UNIT);
        teammateCooldown = TOGGLE_COOLDOWN;
    }
    if (currentControls->NextTeam() && teamCooldown <= 0) {
        shownTarget = nullptr;
        Agent* const before = playerAgent;
        currentWorld->SelectNextTeam();
        NoteControlPassed(before, CONTROL_NEXT_TEAM);
        teamCooldown = TOGGLE_COOLDOWN;
    }
    if (currentControls->Sight() && visionDebugCooldown <= 0) {
        currentWorld->SetShowSightDebug(!currentWorld->ShowSightDebug());
        visionDebugCooldown = TOGGLE_COOLDOWN;
    }
    if (currentControls->Shadows() && shadowsCooldown <= 0) {
        currentWorld->SetShadowsOn(!currentWorld->ShadowsOn());
        shadowsCooldown = TOGGLE_COOLDOWN;
    }
}
