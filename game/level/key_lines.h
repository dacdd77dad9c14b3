// The two lines of keys under the play area. The border picture prints the default keys;
// when the player chose others, the lines are drawn again, over the picture's, with the keys
// in force. The back buffer must be locked.
#pragma once

#include <string>

// The two lines for the keys and buttons in force, e.g. "W A S D move   mouse aim ...".
void HudKeyLines(std::string* first, std::string* second);
// Draws them over the border's own lines, only when a key or button differs from the defaults.
void DrawHudKeyLines();
