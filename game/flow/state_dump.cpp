// Writing the state dump: a small JSON writer that places the commas, and one function per
// part of the state. Agents, shots and puddles are named by their load index, because ids
// are not unique (a stone and its rocks share one).
#include "game/flow/state_dump.h"

#include <cmath>
#include <cstdio>

#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/beast.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/level/level.h"
#include "game/map/viewport.h"
#include "game/map/world.h"

namespace {

// The names the dump gives the agent kinds (by kind code) and shot kinds.
const char* AgentKindName(int32_t kind) {
    static const char* const NAMES[] = {"hero",        "red_lizard", "green_lizard",
                                        "blue_lizard", "beast",      "stone"};
    return kind >= KIND_HERO && kind <= KIND_STONE ? NAMES[kind] : "unknown";
}

// A shot is named by the kind of the agent that fires it: red lizards spit fire, stones
// throw rocks.
const char* ShotKindName(const Level& level, const Projectile& shot) {
    for (const LoadedAgent& loaded : level.LoadedAgents()) {
        if (loaded.agent->Id() != shot.ShooterId()) continue;
        if (loaded.kind == KIND_RED_LIZARD) return "red_fire";
        if (loaded.kind == KIND_STONE) return "stone_rock";
    }
    return "unknown";
}

// Appends JSON text; a value or key written after another in the same object or array gets
// its comma first.
class JsonWriter {
public:
    void Open(char bracket) {
        Separate();
        text += bracket;
        fresh = true;
    }
    void Close(char bracket) {
        text += bracket;
        fresh = false;
    }
    void Key(const char* key) {
        Separate();
        text += '"';
        text += key;
        text += "\":";
        fresh = true;  // the value follows without a comma
    }
    void Int(long long value) { Raw(std::to_string(value)); }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Null() { Raw("null"); }
    void Float(double value) {
        if (!std::isfinite(value)) return Null();  // JSON has no infinities
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", value);
        Raw(buffer);
    }
    void String(const char* value) {
        Separate();
        text += '"';
        text += value;  // only the dump's own names, which need no escapes
        text += '"';
    }
    // key: value pairs in one step.
    void Field(const char* key, long long value) { Key(key), Int(value); }
    void FieldFloat(const char* key, double value) { Key(key), Float(value); }
    void FieldBool(const char* key, bool value) { Key(key), Bool(value); }
    void FieldString(const char* key, const char* value) { Key(key), String(value); }

    std::string text;

private:
    void Separate() {
        if (!fresh) text += ',';
        fresh = false;
    }
    void Raw(const std::string& value) {
        Separate();
        text += value;
    }
    bool fresh = true;  // nothing written yet at this level, or a key is waiting for its value
};

// The position of an agent in the agents file, or -1 for none or one the level did not load.
int LoadIndex(const Level& level, const Agent* agent) {
    const LoadedAgent* loaded = level.Find(agent);
    return loaded != nullptr ? loaded->index : -1;
}

void WriteViewport(JsonWriter& out) {
    out.Key("viewport");
    if (currentViewport == nullptr) return out.Null();
    const Viewport& view = *currentViewport;
    out.Open('{');
    out.Field("x", view.ViewX());
    out.Field("y", view.ViewY());
    out.Field("screen_x", view.ScreenX());
    out.Field("screen_y", view.ScreenY());
    out.Field("width", view.Width());
    out.Field("height", view.Height());
    out.Close('}');
}

void WriteAgent(JsonWriter& out, const Level& level, const LoadedAgent& loaded) {
    const Agent& agent = *loaded.agent;
    out.Open('{');
    out.Field("index", loaded.index);
    out.Field("id", agent.Id());
    out.FieldString("kind", AgentKindName(loaded.kind));
    out.Field("team", agent.Team());
    out.FieldFloat("x", agent.PositionX());
    out.FieldFloat("y", agent.PositionY());
    out.Field("state", agent.State());
    out.Field("facing", agent.Facing());
    out.Field("move_dir", agent.MoveDir());
    out.Field("health", agent.Health());
    out.Field("max_health", agent.MaxHealth());
    out.Field("stamina", agent.Stamina());
    out.Field("max_stamina", agent.MaxStamina());
    out.FieldBool("hurt", agent.IsHurt());
    out.FieldBool("alive", agent.IsAlive());
    out.Field("goal_x", agent.GoalX());
    out.Field("goal_y", agent.GoalY());
    out.Field("target", LoadIndex(level, agent.Target()));
    out.Close('}');
}

void WriteAgents(JsonWriter& out, const Level& level) {
    out.Key("agents");
    out.Open('[');
    for (const LoadedAgent& loaded : level.LoadedAgents()) WriteAgent(out, level, loaded);
    out.Close(']');
}

void WriteShots(JsonWriter& out, const Level& level, const World& world) {
    out.Key("shots");
    out.Open('[');
    for (ShotNode* node = world.Shots(); node != nullptr; node = node->next) {
        const Projectile& shot = *node->object;
        out.Open('{');
        out.Field("id", shot.Id());
        out.FieldString("kind", ShotKindName(level, shot));
        out.FieldBool("active", shot.IsActive());
        out.FieldFloat("x", shot.PositionX());
        out.FieldFloat("y", shot.PositionY());
        out.Close('}');
    }
    out.Close(']');
}

// A beast's puddles, in the order of their ring. A puddle is placed once its first spit has
// put it on the map, wherever its centre lies (at the map's edge it still blocks the strip
// inside).
void WritePuddles(JsonWriter& out, const Level& level) {
    out.Key("puddles");
    out.Open('[');
    for (const LoadedAgent& loaded : level.LoadedAgents()) {
        if (loaded.kind != KIND_BEAST) continue;
        const Puddle* first = static_cast<const Beast*>(loaded.agent)->Puddles();
        const Puddle* puddle = first;
        do {
            out.Open('{');
            out.Field("owner", loaded.index);
            out.FieldFloat("x", puddle->PositionX());
            out.FieldFloat("y", puddle->PositionY());
            out.FieldBool("placed", puddle->Placed());
            out.Close('}');
            puddle = puddle->Next();
        } while (puddle != nullptr && puddle != first);
    }
    out.Close(']');
}

void WriteVisionBlocks(JsonWriter& out, const World& world) {
    out.Key("vision_blocks");
    out.Open('[');
    for (VisionNode* node = world.VisionBlocks(); node != nullptr; node = node->next) {
        const Box& box = *node->object;
        out.Open('[');
        out.Float(box.TopLeft().x);
        out.Float(box.TopLeft().y);
        out.Float(box.BottomRight().x);
        out.Float(box.BottomRight().y);
        out.Close(']');
    }
    out.Close(']');
}

void WriteLevel(JsonWriter& out, const Level& level) {
    const World& world = *level.GetWorld();
    out.Open('{');
    out.Field("rows", world.Rows());
    out.Field("columns", world.Columns());
    out.Field("width_px", world.WidthPx());
    out.Field("height_px", world.HeightPx());
    out.Field("active_team", world.ActiveTeam());
    out.FieldBool("shadows_on", world.ShadowsOn());
    out.FieldBool("show_sight_debug", world.ShowSightDebug());
    WriteViewport(out);
    out.Field("player", LoadIndex(level, playerAgent));
    out.Field("shown_target", LoadIndex(level, shownTarget));
    WriteAgents(out, level);
    WriteShots(out, level, world);
    WritePuddles(out, level);
    WriteVisionBlocks(out, world);
    out.Field("objects", world.ObjectCount());
    out.Close('}');
}

}  // namespace

std::string GameStateJson(int frame) {
    JsonWriter out;
    out.Open('{');
    out.Field("frame", frame);
    out.Field("game_state", game_state);
    out.Field("menu_screen", menu.GetScreen());
    out.Key("level");
    const GameLevelEntry* entry = GameLevelFor(game_state);
    if (entry != nullptr && entry->level->IsLoaded() && currentWorld == entry->level->GetWorld())
        WriteLevel(out, *entry->level);
    else
        out.Null();
    out.Close('}');
    out.text += '\n';
    return out.text;
}

bool WriteGameState(int frame, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const std::string text = GameStateJson(frame);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
