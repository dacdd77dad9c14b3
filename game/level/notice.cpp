// The notice line: kept text, counted frames, drawn in the engine's text on a dark box.
#include "game/level/notice.h"

#include <cstring>

#include "engine/winDX.h"
#include "game/level/hud.h"

namespace {

constexpr int NOTICE_PAD_X = 6, NOTICE_PAD_Y = 3;  // from the box's frame to the text
constexpr int NOTICE_TEXT_HEIGHT = 17;             // the engine's 14-pixel font, ascent to descent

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
    const int width = ScreenTextWidth(text);
    DrawBacking(ScreenBox{x - NOTICE_PAD_X, y - NOTICE_PAD_Y, x + width + NOTICE_PAD_X,
                          y + NOTICE_TEXT_HEIGHT + NOTICE_PAD_Y},
                colour);
    Zorva.SetTextRGB(colour.red, colour.green, colour.blue);
    Zorva.DrawText(x, y, text);
}
