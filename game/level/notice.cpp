// The notice line: kept text, counted frames, drawn in the engine's text on a dark box; and
// the sign shown while the window has lost the focus.
#include "game/level/notice.h"

#include <cstring>

#include "engine/winDX.h"
#include "game/flow/globals.h"
#include "game/level/hud.h"
#include "game/screen_layout.h"

namespace {

constexpr int NOTICE_PAD_X = 6, NOTICE_PAD_Y = 3;  // from the box's frame to the text
constexpr int NOTICE_TEXT_HEIGHT = 17;             // the engine's 14-pixel font, ascent to descent
constexpr Rgb8 PAUSED_COLOUR = {232, 236, 244};

// The length of at most `limit` bytes of text that ends on a whole UTF-8 character.
size_t WholeCharacters(const char* text, size_t limit) {
    size_t length = strnlen(text, limit + 1);
    if (length <= limit) return length;
    length = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

}  // namespace

Notice desktopNotice;

void Notice::Show(const char* line, int32_t frames, Rgb8 lineColour) {
    const char* shown = line != nullptr ? line : "";
    const size_t length = WholeCharacters(shown, NOTICE_TEXT_BYTES - 1);
    std::memcpy(text, shown, length);
    text[length] = '\0';
    colour = lineColour;
    framesLeft = frames;
}

void Notice::Draw(int x, int y) {
    if (framesLeft <= 0) return;
    Tick();
    const int width = HudTextWidth(text);
    DrawBacking(TextBoxRect{x - NOTICE_PAD_X, y - NOTICE_PAD_Y, x + width + NOTICE_PAD_X,
                            y + NOTICE_TEXT_HEIGHT + NOTICE_PAD_Y},
                colour);
    Zorva.SetTextRGB(colour.red, colour.green, colour.blue);
    Zorva.DrawText(x, y, text);
}

void DrawPausedSign() {
    if (!Zorva.LockBackBuffer()) return;
    const TextBoxLine lines[2] = {{"Paused", PAUSED_COLOUR, true},
                                  {"Click the window to play on", PAUSED_COLOUR, false}};
    // Over the play area in a level, in the middle of the screen on the menu.
    const bool inLevel = game_state != 0;
    const int centreX = inLevel ? (PLAY_LEFT + PLAY_RIGHT + 1) / 2 : SCREEN_WIDTH / 2;
    const int middle = inLevel ? (PLAY_TOP + PLAY_BOTTOM + 1) / 2 : SCREEN_HEIGHT / 2;
    DrawTextBox(lines, 2, centreX, middle - TextBoxHeight(2) / 2, PAUSED_COLOUR);
    Zorva.UnlockBackBuffer();
}
