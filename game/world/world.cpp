// What the World holds and how control passes: building and destroying it with the objects
// and pictures it adopted, its lists of objects, agents and shots, and handing the player's
// control to another agent. Drawing lives in world_draw.cpp, the grid in map/grid.cpp.
#include "game/map/world.h"

#include <algorithm>

#include "game/agents/agent.h"
#include "game/current.h"
#include "game/world/effects.h"
#include "game/world/shadows.h"

// --- World: building ----------------------------------------------------------------------

World::World() : shadowMask(std::make_unique<ShadowMask>()), effects(std::make_unique<FightEffects>()) {}

World::~World() { Clear(); }

void World::Clear() {
    // The effects point at the objects' pictures: they go before the objects do.
    effects->Clear();
    shadowMask->Clear();
    // The objects go first, while every list they might still look at is intact.
    while (!adopted.empty()) {
        const WorldObject* object = adopted.back().get();
        if (playerAgent != nullptr && static_cast<const WorldObject*>(playerAgent) == object)
            playerAgent = nullptr;
        if (shownTarget != nullptr && static_cast<const WorldObject*>(shownTarget) == object)
            shownTarget = nullptr;
        adopted.pop_back();
    }
    if (currentWorld == this) currentWorld = nullptr;
    FreeListNodes(objects);
    FreeListNodes(agents);
    FreeListNodes(shots);
    ClearGrid();
    pictures.clear();  // nothing that shows them is left
    activeTeam = 0;
    squadTeam = 0;
    objectCount = agentCount = shotCount = 0;
    showSightDebug = false;
    shadowsOn = true;
}

void World::AddObject(WorldObject* object) {
    objects = new ObjectNode{object, objects};
    ++objectCount;
}

void World::AddAgent(Agent* agent) {
    agents = new AgentNode{agent, agents};
    ++agentCount;
    AddObject(agent);
}

void World::RemoveAgent(Agent* agent) {
    if (agent == nullptr) return;
    UnlinkNode(agents, agent);
    RemoveObject(agent);
}

void World::RemoveObject(WorldObject* object) { UnlinkNode(objects, object); }

void World::Adopt(WorldObject* object) {
    if (object != nullptr) adopted.emplace_back(object);
}

Image* World::AdoptPicture(std::unique_ptr<Image> picture) {
    pictures.push_back(std::move(picture));
    return pictures.back().get();
}

// --- World: player control ----------------------------------------------------------------

namespace {

// The first living agent of the team from `node` on, or null.
Agent* FirstLivingOfTeam(AgentNode* node, int32_t team) {
    for (; node != nullptr; node = node->next)
        if (node->object->Team() == team && node->object->IsAlive()) return node->object;
    return nullptr;
}

}  // namespace

void World::SelectNextAgent() {
    if (playerAgent == nullptr) return;  // no team to look in
    const int32_t team = playerAgent->Team();
    AgentNode* node = agents;
    while (node != nullptr && node->object != playerAgent) node = node->next;
    if (node != nullptr) {
        Agent* following = FirstLivingOfTeam(node->next, team);
        if (following != nullptr) {
            playerAgent = following;
            return;
        }
    }
    Agent* first = FirstLivingOfTeam(agents, team);
    if (first != nullptr) playerAgent = first;
}

void World::SelectNextTeam() {
    if (teamCount < 1) return;
    const int32_t startTeam = activeTeam;
    do {
        activeTeam = activeTeam + 1 >= teamCount ? 0 : activeTeam + 1;
        Agent* found = FirstLivingOfTeam(agents, activeTeam);
        if (found != nullptr) {
            playerAgent = found;
            return;
        }
    } while (activeTeam != startTeam);
}
