// The agents file: its reader with the checks of every entry (kind, position and the floor
// under it, state, direction, sight, field of view, awareness, damage), and the build of the
// agents into a World.
#include <cmath>

#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/current.h"
#include "game/map/world.h"
#include "game/world/map_reader.h"

using namespace map_reading;

namespace {

// The values of one entry as the file writes them, with the line of each.
struct EntryValues {
    float cellX = 0, cellY = 0;  // position in cells
    int32_t sight = 0, awareness = 0;
    int32_t lines[10] = {};  // of kind, team, x, y, state, direction, sight, view, awareness, damage
};

bool ReadEntryValues(Reader& reader, int index, AgentEntry* entry, EntryValues* v) {
    auto of = [index](const char* what) {
        return [what, index] { return Say("%s of agent entry %d", what, index); };
    };
    return reader.Int(&entry->kind, &v->lines[0], of("the kind")) &&
           reader.Int(&entry->team, &v->lines[1], of("the team")) &&
           reader.Float(&v->cellX, &v->lines[2], of("the x position")) &&
           reader.Float(&v->cellY, &v->lines[3], of("the y position")) &&
           reader.Int(&entry->state, &v->lines[4], of("the state")) &&
           reader.Int(&entry->direction, &v->lines[5], of("the direction")) &&
           reader.Int(&v->sight, &v->lines[6], of("the sight range")) &&
           reader.Float(&entry->fieldOfView, &v->lines[7], of("the field of view")) &&
           reader.Int(&v->awareness, &v->lines[8], of("the awareness radius")) &&
           reader.Float(&entry->attackDamage, &v->lines[9], of("the attack damage"));
}

// A position in cells as world pixels, as the agent constructors take it (worked out in
// double precision, so a value far beyond the grid does not overflow on the way).
float CellsToPixels(float cells) { return static_cast<float>(static_cast<double>(cells) * CELL_SIZE); }

// The problem of a first entry whose kind builds no agent: the file then has no player's agent.
std::string NoPlayerAgent(int32_t kind) {
    return Say("the first entry is the player's agent, but its kind %d builds no agent", kind);
}

// The position: a finite number of cells inside the grid and, for an entry that builds an
// agent, on a cell the agent can walk away from.
bool CheckPosition(Reader& reader, int index, const AgentEntry& entry, const EntryValues& v,
                   const FloorPlan& floor) {
    const float cells[2] = {v.cellX, v.cellY};
    const int32_t limits[2] = {floor.columns, floor.rows};
    for (int axis = 0; axis < 2; ++axis) {
        const char* name = axis == 0 ? "x" : "y";
        if (!std::isfinite(cells[axis]))
            return reader.Problem(v.lines[2 + axis],
                                  Say("position %s %g is not a finite number", name, cells[axis]));
        if (limits[axis] > 0 && !(cells[axis] >= 0.0f && cells[axis] < static_cast<float>(limits[axis])))
            return reader.Problem(
                v.lines[2 + axis],
                Say("position %s %g lies outside the grid (0 to below %d)", name, cells[axis], limits[axis]));
    }
    if (floor.rows == 0 || !InRange(entry.kind, KIND_HERO, KIND_STONE)) return true;
    // The cell of the reference point as the World finds it: pixels truncated, then cells.
    const int32_t row = static_cast<int32_t>(CellsToPixels(v.cellY)) / CELL_SIZE;
    const int32_t column = static_cast<int32_t>(CellsToPixels(v.cellX)) / CELL_SIZE;
    const FloorCell cell = floor.At(row, column);
    if (cell == FLOOR_OBJECT)
        return reader.Problem(
            v.lines[2],
            Say("agent entry %d stands on row %d, column %d, which holds a tile object", index, row, column));
    if (cell == FLOOR_BLOCKED)
        return reader.Problem(
            v.lines[2],
            Say("agent entry %d stands on row %d, column %d, which is not walkable", index, row, column));
    return true;
}

// The other values, in the file's order. A state the kind does not know and a direction
// outside 1 … 8 leave the agent without a picture; a field of view above π folds the cone
// over itself; a damage beyond the limit cannot become a whole number of health points.
bool CheckValues(Reader& reader, const AgentEntry& entry, const EntryValues& v) {
    const int32_t states = KindStateCount(entry.kind);
    if (states > 0 && !InRange(entry.state, 0, states - 1))
        return reader.Problem(v.lines[4], Say("state %d is outside 0…%d, the states of kind %d", entry.state,
                                              states - 1, entry.kind));
    if (!InRange(entry.direction, DIR_NORTH_WEST, DIR_SOUTH_EAST))
        return reader.Problem(v.lines[5], Say("direction %d is outside 1…8", entry.direction));
    if (v.sight < 0) return reader.Problem(v.lines[6], Say("sight range %d is negative", v.sight));
    const float view = entry.fieldOfView;
    if (!std::isfinite(view))
        return reader.Problem(v.lines[7], Say("field of view %g is not a finite number", view));
    if (view < 0.0f) return reader.Problem(v.lines[7], Say("field of view %g is negative", view));
    if (view == 0.0f)
        return reader.Problem(v.lines[7], Say("field of view %g sees nothing: it must be above 0", view));
    if (view > MAP_MAX_FIELD_OF_VIEW)
        return reader.Problem(v.lines[7], Say("field of view %g is above π", view));
    if (v.awareness < 0)
        return reader.Problem(v.lines[8], Say("awareness radius %d is negative", v.awareness));
    const float damage = entry.attackDamage;
    if (!std::isfinite(damage))
        return reader.Problem(v.lines[9], Say("attack damage %g is not a finite number", damage));
    if (std::fabs(damage) > MAP_MAX_DAMAGE)
        return reader.Problem(
            v.lines[9], Say("attack damage %g is outside -%g…%g", damage, static_cast<double>(MAP_MAX_DAMAGE),
                            static_cast<double>(MAP_MAX_DAMAGE)));
    return true;
}

bool ReadAgentEntry(Reader& reader, int index, const FloorPlan& floor, AgentEntry* entry) {
    reader.SkipLine();  // label line
    EntryValues v;
    if (!ReadEntryValues(reader, index, entry, &v)) return false;
    reader.SkipLine();
    entry->line = v.lines[0];
    entry->sightRange = static_cast<float>(v.sight);
    entry->awarenessRadius = static_cast<float>(v.awareness);
    // Positions in cells become world pixels.
    entry->x = std::isfinite(v.cellX) ? CellsToPixels(v.cellX) : 0.0f;
    entry->y = std::isfinite(v.cellY) ? CellsToPixels(v.cellY) : 0.0f;

    if (index == 0 && !InRange(entry->kind, KIND_HERO, KIND_STONE) &&
        !reader.Problem(v.lines[0], NoPlayerAgent(entry->kind)))
        return false;
    return CheckPosition(reader, index, *entry, v, floor) && CheckValues(reader, *entry, v);
}

// Reads into the map and returns true when it reached the end of what the file must hold
// (problems of single values may have been reported on the way).
bool ReadAgents(Reader& reader, const FloorPlan& floor, AgentsMap& agents) {
    if (!reader.CheckEncoding()) return false;
    int32_t count = 0, line = 0;
    if (!reader.Int(&count, &line, "the agent count")) return false;
    if (!InRange(count, 1, MAP_MAX_AGENTS))
        return reader.Stop(line, Say("agent count %d is outside 1…%d (the first entry is the player's agent)",
                                     count, MAP_MAX_AGENTS));
    reader.SkipLine();
    agents.entries.resize(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
        if (!ReadAgentEntry(reader, index, floor, &agents.entries[index])) return false;
    // The extra records are read (so that a file cut short is noticed) and ignored.
    int32_t extraCount = 0;
    if (!reader.Int(&extraCount, &line, "the extra record count")) return false;
    reader.SkipLine();
    for (int32_t record = 0; record < extraCount; ++record) {
        reader.SkipLine();  // label line
        int32_t whole = 0;
        float fraction = 0;
        auto valueOf = [record](int value) {
            return [value, record] { return Say("value %d of extra record %d", value, record); };
        };
        if (!reader.Int(&whole, &line, valueOf(1))) return false;
        for (int value = 2; value <= 7; ++value)
            if (!reader.Float(&fraction, &line, valueOf(value))) return false;
        if (!reader.Int(&whole, &line, valueOf(8))) return false;
        reader.SkipLine();
    }
    reader.ExpectEnd(extraCount > 0 ? "are the agent count and the extra record count right?"
                                    : "is the agent count right?");
    return true;
}

}  // namespace

bool MapLoader::ParseAgents(std::string_view text, const char* path, const FloorPlan& floor, AgentsMap* map,
                            std::vector<MapProblem>* problems, bool collectAll) {
    return ParseWith(text, path, problems, collectAll, map, [&floor](Reader& reader, AgentsMap& agents) {
        return ReadAgents(reader, floor, agents);
    });
}

bool MapLoader::BuildAgents(World& world, const AgentsMap& agents, AgentFactory buildAgent, const char* path,
                            std::vector<MapProblem>* problems, std::vector<LoadedAgent>* loaded) {
    // In file order, with the World current (a kind may file shots in it); the first agent
    // becomes the player's agent as soon as it is built.
    for (size_t index = 0; index < agents.entries.size(); ++index) {
        const AgentEntry& entry = agents.entries[index];
        Agent* agent = buildAgent == nullptr ? nullptr : buildAgent(entry.kind, world.ObjectCount(), entry);
        if (agent == nullptr) {
            if (index > 0) continue;  // a kind without a class: the entry is skipped
            problems->push_back(MapProblem{path, entry.line, NoPlayerAgent(entry.kind), false});
            return false;
        }
        world.Adopt(agent);
        if (loaded != nullptr) loaded->push_back(LoadedAgent{static_cast<int32_t>(index), entry.kind, agent});
        if (index == 0) {
            playerAgent = agent;
            world.SetSquadTeam(agent->Team());
        }
        world.AddAgent(agent);
        world.PlaceInCells(agent);
    }
    return true;
}
