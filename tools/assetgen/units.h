// The generator's makers: each writes its own pictures or sounds through an Output.
// The Draw… helpers put one finished pose of a unit on a stage canvas (Stage(), sprite.h),
// for the menu screens' scenes.
#pragma once

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/sprite.h"
#include "tools/assetgen/writers.h"

namespace assetgen {

// Which side of a unit a picture shows; west is drawn as east mirrored.
enum class View { North, East, South };

void MakeHero(Output& out);           // hero.cpp
void MakeBeast(Output& out);          // beast.cpp
void MakeLizards(Output& out);        // lizards.cpp
void MakeStone(Output& out);          // stone.cpp
void MakePortraits(Output& out);      // portraits.cpp
void MakeInterface(Output& out);      // interface.cpp
void MakeTiles(Output& out);          // tiles.cpp
void MakeMenuScreens(Output& out);    // menu_screens.cpp
void MakeEffects(Output& out);        // effects.cpp: the sound effects
void MakeFightPictures(Output& out);  // fight_art.cpp: impacts, dust and remains
void MakeIcon(Output& out);           // icon.cpp: the desktop icon, 64 and 256 pixels
void MakeMusic(Output& out);          // music.cpp

// facing 'N', 'W', 'E' or 'S'; kind 0 stand, 1 walk, 2 attack.
void DrawHeroPose(Canvas& stage, char facing, int kind);
void DrawBeastPose(Canvas& stage, char facing, int kind);
// colour 0 blue, 1 green, 2 red; picture 0..2 of the walk cycle.
void DrawLizardPose(Canvas& stage, int colour, char facing, int picture);
void DrawStonePose(Canvas& stage, char facing, int kind);
// Tile pictures for scenes: "grass", "dirt", "sand", "plate", "wall".
Canvas GroundTile(const char* name, int variant);

}  // namespace assetgen
