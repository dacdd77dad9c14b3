// The way round for an agent that walking straight cannot get past a wall: the shortest path
// over the World's open cells, of which only the next step is handed back.
#pragma once

#include "game/geometry.h"

class World;

// Whether the cell under the point is on the map, walkable and free of tile objects.
bool OpenCell(const World& world, Vec2 point);
// The next point to walk to from `from` on the shortest path of open cells to `to`: the
// centre of the next cell, or `to` itself once it lies in the same cell or the next one.
// Steps go to the eight neighbours, diagonally only past two open sides. False when `to`
// cannot be reached (or either end is off the map).
bool NextStepOnOpenCells(const World& world, Vec2 from, Vec2 to, Vec2* step);
