// A breadth-first search over the open cells, from the goal back to the walker, so that the
// first step is read off the walker's own cell.
#include "game/agents/detour.h"

#include <cmath>
#include <queue>
#include <vector>

#include "game/map/world.h"

namespace {

// A cell is open when it lies in the grid, is walkable, and its centre lies in the collision box
// of no tile object filed in that cell.
bool Open(const World& world, int row, int column) {
    if (row < 0 || column < 0 || row >= world.Rows() || column >= world.Columns()) return false;
    if (!world.IsWalkable(row, column)) return false;
    const float cx = static_cast<float>(column * CELL_SIZE + CELL_SIZE / 2);
    const float cy = static_cast<float>(row * CELL_SIZE + CELL_SIZE / 2);
    for (ObjectNode* node = world.CollisionList(row, column); node != nullptr; node = node->next)
        if (node->object->Kind() == OBJECT_TILE && BoxContainsPoint(node->object->CollisionBox(), cx, cy))
            return false;
    return true;
}

// Floor, not truncation: a pixel of −0.5 gives cell −1, which Open rejects, rather than cell 0.
int CellOf(float pixel) { return static_cast<int>(std::floor(pixel / static_cast<float>(CELL_SIZE))); }

}  // namespace

bool OpenCell(const World& world, Vec2 point) { return Open(world, CellOf(point.y), CellOf(point.x)); }

bool NextStepOnOpenCells(const World& world, Vec2 from, Vec2 to, Vec2* step) {
    const int rows = world.Rows(), columns = world.Columns();
    const int fromRow = CellOf(from.y), fromColumn = CellOf(from.x);
    const int toRow = CellOf(to.y), toColumn = CellOf(to.x);
    // The walker's cell must be in the grid but need not be open. The goal cell must be open, or
    // there is no step.
    if (fromRow < 0 || fromColumn < 0 || fromRow >= rows || fromColumn >= columns) return false;
    if (!Open(world, toRow, toColumn)) return false;
    const int start = fromRow * columns + fromColumn, goal = toRow * columns + toColumn;
    if (start == goal) {
        *step = to;
        return true;
    }
    // For each cell, the neighbour one step nearer the goal, or −1 while unvisited. The goal
    // points to itself.
    std::vector<int> came(static_cast<size_t>(rows * columns), -1);
    std::queue<int> open;
    open.push(goal);
    came[static_cast<size_t>(goal)] = goal;
    // The search stops as soon as the walker's cell is reached. Being breadth-first, the path has
    // the fewest cell steps, with diagonals counting one.
    while (!open.empty() && came[static_cast<size_t>(start)] < 0) {
        const int at = open.front();
        open.pop();
        const int r = at / columns, c = at % columns;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int nr = r + dr, nc = c + dc;
                if (dr == 0 && dc == 0) continue;
                const int next = nr * columns + nc;
                // The walker's own cell may hold a tile object's edge; it is where the path ends.
                const bool walker = nr == fromRow && nc == fromColumn;
                // Open checks the bounds itself, so an out-of-grid neighbour is dropped here
                // before its index is used. The walker's cell was checked against the grid above.
                if (!walker && !Open(world, nr, nc)) continue;
                if (nr < 0 || nc < 0 || nr >= rows || nc >= columns || came[static_cast<size_t>(next)] >= 0)
                    continue;
                // A diagonal step needs both cells beside it open, so the path never cuts between
                // two blocked corners.
                if (dr != 0 && dc != 0 && (!Open(world, r, nc) || !Open(world, nr, c))) continue;
                came[static_cast<size_t>(next)] = at;
                open.push(next);
            }
    }
    const int next = came[static_cast<size_t>(start)];
    if (next < 0) return false;
    // When the next cell is the goal's, the step goes to the exact target point rather than to the
    // cell centre.
    if (next == goal) {
        *step = to;
        return true;
    }
    step->Set(static_cast<float>((next % columns) * CELL_SIZE + CELL_SIZE / 2),
              static_cast<float>((next / columns) * CELL_SIZE + CELL_SIZE / 2));
    return true;
}
