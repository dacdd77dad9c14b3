// The World of a level: its grid (grid.h) and the lists of everything that lives on it, the
// teams the player's control passes between, and two display switches. The agents walk its
// lists and file themselves in its cells through this header. What needs the agents' own
// declarations is built above them, in world/: holding and destroying the objects and the
// tiles' pictures, handing control on (world.cpp), loading the map files (map_loader.cpp),
// drawing (world_draw.cpp), the shadows (shadows.cpp) and the fight's effects (effects.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/pixelformat.h"
#include "game/geometry.h"
#include "game/map/grid.h"

class FightEffects;
class ShadowMask;
struct LoadedAgent;

// The ring on the ground under the player's unit: green while it is of the squad's team,
// red while the player drives another team.
constexpr Rgb8 CONTROL_RING_SQUAD = {64, 232, 88};
constexpr Rgb8 CONTROL_RING_OTHER = {255, 72, 64};
// The dark circles inside and outside it, which keep it visible on any ground. Not black:
// black on the play area means a sight shadow.
constexpr Rgb8 CONTROL_RING_EDGE = {24, 28, 24};
constexpr int CONTROL_RING_RADIUS = 20;  // pixels: a little wider than a unit's body

class World : public Grid {
public:
    World();
    // Frees every list node and every object the World adopted.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Building. Each list takes new entries at its front.
    void AddObject(WorldObject* object);  // objects; objectCount + 1
    void AddAgent(Agent* agent);          // agents; agentCount + 1; then AddObject
    // shots; shotCount + 1; then AddObject. A template only so that this header needs no
    // projectile declarations: Shot is always Projectile, a kind of WorldObject.
    template <typename Shot = Projectile>
    void AddShot(Shot* shot) {
        shots = new ShotNode{shot, shots};
        ++shotCount;
        AddObject(shot);
    }
    void RemoveAgent(Agent* agent);  // unlinks from agents (if there), then RemoveObject
    void RemoveObject(WorldObject* object);
    // The World destroys the object when it is destroyed itself. The loader hands over the
    // tile objects and agents it builds; an agent owns its shots and puddles.
    void Adopt(WorldObject* object);
    // The World keeps a picture its tiles show until it is cleared: the tiles build decodes
    // each picture once and every frame and cell showing it points at this one copy.
    Image* AdoptPicture(std::unique_ptr<Image> picture);
    size_t PictureCount() const { return pictures.size(); }

    // Back to a new World's state: destroys the adopted objects, the pictures and the vision
    // blocks, frees every list node and empties the cells. Clears playerAgent and shownTarget
    // when they point at an adopted object, and currentWorld when it is this World.
    void Clear();

    // Map files into a new World: tiles, then agents, then vision. All three are read and
    // checked before anything is built. False, with one "Map Error" box naming the file and
    // line, when a file is missing or breaks a rule; the World is then left empty, and
    // playerAgent and currentWorld as they were. On success the World is current and
    // playerAgent is the first entry's agent; `loaded`, when given, receives every agent
    // built with its entry's position and kind.
    bool Load(const char* tilesPath, const char* agentsPath, const char* visionPath,
              std::vector<LoadedAgent>* loaded = nullptr);

    // Queries.
    int32_t ObjectCount() const { return objectCount; }
    int32_t AgentCount() const { return agentCount; }
    int32_t ShotCount() const { return shotCount; }
    int32_t ActiveTeam() const { return activeTeam; }
    int32_t TeamCount() const { return teamCount; }
    ObjectNode* Objects() const { return objects; }
    AgentNode* Agents() const { return agents; }
    ShotNode* Shots() const { return shots; }
    bool ShowSightDebug() const { return showSightDebug; }
    void SetShowSightDebug(bool on) { showSightDebug = on; }
    bool ShadowsOn() const { return shadowsOn; }
    void SetShadowsOn(bool on) { shadowsOn = on; }

    // Player control: the next living agent of the player's team, or of the next team.
    void SelectNextAgent();
    void SelectNextTeam();
    // The team the player leads as its own squad: the loader sets it to the team of the
    // agents file's first entry. T hands control to other teams, but the squad stays this
    // one; the ring under the player's unit is green on it and red on any other.
    int32_t SquadTeam() const { return squadTeam; }
    void SetSquadTeam(int32_t team) { squadTeam = team; }

    // Per frame: draw the visible part through the current viewport; advance every animation.
    void Draw();
    void Animate();
    // The shadows of the frame into the World's mask, painted black; the mask is left
    // empty when there is no viewport or no player's agent.
    void DrawShadows();
    // The pixels this frame's shadows blackened: empty before the shadows are drawn and
    // while they are off.
    const ShadowMask& Shadows() const { return *shadowMask; }
    // The fight's short-lived pictures; forgotten when the World is cleared.
    FightEffects& Effects() { return *effects; }

private:
    int32_t activeTeam = 0;  // the team SelectNextTeam handed control to last
    int32_t teamCount = 2;
    int32_t squadTeam = 0;    // see SquadTeam
    int32_t objectCount = 0;  // objects ever added; the id of the next object built
    int32_t agentCount = 0;   // agents ever added
    int32_t shotCount = 0;    // enemy shots ever added
    ObjectNode* objects = nullptr;
    AgentNode* agents = nullptr;
    ShotNode* shots = nullptr;
    bool showSightDebug = false;  // draw the player agent's sight circle and cone edges
    bool shadowsOn = true;        // draw the vision shadows

    std::vector<std::unique_ptr<WorldObject>> adopted;  // destroyed with the World
    std::vector<std::unique_ptr<Image>> pictures;       // the tiles' pictures, freed with the World

    // Per-frame storage of the drawing, kept from frame to frame so that, once grown to what
    // the level needs, a frame allocates nothing.
    std::vector<WorldObject*> drawList;        // objects of the scanned cells, by increasing Y
    std::vector<const Box*> shadowCandidates;  // vision blocks overlapping the view
    std::unique_ptr<ShadowMask> shadowMask;    // the frame's shadows (96 KiB, so not on the stack)
    std::vector<uint16_t> keptPixels;          // what pictures drawn over the shadows must leave
    std::vector<const Agent*> shownAgents;     // the agents drawn this frame, for their bars
    std::unique_ptr<FightEffects> effects;     // the fight's pictures (effects.h)
};
