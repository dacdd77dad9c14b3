// The monster tests' level: engine, arena map, globals and the level's frame order.
#include "tests/game/monster_world.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include <unistd.h>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "tests/game/fresh_engine.h"

namespace monsters {

namespace {

// Resolves the fixture relative to this source file's directory through __FILE__, so the path does
// not depend on the directory the test binary runs from.
std::string FixturePath(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / "fixtures" / "monsters" / name).string();
}

// Delivers a message straight to the engine's window procedure, as the platform would; the default
// parameters cover messages that carry none.
void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
    Zorva.WindowProcedure(platform::Message{type, wparam, lparam});
}

}  // namespace

// The engine is restarted before Initialize so an earlier test's state doesn't carry over. Then
// the current-level viewport and controls globals are pointed at this fixture's members.
void MonsterWorld::SetUp() {
    game_test::RestartEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    currentViewport = &viewport;
    currentControls = &controls;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised test names contain '/', which would split the file name into directories.
    for (char& c : name)
        if (c == '/') c = '_';
    // The pid and the full test name make the file unique, so parallel processes and tests never
    // write each other's agents file.
    agentsPath = testing::TempDir() + "agents-" + std::to_string(getpid()) + "-" + name + ".txt";
}

// Both mouse buttons are released here so a press made in one test is not still down in the next.
void MonsterWorld::TearDown() {
    game_test::EndWorldTest(world);
    ReleaseButtons();
    std::remove(agentsPath.c_str());
}

void MonsterWorld::Load(const std::vector<Entry>& entries) {
    FILE* file = std::fopen(agentsPath.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "%d\n", static_cast<int>(entries.size()));
    for (const Entry& e : entries) {
        // Positions are written in cells, pixels / 64; for example 480 px is written as 7.5. Inert
        // entries are written as standing because the file only takes each kind's own states.
        std::fprintf(file, "agent\n%d %d %.9g %.9g %d %d %d %.9g %d %.9g\n", e.kind, e.team, e.x / 64.0f,
                     e.y / 64.0f, e.inert ? Stand : e.state, e.direction, e.sightRange, e.fieldOfView,
                     e.awarenessRadius, e.attackDamage);
    }
    std::fprintf(file, "0\n");
    std::fclose(file);

    world = std::make_unique<World>();
    currentWorld = world.get();
    const std::string tiles = FixturePath("tiles-arena.txt"), vision = FixturePath("vision-arena.txt");
    // On failure, the message shown is the text of the last message box the headless backend
    // recorded.
    ASSERT_TRUE(world->Load(tiles.c_str(), agentsPath.c_str(), vision.c_str()))
        << platform::HeadlessBackend().MessageBoxes().back().text;
    built.clear();
    for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
        built.insert(built.begin(), node->object);
    ASSERT_EQ(built.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // The check is against the truncated pixel position, which confirms the
        // pixel-to-cell-and-back round trip.
        ASSERT_EQ(built[i]->X(), static_cast<int>(entries[i].x)) << "entry " << i;
        ASSERT_EQ(built[i]->Y(), static_cast<int>(entries[i].y)) << "entry " << i;
        if (entries[i].inert) built[i]->SetState(INERT_STATE, entries[i].direction, entries[i].direction);
    }
}

bool MonsterWorld::InAgentList(const Agent* agent) const {
    for (AgentNode* node = world->Agents(); node != nullptr; node = node->next)
        if (node->object == agent) return true;
    return false;
}

// Counts rather than testing presence, so a test can catch an object filed twice in the same cell.
int MonsterWorld::TimesInCell(const WorldObject* object, int row, int column) const {
    int times = 0;
    for (ObjectNode* node = world->CollisionList(row, column); node != nullptr; node = node->next)
        times += node->object == object;
    return times;
}

int MonsterWorld::TimesInImageList(const WorldObject* object, int row, int column) const {
    int times = 0;
    for (ObjectNode* node = world->ImageList(row, column); node != nullptr; node = node->next)
        times += node->object == object;
    return times;
}

// Controls are updated before the world steps, so agents act on this frame's input.
void MonsterWorld::RunFrame() {
    controls.Update();
    game_test::StepWorld(*world);
}

void MonsterWorld::Hold(int key) { Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key)); }
void MonsterWorld::Release(int key) { Send(platform::MSG_KEYUP, static_cast<uint32_t>(key)); }
void MonsterWorld::PressLeft() { Send(platform::MSG_LBUTTONDOWN); }
void MonsterWorld::PressRight() { Send(platform::MSG_RBUTTONDOWN); }
void MonsterWorld::ReleaseButtons() {
    Send(platform::MSG_LBUTTONUP);
    Send(platform::MSG_RBUTTONUP);
}
void MonsterWorld::AimAt(int worldX, int worldY) {
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(worldX, worldY));
}

}  // namespace monsters
