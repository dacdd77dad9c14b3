// Line of sight: whether the straight segment between two world points passes through the
// inside of a vision block. The shadows paint black exactly what such a block hides from the
// player's agent; this is the same rule for the questions the game asks of single points:
// whether an agent sees another (its targets, its thinking, which monsters are drawn) and
// whether the player's agent sees an enemy shot.
#pragma once

#include "game/geometry.h"

class Grid;

// True when the segment from `from` to `to` passes through the inside of `block` (its corners
// in the order of Box, left < right and top < bottom). A segment that only runs along an edge
// or touches a corner does not pass through; a block containing `from`, edges included, never
// blocks it (a unit standing in a block sees out of it); a block without area blocks nothing.
bool SegmentCrossesBlock(Vec2 from, Vec2 to, const Box& block);

// True when no vision block of the world lies across the segment from `from` to `to`. Every
// block of the world counts, wherever the two points are: monsters off the screen look too.
// The blocks are found through the grid cells the segment crosses.
bool HasLineOfSight(const Grid& world, Vec2 from, Vec2 to);

// The same answer from every block of the world whose box meets the segment's box, without
// the cells: for points off the grid, which no cell holds.
bool SightAcrossAllBlocks(const Grid& world, Vec2 from, Vec2 to);
