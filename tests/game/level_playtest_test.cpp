// Each shipped level played through the real level frame by a simple player: the squad
// walking from the start along the level's main way (the shortest walkable path to the
// level's heart, under F) is first seen by a monster within 900 frames; and the player,
// hunting the nearest monster along walkable cells, shooting what it sees in range and
// letting the squad follow while it walks, clears each level. The frames to clear and the
// health left are printed: the levels grow harder from Training to Beast to Stone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/flow/level.h"
#include "game/flow/level_end.h"
#include "game/input/controls.h"
#include "game/world/viewport.h"
#include "game/world/world.h"

namespace {

constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68, KEY_F = 70;
constexpr int CELL = 64;
constexpr int FIRST_SIGHT_FRAMES = 900;  // thirty seconds
constexpr int CLEAR_FRAMES = 9000;       // five minutes: ample for any level
constexpr float SHOOT_REACH = 260.0f;    // the player's shot still hurts well at this distance

struct Keep {
    World* world = currentWorld;
    Viewport* viewport = currentViewport;
    Controls* controls = currentControls;
    Agent* player = playerAgent;
    Agent* target = shownTarget;
    EventBoard* board = eventBoard;
    ~Keep() {
        currentWorld = world, currentViewport = viewport, currentControls = controls;
        playerAgent = player, shownTarget = target, eventBoard = board;
    }
};

struct LevelHeart {
    const char* level;
    float x, y;  // the cell the main way leads to, in cells
};
const LevelHeart HEARTS[] = {{"Training", 4.5f, 2.5f}, {"Beast", 14.5f, 5.5f}, {"Stone", 16.5f, 14.5f}};

class Playtest : public testing::TestWithParam<LevelHeart> {
protected:
    void SetUp() override {
        if (Zorva.status != INIT_DONE) {
            platform::HeadlessConfig config;
            config.printMessageBoxes = false;
            platform::HeadlessBackend().Reset(config);
            Zorva.Initialize(0, 1024, 768);
        }
        ASSERT_EQ(Zorva.status, INIT_DONE);
        Release();
        const std::string level = GetParam().level;
        const std::string dir = std::string(ZORVA_SOURCE_DIR) + "/assets/Maps/" + level + "/";
        ASSERT_TRUE(game.LoadFromFiles((dir + "tiles-" + level + ".txt").c_str(),
                                       (dir + "agents-" + level + ".txt").c_str(),
                                       (dir + "vision-" + level + ".txt").c_str()));
        world = game.GetWorld();
        squadTeam = game.SquadTeam();
        // A mouse button held when the level starts counts only after a release.
        Send(platform::MSG_LBUTTONUP);
    }
    void TearDown() override { Release(); }

    static void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
        Zorva.WindowProcedure(platform::Message{type, wparam, lparam});
    }
    static void Release() {
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        Send(platform::MSG_LBUTTONUP);
    }
    static void Keys(std::initializer_list<int> keys) {
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_F})
            Send(platform::MSG_KEYUP, static_cast<uint32_t>(key));
        for (int key : keys) Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key));
    }

    // Whether an agent may stand in the cell: walkable ground and no object on it.
    bool Open(int row, int column) const {
        if (row < 0 || column < 0 || row >= world->Rows() || column >= world->Columns()) return false;
        if (!world->IsWalkable(row, column)) return false;
        // A tile object's box is filed in the cells its edges touch too; it stands on one.
        for (ObjectNode* node = world->CollisionList(row, column); node != nullptr; node = node->next)
            if (node->object->Kind() == OBJECT_TILE && node->object->X() / CELL == column &&
                node->object->Y() / CELL == row)
                return false;
        return true;
    }

    // The next cell centre on the shortest path of open cells from (x, y) to (tx, ty), moving
    // diagonally only past two open sides; the goal itself when it is in reach or none is found.
    Vec2 NextStep(float x, float y, float tx, float ty) const {
        const int rows = world->Rows(), columns = world->Columns();
        const int from = static_cast<int>(y) / CELL * columns + static_cast<int>(x) / CELL;
        const int to = static_cast<int>(ty) / CELL * columns + static_cast<int>(tx) / CELL;
        if (from == to) return {tx, ty};
        std::vector<int> came(static_cast<size_t>(rows * columns), -1);
        std::queue<int> open;
        open.push(to);  // searched from the goal, so the first step is read off directly
        came[static_cast<size_t>(to)] = to;
        while (!open.empty()) {
            const int at = open.front();
            open.pop();
            if (at == from) break;
            const int r = at / columns, c = at % columns;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nr = r + dr, nc = c + dc, next = nr * columns + nc;
                    if ((dr == 0 && dc == 0) || !Open(nr, nc) || came[static_cast<size_t>(next)] >= 0)
                        continue;
                    if (dr != 0 && dc != 0 && (!Open(r, nc) || !Open(nr, c))) continue;
                    came[static_cast<size_t>(next)] = at;
                    open.push(next);
                }
        }
        const int step = came[static_cast<size_t>(from)];
        if (step < 0 || step == to) return {tx, ty};
        return {static_cast<float>(step % columns * CELL + CELL / 2),
                static_cast<float>(step / columns * CELL + CELL / 2)};
    }

    // The keys that walk the player's unit towards (tx, ty).
    void WalkTowards(float tx, float ty, bool follow) {
        const Agent& me = *playerAgent;
        const Vec2 step = NextStep(me.PositionX(), me.PositionY(), tx, ty);
        const float dx = step.x - me.PositionX(), dy = step.y - me.PositionY();
        std::vector<int> keys;
        if (dx > 4) keys.push_back(KEY_D);
        if (dx < -4) keys.push_back(KEY_A);
        if (dy > 4) keys.push_back(KEY_S);
        if (dy < -4) keys.push_back(KEY_W);
        if (follow) keys.push_back(KEY_F);
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_F})
            Send(platform::MSG_KEYUP, static_cast<uint32_t>(key));
        for (int key : keys) Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key));
        AimAt(step.x + dx * 4, step.y + dy * 4);  // look the way it walks
    }

    void AimAt(float wx, float wy) {
        const Viewport& view = *currentViewport;
        const int sx = static_cast<int>(wx) - view.ViewX() + view.ScreenX();
        const int sy = static_cast<int>(wy) - view.ViewY() + view.ScreenY();
        Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(sx, sy));
    }

    std::vector<Agent*> Living(bool squad) const {
        std::vector<Agent*> found;
        for (const LoadedAgent& loaded : game.LoadedAgents())
            if (loaded.agent->IsAlive() && (loaded.agent->Team() == squadTeam) == squad)
                found.push_back(loaded.agent);
        return found;
    }

    // One frame as the game runs it: the camera on the player's unit, then the level's update.
    void Frame() {
        if (playerAgent != nullptr)
            currentViewport->CenterOn(playerAgent->X(), playerAgent->Y(), world->WidthPx(),
                                      world->HeightPx());
        game.Update();
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next) node->object->Animate();
    }

    Keep keep;
    GameLevel game;
    World* world = nullptr;
    int32_t squadTeam = 0;
};

TEST_P(Playtest, WalkingTheMainWayTheSquadIsFirstSeenWithin900Frames) {
    const LevelHeart& heart = GetParam();
    int seenAt = -1;
    for (int frame = 0; frame < FIRST_SIGHT_FRAMES && seenAt < 0; ++frame) {
        if (playerAgent == nullptr) break;
        WalkTowards(heart.x * CELL, heart.y * CELL, true);
        Frame();
        for (const Agent* monster : Living(false))
            for (const Agent* member : Living(true))
                if (monster->CanSee(*member)) seenAt = frame;
    }
    std::printf("[ playtest ] %s: the squad is first seen at frame %d\n", heart.level, seenAt);
    EXPECT_GE(seenAt, 0) << "no monster saw the squad in " << FIRST_SIGHT_FRAMES << " frames";
}

TEST_P(Playtest, ThePlayerHuntingTheNearestMonsterClearsTheLevel) {
    const LevelHeart& heart = GetParam();
    int frame = 0;
    for (; frame < CLEAR_FRAMES && game.Outcome() == LEVEL_GOING_ON; ++frame) {
        const Agent& me = *playerAgent;
        Agent* nearest = nullptr;
        Agent* shootable = nullptr;
        for (Agent* monster : Living(false)) {
            const float d =
                Agent::Distance(me.PositionX(), me.PositionY(), monster->PositionX(), monster->PositionY());
            if (nearest == nullptr || d < Agent::Distance(me.PositionX(), me.PositionY(),
                                                          nearest->PositionX(), nearest->PositionY()))
                nearest = monster;
            if (d <= SHOOT_REACH && me.CanSee(*monster) && !monster->IsHurt() && shootable == nullptr)
                shootable = monster;
        }
        if (shootable != nullptr) {
            // Stand, aim at the middle of what it shows and hold the button; the squad fights
            // on its own.
            Keys({});
            const AnimationFrame* shown = shootable->CurrentFrame();
            const float ax = shootable->PositionX() + (shown ? shown->x + shown->width / 2.0f : 0.0f);
            const float ay = shootable->PositionY() + (shown ? shown->y + shown->height / 2.0f : -20.0f);
            AimAt(ax, ay);
            Send(platform::MSG_LBUTTONDOWN);
        } else {
            Send(platform::MSG_LBUTTONUP);
            if (nearest != nullptr) WalkTowards(nearest->PositionX(), nearest->PositionY(), true);
        }
        Frame();
    }
    int squadHealth = 0, playerHealth = playerAgent != nullptr ? playerAgent->Health() : 0;
    for (const Agent* member : Living(true)) squadHealth += member->Health();
    std::printf(
        "[ playtest ] %s: outcome %d after %d frames; the player's unit has %d health, the squad %d\n",
        heart.level, static_cast<int>(game.Outcome()), frame, playerHealth, squadHealth);
    EXPECT_EQ(game.Outcome(), LEVEL_CLEAR);
    for (const Agent* monster : Living(false))
        ADD_FAILURE() << "still standing: agent id " << monster->Id() << " at (" << monster->PositionX()
                      << ", " << monster->PositionY() << "); the player's unit at ("
                      << playerAgent->PositionX() << ", " << playerAgent->PositionY() << ")";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Playtest, testing::ValuesIn(HEARTS),
                         [](const testing::TestParamInfo<LevelHeart>& info) {
                             return std::string(info.param.level);
                         });

}  // namespace
