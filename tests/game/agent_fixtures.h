// What the agent tests share: a test fixture that gives each test its own World, Viewport and
// Controls as the current-level globals (put back afterwards) on a started headless engine,
// loads the fixture maps, drives the input as a player does and runs level frames; and
// StandIn, an agent kind of the tests' own whose pictures are made in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/event_board.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"

namespace agent_test {

using keys::KEY_A;
using keys::KEY_D;
using keys::KEY_F;
using keys::KEY_G;
using keys::KEY_H;
using keys::KEY_S;
using keys::KEY_W;

// An agent kind for tests: one opaque picture per state (Stand and Walk loop, Attack and
// Special play once) with a hurt twin each, and behaviour supplied by the test.
class StandIn : public Agent {
public:
    struct Options {
        int32_t team = 0;
        int32_t health = 100;
        int32_t width = 30;
        float speed = 5.0f;
        int32_t state = Stand;
        int32_t direction = DIR_EAST;
        float sightRange = 200.0f;
        float fieldOfView = 1.5f;
        float awarenessRadius = 50.0f;
        float attackDamage = 10.0f;
    };

    StandIn(int32_t id, float x, float y, const Options& options)
        : Agent(AgentKindValues{options.health, options.width, options.speed, nullptr}, id,
                AgentStart{options.team, x, y, options.state, options.direction, options.sightRange,
                           options.fieldOfView, options.awarenessRadius, options.attackDamage}) {
        Start(options.state, options.direction);
    }

    void ControlByPlayer() override {
        ++playerUpdates;
        if (onPlayer) onPlayer(*this);
    }
    void Think() override {
        ++thinks;
        if (onThink) onThink(*this);
    }
    bool Hear(const BoardEvent& event) override {
        heard.push_back(event.id);
        return hearAnswer;
    }
    void LoadAnimations() override {
        for (int s = 0; s < 4; ++s) {
            for (int hurtTwin = 0; hurtTwin < 2; ++hurtTwin) {
                Animation& built = animations[s][hurtTwin];
                // Walk has two frames of 2 ticks, the others one frame of 3 ticks.
                const int frames = s == Walk ? 2 : 1, ticks = s == Walk ? 2 : 3;
                for (int f = 0; f < frames; ++f) {
                    const bool loops = s == Stand || s == Walk;
                    built.AddFrame(loops ? SEQUENCE_LOOP : SEQUENCE_END, -width / 2, -40, width, 50,
                                   &Picture(), nullptr, ticks, MODE_MASKED);
                }
                built.Reset();
            }
        }
    }
    void SelectAnimations(int s, int f, int m) override {
        (void)f, (void)m;
        ++selections;
        if (s < 0 || s > 3) {
            animation = hurtAnimation = nullptr;
            return;
        }
        animation = &animations[s][0];
        hurtAnimation = &animations[s][1];
    }

    // The test reaches into the base through these.
    using Agent::ApproachGoal;
    using Agent::ChooseGoal;
    using Agent::facing;
    using Agent::FindNearestAlly;
    using Agent::FindNearestEnemy;
    using Agent::FindNearestWoundedAlly;
    using Agent::FollowOrders;
    using Agent::goalX;
    using Agent::goalY;
    using Agent::health;
    using Agent::heldEventId;
    using Agent::hurt;
    using Agent::hurtTimer;
    using Agent::listenInterval;
    using Agent::listenMask;
    using Agent::moveDir;
    using Agent::prevX;
    using Agent::prevY;
    using Agent::RegenerateStamina;
    using Agent::SaveSnapshot;
    using Agent::stamina;
    using Agent::state;
    using Agent::UpdateFacing;
    using Agent::UpdateViewCone;
    using Agent::WalkStep;
    using Agent::x;
    using Agent::y;

    // Moves the agent, keeping its cell entries right when it is in the World.
    void PlaceAt(float nx, float ny) {
        if (currentWorld != nullptr) currentWorld->RemoveFromCells(this);
        x = nx;
        y = ny;
        UpdateCollisionBox();
        UpdateImageBox();
        if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
    }
    Animation* StateAnimation(int s, bool hurtTwin) { return &animations[s][hurtTwin ? 1 : 0]; }

    int playerUpdates = 0;
    int thinks = 0;
    int selections = 0;
    bool hearAnswer = true;
    std::vector<int32_t> heard;  // ids of the events offered, in order
    std::function<void(StandIn&)> onThink, onPlayer;

private:
    // One 64 × 64 opaque picture shared by every stand-in.
    static Image& Picture() {
        static Image picture;
        if (picture.pixels == nullptr) {
            picture.CreateBlank(64, 64, DRAW_MASKED);
            picture.Fill(20, 20, 20);
        }
        return picture;
    }

    Animation animations[4][2];
};

// A shot kind for tests, without pictures or sound.
class TestShot : public Projectile {
public:
    TestShot(int32_t id, int32_t shooterId, int32_t shooterTeam, float damage, float speed)
        : Projectile(id, shooterId, shooterTeam, damage, speed) {
        Start();
    }
    void LoadAnimation() override {}
};

class AgentTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Zorva.status == INIT_DONE) return;
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        Zorva.Initialize(0, 1024, 768);
    }

    void SetUp() override {
        ASSERT_EQ(Zorva.status, INIT_DONE);
        boxesBefore = platform::HeadlessBackend().MessageBoxes().size();
        saved = {currentViewport, currentControls, currentWorld, playerAgent, shownTarget, eventBoard};
        ReleaseInput();
        world = std::make_unique<World>();
        currentViewport = &viewport;
        currentControls = &controls;
        currentWorld = world.get();
        playerAgent = nullptr;
        shownTarget = nullptr;
        eventBoard = nullptr;
    }

    void TearDown() override {
        // Nothing an agent does in play may report an engine failure.
        EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().size(), boxesBefore);
        EXPECT_EQ(Zorva.status, INIT_DONE);
        Zorva.status = INIT_DONE;
        ReleaseInput();
        currentViewport = saved.viewport;
        currentControls = saved.controls;
        currentWorld = saved.world;
        playerAgent = saved.player;
        shownTarget = saved.shown;
        eventBoard = saved.board;
        owned.clear();
        world.reset();
    }

    // Loads tests/fixtures/agents/{tiles,agents,vision}-NAME.txt and notes the agents it built
    // in load order.
    bool LoadMap(const std::string& name) {
        const std::string dir = std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/agents/";
        const std::string tiles = dir + "tiles-" + name + ".txt", agents = dir + "agents-" + name + ".txt",
                          vision = dir + "vision-" + name + ".txt";
        if (!world->Load(tiles.c_str(), agents.c_str(), vision.c_str())) return false;
        loaded.clear();
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
            loaded.insert(loaded.begin(), node->object);
        return true;
    }

    // A stand-in built, added and filed as the map loader does it; the fixture owns it.
    StandIn* AddStandIn(float x, float y, const StandIn::Options& options = {}) {
        auto agent = std::make_unique<StandIn>(world->ObjectCount(), x, y, options);
        StandIn* raw = agent.get();
        owned.push_back(std::move(agent));
        world->AddAgent(raw);
        raw->UpdateImageBox();  // as the first frame's animation tick would
        world->PlaceInCells(raw);
        return raw;
    }

    // An agent of any kind built with the World's next id and the rest of its arguments,
    // added and filed; the fixture owns it.
    template <typename Kind, typename... Args>
    Kind* Add(Args&&... args) {
        auto agent = std::make_unique<Kind>(world->ObjectCount(), std::forward<Args>(args)...);
        Kind* raw = agent.get();
        owned.push_back(std::move(agent));
        world->AddAgent(raw);
        raw->UpdateImageBox();  // as the first frame's animation tick would
        world->PlaceInCells(raw);
        return raw;
    }

    // Takes the agents the map built out of the World (they stay allocated), leaving its grid.
    void RemoveLoadedAgents() {
        for (Agent* agent : loaded) {
            world->RemoveFromCells(agent);
            world->RemoveAgent(agent);
        }
        playerAgent = nullptr;
    }

    TestShot* AddShot(int32_t shooterId, int32_t shooterTeam, float damage, float speed = 10.0f) {
        auto shot = std::make_unique<TestShot>(shooterId, shooterId, shooterTeam, damage, speed);
        TestShot* raw = shot.get();
        owned.push_back(std::move(shot));
        world->AddShot(raw);
        return raw;
    }

    // --- input, as the window procedure delivers it ---------------------------------------
    static void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
        Zorva.WindowProcedure(platform::Message{type, wparam, lparam});
    }
    void ReleaseInput() {
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        Send(platform::MSG_LBUTTONUP);
        controls.Update();
    }
    // Holds the keys (and nothing else) and samples the controls.
    void Hold(std::initializer_list<int> keys) {
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        for (int key : keys) Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key));
        controls.Update();
    }
    void PressLeft() {
        Send(platform::MSG_LBUTTONDOWN);
        controls.Update();
    }
    void PressRight() {
        Send(platform::MSG_RBUTTONDOWN);
        controls.Update();
    }
    void ReleaseButtons() {
        Send(platform::MSG_LBUTTONUP);
        controls.Update();
    }
    // Puts the mouse over world point (wx, wy) (whole pixels) and samples the controls.
    void AimAt(int wx, int wy) {
        const int sx = wx - viewport.ViewX() + viewport.ScreenX(),
                  sy = wy - viewport.ViewY() + viewport.ScreenY();
        Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(sx, sy));
        controls.Update();
    }

    // One level frame as the level runs it: every agent's update with its collision test and
    // resolution, in list order, then every shot's flight and hit test.
    void RunFrame() {
        std::vector<Agent*> agents;
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
            agents.push_back(node->object);
        for (Agent* agent : agents) {
            if (!InAgentList(agent)) continue;  // died earlier in this frame
            agent->Update(agent == playerAgent);
            if (agent->Collides()) agent->ResolveCollision();
        }
        for (ShotNode* node = world->Shots(); node != nullptr; node = node->next) {
            node->object->Move();
            if (node->object->IsActive()) node->object->CheckHits();
        }
    }

    bool InAgentList(const Agent* agent) const {
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
            if (node->object == agent) return true;
        return false;
    }
    // Cells whose collision or image list holds the object.
    int CellsHolding(const WorldObject* object) const {
        int found = 0;
        for (int row = 0; row < world->Rows(); ++row) {
            for (int column = 0; column < world->Columns(); ++column) {
                bool here = false;
                for (ObjectNode* n = world->CollisionList(row, column); n != nullptr; n = n->next)
                    here = here || n->object == object;
                for (ObjectNode* n = world->ImageList(row, column); n != nullptr; n = n->next)
                    here = here || n->object == object;
                found += here ? 1 : 0;
            }
        }
        return found;
    }

    // Entries referring to the object in every cell's image list.
    int ImageEntries(const WorldObject* object) const {
        int found = 0;
        for (int row = 0; row < world->Rows(); ++row)
            for (int column = 0; column < world->Columns(); ++column)
                for (ObjectNode* n = world->ImageList(row, column); n != nullptr; n = n->next)
                    found += n->object == object ? 1 : 0;
        return found;
    }
    // Cells the object's image box covers inside the grid.
    int ImageCells(const WorldObject* object) const {
        const Box* box = object->ImageBox();
        int found = 0;
        for (int row = static_cast<int>(box->TopLeft().y) / 64;
             row <= static_cast<int>(box->BottomLeft().y) / 64; ++row)
            for (int column = static_cast<int>(box->TopLeft().x) / 64;
                 column <= static_cast<int>(box->TopRight().x) / 64; ++column)
                found += row >= 0 && row < world->Rows() && column >= 0 && column < world->Columns() ? 1 : 0;
        return found;
    }

    struct Saved {
        Viewport* viewport;
        Controls* controls;
        World* world;
        Agent* player;
        Agent* shown;
        EventBoard* board;
    } saved{};
    size_t boxesBefore = 0;
    Viewport viewport{0, 0, 64, 64, 640, 640};
    Controls controls{0};
    std::unique_ptr<World> world;
    std::vector<Agent*> loaded;  // the agents the map built, in load order
    std::vector<std::unique_ptr<WorldObject>> owned;
};

}  // namespace agent_test
