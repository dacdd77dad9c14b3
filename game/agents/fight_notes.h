// What the agents tell of a fight where a blow lands, for the pictures the World draws of it
// (world/effects.cpp keeps and draws them). Each does nothing without a current World.
#pragma once

class Agent;

// A soldier's shot from `shooter` lands at world (landX, landY); `struck` is false for a shot
// that misses its target, which is then drawn landing beside it.
void NoteShot(const Agent& shooter, float landX, float landY, bool struck = true);
// The agent lost health to a blow.
void NoteHit(const Agent& agent);
// The agent has no health left; call it before it leaves the World's lists.
void NoteDeath(const Agent& agent);
