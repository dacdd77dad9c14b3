// The state dump: the game's state after a frame as one JSON object (the menu screen, the
// level in play, its World, viewport, agents in load order, shots, puddles and vision
// blocks), for tests, bug reports and scripted checks. Numbers as the game holds them.
#pragma once

#include <string>

// The dump of the game's current state, labelled with the frame number; keys in a fixed order.
std::string GameStateJson(int frame);
// Writes GameStateJson(frame) to the file; false when it cannot be written.
bool WriteGameState(int frame, const std::string& path);
