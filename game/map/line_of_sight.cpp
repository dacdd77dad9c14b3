// The line of sight between two world points against the vision blocks of a grid: the cells
// the segment crosses are walked one by one and the blocks filed in them clipped against the
// segment. Points off the grid (which the grid's cells cannot answer for) are answered from
// every block whose box meets the segment's box. Also the grid's filing of its blocks by
// cell.
#include "game/map/line_of_sight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "game/map/grid.h"

namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();

// Narrows [enter, leave] to the parameters t at which start + t · delta lies strictly between
// low and high on one axis. False when nothing is left. A segment parallel to the axis is
// inside for all of its length or for none of it; on a bound it is outside.
bool ClipToOpenSlab(double start, double delta, double low, double high, double& enter, double& leave) {
    if (delta == 0) return low < start && start < high;
    // Each bound is an exact difference over an exact delta, rounded once: where the segment
    // passes exactly through a corner both axes give the same parameter, and the strict test
    // below treats the touch as a touch.
    double near = (low - start) / delta, far = (high - start) / delta;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    return enter < leave;
}

bool OnGrid(const Grid& world, Vec2 point) {
    return 0 <= point.x && point.x < world.WidthPx() && 0 <= point.y && point.y < world.HeightPx();
}

int32_t CellOf(double coordinate) { return static_cast<int32_t>(std::floor(coordinate / CELL_SIZE)); }

// The cells the segment crosses, from the one holding `from` to the one holding `to`, each
// step into the neighbour whose border the segment meets first; both ends on the grid.
// Where the segment passes exactly through a cell corner it steps through a side cell first,
// which only looks at one cell more. False when rounding leads the walk astray (it has taken
// more steps than the two cells lie apart, or left the grid): the caller asks every block.
bool WalkCells(const Grid& world, Vec2 from, Vec2 to, bool* sight) {
    int32_t column = CellOf(from.x), row = CellOf(from.y);
    const int32_t lastColumn = CellOf(to.x), lastRow = CellOf(to.y);
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    const int32_t stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    // The parameters along the segment at which it meets the next column and row border, and
    // how far they move from one border to the next.
    double nextX =
        dx != 0 ? ((column + (dx > 0 ? 1 : 0)) * static_cast<double>(CELL_SIZE) - from.x) / dx : INFINITE;
    double nextY =
        dy != 0 ? ((row + (dy > 0 ? 1 : 0)) * static_cast<double>(CELL_SIZE) - from.y) / dy : INFINITE;
    const double acrossX = dx != 0 ? CELL_SIZE / std::fabs(dx) : INFINITE;
    const double acrossY = dy != 0 ? CELL_SIZE / std::fabs(dy) : INFINITE;
    for (int32_t steps = std::abs(lastColumn - column) + std::abs(lastRow - row); steps >= 0; --steps) {
        for (const Box* block : world.VisionBlocksIn(row, column)) {
            if (SegmentCrossesBlock(from, to, *block)) {
                *sight = false;
                return true;
            }
        }
        if (column == lastColumn && row == lastRow) {
            *sight = true;
            return true;
        }
        if (nextX < nextY)
            column += stepX, nextX += acrossX;
        else
            row += stepY, nextY += acrossY;
        if (column < 0 || column >= world.Columns() || row < 0 || row >= world.Rows()) return false;
    }
    return false;
}

}  // namespace

bool SegmentCrossesBlock(Vec2 from, Vec2 to, const Box& block) {
    const double left = block.TopLeft().x, top = block.TopLeft().y;
    const double right = block.BottomRight().x, bottom = block.BottomRight().y;
    if (!(left < right && top < bottom)) return false;  // no inside at all
    if (left <= from.x && from.x <= right && top <= from.y && from.y <= bottom) return false;
    double enter = 0, leave = 1;  // the part of the segment inside the block, as parameters
    return ClipToOpenSlab(from.x, static_cast<double>(to.x) - from.x, left, right, enter, leave) &&
           ClipToOpenSlab(from.y, static_cast<double>(to.y) - from.y, top, bottom, enter, leave);
}

bool SightAcrossAllBlocks(const Grid& world, Vec2 from, Vec2 to) {
    const float lowX = std::min(from.x, to.x), highX = std::max(from.x, to.x);
    const float lowY = std::min(from.y, to.y), highY = std::max(from.y, to.y);
    for (const VisionNode* node = world.VisionBlocks(); node != nullptr; node = node->next) {
        const Box& block = *node->object;
        // A block that the segment's box only touches cannot hold a piece of the segment.
        if (block.BottomRight().x <= lowX || block.TopLeft().x >= highX || block.BottomRight().y <= lowY ||
            block.TopLeft().y >= highY)
            continue;
        if (SegmentCrossesBlock(from, to, block)) return false;
    }
    return true;
}

bool HasLineOfSight(const Grid& world, Vec2 from, Vec2 to) {
    bool sight = true;
    if (OnGrid(world, from) && OnGrid(world, to) && WalkCells(world, from, to, &sight)) return sight;
    return SightAcrossAllBlocks(world, from, to);
}

// --- the grid's blocks by cell -------------------------------------------------------------

// The cells whose inside overlaps the block's inside: columns floor(left / 64) to
// ceil(right / 64) − 1, rows likewise, cut to the grid. A block without inside blocks
// nothing and is filed nowhere.
void Grid::FileVisionBlock(const Box* block) {
    const double left = block->TopLeft().x, top = block->TopLeft().y;
    const double right = block->BottomRight().x, bottom = block->BottomRight().y;
    if (!(left < right && top < bottom) || rows == 0 || columns == 0) return;
    auto cut = [](double cell, int32_t count) {
        return static_cast<int32_t>(std::clamp(cell, -1.0, static_cast<double>(count)));
    };
    const int32_t firstColumn = std::max(cut(std::floor(left / CELL_SIZE), columns), 0);
    const int32_t lastColumn = std::min(cut(std::ceil(right / CELL_SIZE) - 1, columns), columns - 1);
    const int32_t firstRow = std::max(cut(std::floor(top / CELL_SIZE), rows), 0);
    const int32_t lastRow = std::min(cut(std::ceil(bottom / CELL_SIZE) - 1, rows), rows - 1);
    for (int32_t row = firstRow; row <= lastRow; ++row)
        for (int32_t column = firstColumn; column <= lastColumn; ++column)
            visionCells[static_cast<size_t>(row * columns + column)].push_back(block);
}

void Grid::FileVisionBlocks() {
    visionCells.assign(static_cast<size_t>(rows * columns), {});
    for (const VisionNode* node = visionBlocks; node != nullptr; node = node->next)
        FileVisionBlock(node->object);
}
