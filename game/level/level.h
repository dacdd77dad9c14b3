// A level: one playable map with everything that lives on it. Level builds a World from
// three map files, keeps its own copy of the six current-level globals and makes them
// current when the game enters it; per frame it runs the simulation in a fixed order and
// draws the World with the heads-up display. GameLevel is the game's one concrete level.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/wav.h"
#include "game/current.h"
#include "game/level/hud.h"
#include "game/world/map_loader.h"

class World;
class Viewport;
class Controls;
class Agent;
class EventBoard;
class Projectile;
enum LevelOutcome : int32_t;

// Frames a held R, T, B or V waits before it acts again.
constexpr int32_t TOGGLE_COOLDOWN = 10;
// The level music, shared by every level.
extern const char* const LEVEL_MUSIC_FILE;

// One step of play in a World, in the level's order: the event board (when one is current),
// then every agent (its update, then its collision), then every shot. The copies of the lists
// are kept between steps, so a step allocates nothing.
class PlayStep {
public:
    void Run(World& world);

private:
    void UpdateAgents(World& world);
    void UpdateShots(World& world);

    std::vector<Agent*> agentPass;      // this step's agent list, in list order
    std::vector<Projectile*> shotPass;  // likewise for the shots
};

class Level {
public:
    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The seven slots, in this order; the base does nothing for the first two.
    virtual void PlayMusic() {}
    virtual void StopMusic() {}
    virtual void LoadInterface() = 0;   // the heads-up display's pictures
    virtual void UpdateToggles() = 0;   // the debug keys, at the end of every Update
    virtual void DrawBackground() = 0;  // first in Draw
    virtual void DrawOverlay() = 0;     // after the World
    virtual void DrawInterface() = 0;   // last
    // Called by every successful load: back to the play state of a level never played. The
    // base clears the control line and the target panel. (The heroes' shared hit roll starts
    // afresh as the load builds them.)
    virtual void ResetPlayState();
    // Frees the World and event board this level built.
    virtual ~Level();

    // Builds a new World and event board from the three map files and makes them current,
    // releasing the ones built by the previous load. False when the map files failed (their
    // loader has shown why): the level then holds no World and must not be entered.
    bool LoadFromFiles(const char* tilesPath, const char* agentsPath, const char* visionPath);
    // Copies the six current-level globals into this level, and back. Restoring is how
    // the game enters a level: it also centres the camera on the player's agent and clears
    // the controls, which the levels share, so nothing of the last level or the menu shows
    // or acts in this one.
    void SaveGlobals();
    void RestoreGlobals();
    // One simulation step and one drawing of the current level; call them only on the level
    // that was restored last.
    void Update();
    void Draw();

    bool IsLoaded() const { return builtWorld != nullptr; }
    World* GetWorld() const { return saved.world; }
    Viewport* GetViewport() const { return saved.viewport; }
    Controls* GetControls() const { return saved.controls; }
    Agent* GetPlayer() const { return saved.player; }
    Agent* GetTarget() const { return saved.target; }
    EventBoard* GetBoard() const { return saved.board; }
    // The agents the agents file built, in file order, the dead ones too, as the loader
    // built them: the World's agent list only keeps the living, newest first.
    const std::vector<LoadedAgent>& LoadedAgents() const { return loadedAgents; }
    // The load record of an agent of this level; null for none or another level's.
    const LoadedAgent* Find(const Agent* agent) const;
    // The squad team of the World this level built (World::SquadTeam); -1 without one.
    int32_t SquadTeam() const;
    // Whether the monsters or the squad are all dead (level_end.cpp).
    LevelOutcome Outcome() const;
    // The line saying that control passed to another unit, while it is shown.
    const Notice& GetControlLine() const { return controlLine; }

protected:
    // The current-level pointers while this level is played, as SaveGlobals last saw them.
    CurrentLevelPointers saved{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Notice controlLine{};            // set when control passes, counted down by Update
    Agent* lastInControl = nullptr;  // playerAgent at the end of the last Update or load
    Agent* lastStruck = nullptr;     // the agent the unit in control struck last; null after a pass

    // Shows the line for control having passed for that reason, in the colour of the team
    // now driven; nothing when the player's agent is still `before`.
    void NoteControlPassed(const Agent* before, ControlPass reason);

private:
    void Release();

    // What the last successful load built; freed by the next load and by the destructor.
    std::unique_ptr<World> builtWorld;
    std::unique_ptr<EventBoard> builtBoard;
    std::vector<LoadedAgent> loadedAgents;  // in agents-file order
    PlayStep play;
};

class GameLevel : public Level {
public:
    // Creates a Viewport and a Controls object, makes them current and loads the music.
    GameLevel();
    ~GameLevel() override;
    void ResetPlayState() override;  // also the cooldowns of R, T, B and V

    void PlayMusic() override;
    void StopMusic() override;
    void LoadInterface() override;  // hud.cpp
    void UpdateToggles() override;
    void DrawBackground() override;  // hud.cpp
    // level_end.cpp: the control line, and the closing banner once the level is over
    void DrawOverlay() override;
    void DrawInterface() override;  // hud.cpp

    int32_t TeammateCooldown() const { return teammateCooldown; }
    int32_t TeamCooldown() const { return teamCooldown; }
    int32_t VisionDebugCooldown() const { return visionDebugCooldown; }
    int32_t ShadowsCooldown() const { return shadowsCooldown; }
    SoundX& Music() { return music; }
    // The camera and input object this level's constructor made (and the level frees).
    Viewport* OwnViewport() const { return ownViewport.get(); }
    Controls* OwnControls() const { return ownControls.get(); }

protected:
    int32_t teammateCooldown = TOGGLE_COOLDOWN;     // frames until R may act again
    int32_t teamCooldown = TOGGLE_COOLDOWN;         // frames until T may act again
    int32_t visionDebugCooldown = TOGGLE_COOLDOWN;  // frames until B may act again
    int32_t shadowsCooldown = TOGGLE_COOLDOWN;      // frames until V may act again
    Image background;                               // tiled behind everything
    Image border;                                   // masked frame around the play area
    Image lifeMeter;                                // frame of a health bar
    Image life;                                     // one column of a filled health bar
    Image empty;                                    // one column of an empty health bar
    Image crosshair;                                // masked mouse pointer
    Image staminaMeter;                             // frame of a stamina bar
    Image stamina;                                  // one column of a filled stamina bar
    SoundX music;

private:
    void DrawPanel(Agent* agent, const HudPanel& panel);  // hud.cpp

    // The camera and input object this level's constructor made. The levels share the one
    // made last (each constructor makes its own current), but each frees its own.
    std::unique_ptr<Viewport> ownViewport;
    std::unique_ptr<Controls> ownControls;
};
