// The notice line: kept text, counted frames, drawn in the engine's text.
#include "game/flow/notice.h"

#include <cstring>

#include "engine/winDX.h"

namespace {

constexpr int NOTICE_RED = 255, NOTICE_GREEN = 255, NOTICE_BLUE = 255;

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

void Notice::Show(const char* line, int32_t frames) {
    const char* shown = line != nullptr ? line : "";
    const size_t length = WholeCharacters(shown, NOTICE_TEXT_BYTES - 1);
    std::memcpy(text, shown, length);
    text[length] = '\0';
    framesLeft = frames;
}

void Notice::Draw(int x, int y) {
    if (framesLeft <= 0) return;
    --framesLeft;
    Zorva.SetTextRGB(0, 0, 0);
    Zorva.DrawText(x + 1, y + 1, text);
    Zorva.SetTextRGB(NOTICE_RED, NOTICE_GREEN, NOTICE_BLUE);
    Zorva.DrawText(x, y, text);
}
