// Each shipped level played through the real level frame by a simple player: the squad
// walking from the start along the level's main way (the shortest walkable path to the
// level's heart, under F) is first seen by a monster within 900 frames, and no mate stays
// stuck on the way; and the player, hunting the nearest monster along walkable cells,
// shooting what it sees in range and letting the squad follow while it walks, clears each
// level. The levels grow harder from Training to Beast to Stone, in frames and in health
// lost, alone and with the squad; the stone takes longer to kill than the beast. On every
// frame no two living agents' bodies overlap and no soldier loses more than 35 health to one
// blow or more than 50 in 15 frames. The figures are printed. The same player with a game
// controller alone (the left stick walks, A has the squad follow, the right stick aims and
// the right trigger shoots) clears Training.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "engine/gamepad.h"
#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/hero.h"
#include "game/current.h"
#include "game/input/pad_input.h"
#include "game/level/level.h"
#include "game/level/level_end.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/screens/menu.h"

namespace {

using keys::KEY_A;
using keys::KEY_D;
using keys::KEY_F;
using keys::KEY_S;
using keys::KEY_W;
constexpr int CELL = 64;
constexpr int FIRST_SIGHT_FRAMES = 900;  // thirty seconds
constexpr int CLEAR_FRAMES = 9000;       // five minutes: ample for any level
constexpr float SHOOT_REACH = 260.0f;    // the player's shot still hurts well at this distance
constexpr int MAIN_WAY_FRAMES = 900;     // the walk along the main way under F
constexpr int STUCK_FRAMES = 90;         // longest a mate may stand still away from the player's unit
constexpr float MATE_NEAR = 100.0f;      // a mate this close to the player's unit is where it belongs
constexpr int BLOW_MOST = 35;            // health one blow may take from a soldier
constexpr int WINDOW_MOST = 50;          // health a soldier may lose in WINDOW_FRAMES
constexpr int WINDOW_FRAMES = 15;

// Whether two boxes share any area (touching edges do not).
bool Overlap(const Box& a, const Box& b) {
    return a.TopLeft().x < b.TopRight().x && b.TopLeft().x < a.TopRight().x &&
           a.TopLeft().y < b.BottomLeft().y && b.TopLeft().y < a.BottomLeft().y;
}

struct Keep {
    CurrentLevelPointers kept;
    ~Keep() { kept.Restore(); }
};

struct LevelHeart {
    const char* level;
    float x, y;  // the cell the main way leads to, in cells
};
const LevelHeart HEARTS[] = {{"Training", 4.5f, 2.5f}, {"Beast", 14.5f, 5.5f}, {"Stone", 16.5f, 14.5f}};

// One shipped level loaded into a level of the game, with a simple player at the keys, or
// at a game controller alone.
class LevelRun {
public:
    explicit LevelRun(const std::string& level, bool pad = false) : pad(pad) {
        if (Zorva.status != INIT_DONE) {
            platform::HeadlessConfig config;
            config.printMessageBoxes = false;
            platform::HeadlessBackend().Reset(config);
            Zorva.Initialize(0, 1024, 768);
        }
        Release();
        const std::string dir = std::string(ZORVA_SOURCE_DIR) + "/assets/Maps/" + level + "/";
        loaded = Zorva.status == INIT_DONE && game.LoadFromFiles((dir + "tiles-" + level + ".txt").c_str(),
                                                                 (dir + "agents-" + level + ".txt").c_str(),
                                                                 (dir + "vision-" + level + ".txt").c_str());
        world = game.GetWorld();
        squadTeam = game.SquadTeam();
        // A mouse button held when the level starts counts only after a release.
        Send(platform::MSG_LBUTTONUP);
        if (pad) {
            Send(platform::MSG_PAD_CONNECT);
        }
    }
    ~LevelRun() {
        Release();
        if (pad) {
            Send(platform::MSG_PAD_DISCONNECT);
            UpdatePad(false);
        }
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool Loaded() const { return loaded; }

    // The frame in which a monster first sees a member of the squad walking (under F) the
    // shortest way from the start to (tx, ty); -1 when none does within `frames`.
    int FirstSighting(float tx, float ty, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (playerAgent == nullptr) return -1;
            WalkTowards(tx, ty, true);
            Frame();
            for (const Agent* monster : Living(false))
                for (const Agent* member : Living(true))
                    if (monster->CanSee(*member)) return frame;
        }
        return -1;
    }

    // Walks the main way to (tx, ty) under F for at most `frames` frames, or until the player's
    // unit is there or has fallen.
    void WalkTheMainWay(float tx, float ty, int frames) {
        for (int frame = 0; frame < frames && playerAgent != nullptr; ++frame) {
            if (Agent::Distance(playerAgent->PositionX(), playerAgent->PositionY(), tx, ty) < CELL / 2) break;
            WalkTowards(tx, ty, true);
            Frame();
        }
    }

    // Leaves the player's unit alone: every other member of the squad falls at once.
    void LoseTheMates() {
        for (Agent* member : Living(true))
            if (member != playerAgent) member->TakeDamage(member->Health());
    }

    struct Result {
        LevelOutcome outcome;
        int frames;        // until the level was over, or the limit
        int playerHealth;  // of the unit the player drives at the end; 0 when the squad fell
        int squadHealth;   // of the whole squad at the end
    };

    // The player hunts the nearest monster along walkable cells with the squad following,
    // and stands to shoot whatever it sees within reach (the squad then fights on its own).
    Result Hunt(int limit) {
        int frame = 0;
        for (; frame < limit && game.Outcome() == LEVEL_GOING_ON && playerAgent != nullptr; ++frame) {
            HuntStep();
            Frame();
        }
        Result result{game.Outcome(), frame, 0, 0};
        if (playerAgent != nullptr && playerAgent->IsAlive()) result.playerHealth = playerAgent->Health();
        for (const Agent* member : Living(true)) result.squadHealth += member->Health();
        return result;
    }

    // What the checks on every frame found.
    struct Watch {
        int overlaps = 0;                    // frames with two living agents' bodies overlapping
        std::string firstOverlap;            // the first such pair
        int worstWindowLoss = 0;             // the most one soldier lost in WINDOW_FRAMES frames
        int largestBlow = 0;                 // the most one blow took from a soldier
        int longestStuck = 0;                // the longest a mate stood still away from the player's unit
        std::map<int, int> firstHurt, died;  // by load index: the frame a monster was first hurt, died
    };
    const Watch& Watched() const { return watch; }

    // Frames from the first wound of the first monster of a kind to its death; -1 if it was
    // never wounded or never died.
    int FramesToKill(int32_t kind) const {
        for (const LoadedAgent& loaded : game.LoadedAgents()) {
            if (loaded.kind != kind) continue;
            const auto hurt = watch.firstHurt.find(loaded.index), died = watch.died.find(loaded.index);
            if (hurt == watch.firstHurt.end() || died == watch.died.end()) return -1;
            return died->second - hurt->second;
        }
        return -1;
    }

    std::vector<Agent*> Living(bool squad) const {
        std::vector<Agent*> found;
        for (const LoadedAgent& loaded : game.LoadedAgents())
            if (loaded.agent->IsAlive() && (loaded.agent->Team() == squadTeam) == squad)
                found.push_back(loaded.agent);
        return found;
    }

private:
    void HuntStep() {
        const Agent& me = *playerAgent;
        Agent* nearest = nullptr;
        Agent* shootable = nullptr;
        float nearestDistance = 0.0f;
        for (Agent* monster : Living(false)) {
            const float d =
                Agent::Distance(me.PositionX(), me.PositionY(), monster->PositionX(), monster->PositionY());
            if (nearest == nullptr || d < nearestDistance) nearest = monster, nearestDistance = d;
            if (d <= SHOOT_REACH && me.CanSee(*monster) && !monster->IsHurt() && shootable == nullptr)
                shootable = monster;
        }
        if (shootable != nullptr) {
            Keys({});
            if (pad) Walk(0, 0, false);
            // The middle of the picture it shows.
            const AnimationFrame* shown = shootable->CurrentFrame();
            const float ax = shootable->PositionX() + (shown ? shown->x + shown->width / 2.0f : 0.0f);
            const float ay = shootable->PositionY() + (shown ? shown->y + shown->height / 2.0f : -20.0f);
            AimAt(ax, ay);
            Fire(true);
        } else {
            Fire(false);
            if (nearest != nullptr) WalkTowards(nearest->PositionX(), nearest->PositionY(), true);
        }
    }

    void Fire(bool down) const {
        if (pad)
            Send(platform::MSG_PAD_AXIS, platform::PAD_RIGHTTRIGGER, platform::PackAxis(down ? 32767 : 0));
        else
            Send(down ? platform::MSG_LBUTTONDOWN : platform::MSG_LBUTTONUP);
    }

    // The left stick pushed fully along each direction asked (-1, 0, 1), and A for follow.
    static void Walk(int x, int y, bool follow) {
        Send(platform::MSG_PAD_AXIS, platform::PAD_LEFTX, platform::PackAxis(x * 32767));
        Send(platform::MSG_PAD_AXIS, platform::PAD_LEFTY, platform::PackAxis(y * 32767));
        Send(platform::MSG_PAD_BUTTON, platform::PAD_A, follow ? 1 : 0);
    }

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
        if (pad) {
            Walk(dx > 4 ? 1 : dx < -4 ? -1 : 0, dy > 4 ? 1 : dy < -4 ? -1 : 0, follow);
            keys.clear();
        }
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_F})
            Send(platform::MSG_KEYUP, static_cast<uint32_t>(key));
        for (int key : keys) Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key));
        AimAt(step.x + dx * 4, step.y + dy * 4);  // look the way it walks
    }

    void AimAt(float wx, float wy) {
        if (pad) {
            // The right stick towards the point, deflected as far as the point is (out of the
            // dead zone at least: the direction is what the shot follows).
            const float dx = wx - playerAgent->PositionX(), dy = wy - playerAgent->PositionY();
            const float length = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
            const float deflection = std::clamp(length / AIM_REACH, 0.3f, 1.0f);
            Send(platform::MSG_PAD_AXIS, platform::PAD_RIGHTX,
                 platform::PackAxis(static_cast<int>(std::lround(dx / length * deflection * 32767))));
            Send(platform::MSG_PAD_AXIS, platform::PAD_RIGHTY,
                 platform::PackAxis(static_cast<int>(std::lround(dy / length * deflection * 32767))));
            return;
        }
        const Viewport& view = *currentViewport;
        const int sx = static_cast<int>(wx) - view.ViewX() + view.ScreenX();
        const int sy = static_cast<int>(wy) - view.ViewY() + view.ScreenY();
        Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(sx, sy));
    }

    // One frame as the game runs it: the camera on the player's unit, then the level's update;
    // then the checks.
    void Frame() {
        if (playerAgent != nullptr)
            currentViewport->CenterOn(playerAgent->X(), playerAgent->Y(), world->WidthPx(),
                                      world->HeightPx());
        if (pad) UpdatePad(true);
        game.Update();
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next) node->object->Animate();
        ++frameCount;
        Check();
    }

    void Check() {
        const std::vector<LoadedAgent>& agents = game.LoadedAgents();
        bool overlap = false;
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size() && !overlap; ++j) {
                const Agent& a = *agents[i].agent;
                const Agent& b = *agents[j].agent;
                if (!a.IsAlive() || !b.IsAlive() || !Overlap(*a.CollisionBox(), *b.CollisionBox())) continue;
                overlap = true;
                if (watch.firstOverlap.empty())
                    watch.firstOverlap = "frame " + std::to_string(frameCount) + ": agents " +
                                         std::to_string(i) + " and " + std::to_string(j);
            }
        watch.overlaps += overlap ? 1 : 0;
        for (const LoadedAgent& loaded : agents) {
            const Agent& agent = *loaded.agent;
            const int health = agent.IsAlive() ? agent.Health() : 0;
            // First seen, an agent has lost nothing yet (the mates felled before the play
            // included).
            auto [last, fresh] = lastHealth.emplace(loaded.index, health);
            const int lost = std::max(last->second - health, 0);
            last->second = health;
            if (agent.Team() == squadTeam) {
                std::deque<int>& window = losses[loaded.index];
                window.push_back(lost);
                if (static_cast<int>(window.size()) > WINDOW_FRAMES) window.pop_front();
                int sum = 0;
                for (int loss : window) sum += loss;
                watch.worstWindowLoss = std::max(watch.worstWindowLoss, sum);
                if (const auto* soldier = dynamic_cast<const Hero*>(&agent))
                    watch.largestBlow = std::max(watch.largestBlow, soldier->LargestBlowTaken());
                if (&agent != playerAgent && agent.IsAlive() && playerAgent != nullptr) {
                    const Vec2 before = lastPlace.count(loaded.index)
                                            ? lastPlace[loaded.index]
                                            : Vec2(agent.PositionX(), agent.PositionY());
                    const bool still = std::fabs(before.x - agent.PositionX()) < 0.5f &&
                                       std::fabs(before.y - agent.PositionY()) < 0.5f;
                    const bool away =
                        Agent::Distance(agent.PositionX(), agent.PositionY(), playerAgent->PositionX(),
                                        playerAgent->PositionY()) > MATE_NEAR;
                    int& run = stuckRun[loaded.index];
                    run = still && away ? run + 1 : 0;
                    watch.longestStuck = std::max(watch.longestStuck, run);
                }
                lastPlace[loaded.index] = Vec2(agent.PositionX(), agent.PositionY());
            } else {
                if (health < agent.MaxHealth() && !watch.firstHurt.count(loaded.index))
                    watch.firstHurt[loaded.index] = frameCount;
                if (health == 0 && !watch.died.count(loaded.index)) watch.died[loaded.index] = frameCount;
            }
        }
    }

    Keep keep;  // first: puts the globals back once the level is gone
    bool pad;   // the player holds a game controller and nothing else
    GameLevel game;
    bool loaded = false;
    World* world = nullptr;
    int32_t squadTeam = 0;
    int frameCount = 0;
    Watch watch;
    std::map<int, int> lastHealth, stuckRun;
    std::map<int, std::deque<int>> losses;
    std::map<int, Vec2> lastPlace;
};

// The checks every playtest makes on every frame it played.
void ExpectFairFights(const LevelRun& run, const char* level) {
    const auto& watch = run.Watched();
    std::printf(
        "[ playtest ] %s: frames with overlapping bodies %d; a soldier's largest blow %d, worst 15 "
        "frames %d\n",
        level, watch.overlaps, watch.largestBlow, watch.worstWindowLoss);
    EXPECT_EQ(watch.overlaps, 0) << watch.firstOverlap;
    EXPECT_LE(watch.largestBlow, BLOW_MOST);
    EXPECT_LE(watch.worstWindowLoss, WINDOW_MOST);
}

class Playtest : public testing::TestWithParam<LevelHeart> {};

TEST_P(Playtest, WalkingTheMainWayTheSquadIsFirstSeenWithin900Frames) {
    const LevelHeart& heart = GetParam();
    LevelRun run(heart.level);
    ASSERT_TRUE(run.Loaded());
    const int seenAt = run.FirstSighting(heart.x * CELL, heart.y * CELL, FIRST_SIGHT_FRAMES);
    std::printf("[ playtest ] %s: the squad is first seen at frame %d\n", heart.level, seenAt);
    EXPECT_GE(seenAt, 0) << "no monster saw the squad in " << FIRST_SIGHT_FRAMES << " frames";
    ExpectFairFights(run, heart.level);
}

// Walking the main way under F, every mate keeps up: none stands still away from the
// player's unit for more than 90 frames.
TEST_P(Playtest, UnderFNoMateStaysStuckAlongTheMainWay) {
    const LevelHeart& heart = GetParam();
    LevelRun run(heart.level);
    ASSERT_TRUE(run.Loaded());
    run.WalkTheMainWay(heart.x * CELL, heart.y * CELL, MAIN_WAY_FRAMES);
    std::printf("[ playtest ] %s: the longest a mate stood stuck on the main way: %d frames\n", heart.level,
                run.Watched().longestStuck);
    EXPECT_LE(run.Watched().longestStuck, STUCK_FRAMES);
    ExpectFairFights(run, heart.level);
}

TEST_P(Playtest, ThePlayerWithTheSquadClearsTheLevel) {
    LevelRun run(GetParam().level);
    ASSERT_TRUE(run.Loaded());
    const LevelRun::Result result = run.Hunt(CLEAR_FRAMES);
    std::printf("[ playtest ] %s with the squad: outcome %d after %d frames; health left %d, the squad %d\n",
                GetParam().level, static_cast<int>(result.outcome), result.frames, result.playerHealth,
                result.squadHealth);
    EXPECT_EQ(result.outcome, LEVEL_CLEAR);
    for (const Agent* monster : run.Living(false))
        ADD_FAILURE() << "still standing: agent id " << monster->Id() << " at (" << monster->PositionX()
                      << ", " << monster->PositionY() << ")";
    ExpectFairFights(run, GetParam().level);
}

// The same play in the three levels, with the squad and with the player's unit alone: each
// level takes more frames to clear and costs more health than the one before (alone, the
// health of the unit; with the squad, of the whole squad, 300 at the start). Alone, the stone
// takes longer to kill than the beast, from its first wound to its death.
TEST(PlaytestLevels, TheLevelsGrowHarderFromTrainingToBeastToStone) {
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "alone" : "with the squad");
        std::vector<LevelRun::Result> results;
        std::vector<int> lost;
        int beastFrames = -1, stoneFrames = -1;
        for (const LevelHeart& heart : HEARTS) {
            LevelRun run(heart.level);
            ASSERT_TRUE(run.Loaded());
            int start = 0;
            if (alone) run.LoseTheMates();
            for (const Agent* member : run.Living(true)) start += member->Health();
            results.push_back(run.Hunt(CLEAR_FRAMES));
            lost.push_back(start - (alone ? results.back().playerHealth : results.back().squadHealth));
            if (run.FramesToKill(KIND_BEAST) >= 0) beastFrames = run.FramesToKill(KIND_BEAST);
            if (run.FramesToKill(KIND_STONE) >= 0) stoneFrames = run.FramesToKill(KIND_STONE);
            std::printf("[ playtest ] %s %s: outcome %d after %d frames; health lost %d\n", heart.level,
                        alone ? "alone" : "with the squad", static_cast<int>(results.back().outcome),
                        results.back().frames, lost.back());
            ExpectFairFights(run, heart.level);
        }
        std::printf("[ playtest ] %s: the beast took %d frames to kill, the stone %d\n",
                    alone ? "alone" : "with the squad", beastFrames, stoneFrames);
        EXPECT_EQ(results[0].outcome, LEVEL_CLEAR) << "Training can be cleared";
        EXPECT_LT(results[0].frames, results[1].frames);
        EXPECT_LT(results[1].frames, results[2].frames);
        EXPECT_LT(lost[0], lost[1]);
        EXPECT_LT(lost[1], lost[2]);
        if (alone) {
            EXPECT_GT(beastFrames, 0);
            EXPECT_GT(stoneFrames, beastFrames);
        }
    }
}

TEST(PlaytestPad, ThePlayerWithTheSquadClearsTrainingWithTheGameControllerAlone) {
    LevelRun run("Training", true);
    ASSERT_TRUE(run.Loaded());
    const LevelRun::Result result = run.Hunt(CLEAR_FRAMES);
    std::printf("[ playtest ] Training by pad: outcome %d after %d frames; health left %d, the squad %d\n",
                static_cast<int>(result.outcome), result.frames, result.playerHealth, result.squadHealth);
    EXPECT_EQ(result.outcome, LEVEL_CLEAR);
    EXPECT_EQ(Zorva.keyStates[KEY_W] | Zorva.keyStates[KEY_A] | Zorva.keyStates[KEY_S] |
                  Zorva.keyStates[KEY_D] | Zorva.keyStates[KEY_F] | Zorva.GetMouseButtons(),
              0)
        << "no key or mouse button was used";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Playtest, testing::ValuesIn(HEARTS),
                         [](const testing::TestParamInfo<LevelHeart>& info) {
                             return std::string(info.param.level);
                         });

}  // namespace
