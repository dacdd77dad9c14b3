// A level for the monster tests: the headless engine, a World loaded from the arena fixture
// map with an agents file written from a table, the current-level globals pointed at it,
// and the level's frame (controls, every agent with its collision, the shots, animation).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "game/agents/agent.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"

namespace monsters {

// One entry of the agents file, with the position in pixels (written in cells).
struct Entry {
    int kind;
    int team;
    float x, y;  // pixels
    int state = Stand;
    int direction = DIR_EAST;
    int sightRange = 400;
    float fieldOfView = 1.0f;
    int awarenessRadius = 400;
    float attackDamage = 10.0f;
    // Put, once built, into a state no kind knows, in which it never acts or turns. The
    // agents file itself only takes each kind's own states, so the entry is written as
    // standing and switched after loading.
    bool inert = false;
};

// The state an inert entry is switched to.
constexpr int INERT_STATE = 9;

// An enemy that stands where it is put and never turns: an unknown state keeps a lizard or
// a beast doing nothing, and no sight keeps it from finding anyone.
inline Entry Inert(int kind, int team, float x, float y) {
    Entry entry{kind, team, x, y, Stand, DIR_WEST, 0, 1.0f, 0, 0.0f};
    entry.inert = true;
    return entry;
}

// Virtual-key codes of the movement keys.
using keys::KEY_A;
using keys::KEY_D;
using keys::KEY_S;
using keys::KEY_W;

// The arena: 16 × 12 cells, a ring of wall cells around open grass, so pixels 64 … 959
// across and 64 … 703 down are free.
class MonsterWorld : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the arena with these agents; entry 0 becomes the player's agent, as in any level.
    // Fails the test when the World does not load.
    void Load(const std::vector<Entry>& entries);
    // The agent built for entry i (the World's list holds them in reverse).
    Agent* At(int i) const { return built[i]; }
    template <typename Kind>
    Kind* As(int i) const {
        return dynamic_cast<Kind*>(built[i]);
    }

    // One level frame: controls, each agent's update in list order with its collision
    // test and resolution, each shot's move and hit test, then every object's animation.
    void RunFrame();
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) RunFrame();
    }

    // Input, as the window procedure receives it; the aim is in world pixels (the test's
    // viewport shows the world from its origin at the screen's origin).
    void Hold(int key);
    void Release(int key);
    void PressLeft();
    void PressRight();
    void ReleaseButtons();
    void AimAt(int worldX, int worldY);

    // Whether the agent is in the World's agent list, and how often it is filed in the
    // collision list of the cell at (row, column).
    bool InAgentList(const Agent* agent) const;
    int TimesInCell(const WorldObject* object, int row, int column) const;
    // How often the object is filed in the image list of the cell at (row, column).
    int TimesInImageList(const WorldObject* object, int row, int column) const;

    std::unique_ptr<World> world;
    std::vector<Agent*> built;  // in agents-file order
    Viewport viewport{0, 0, 0, 0, 1024, 768};
    Controls controls{0};

private:
    std::string agentsPath;
};

}  // namespace monsters
