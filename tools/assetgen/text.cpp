/*
 * Fonts are opened on the first request for each size and weight, after TTF_Init. They stay in a
 * map until ReleaseFonts closes them and shuts SDL_ttf down, so a later request starts over. Blend
 * renders the text in white, converts it to ARGB8888 and uses each pixel's alpha as coverage for
 * the wanted colour. DrawText blends the shadow first, offset down and right, then the text over
 * it.
 */
#include "tools/assetgen/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <utility>

namespace assetgen {

namespace {

const char* const REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::map<std::pair<int, bool>, TTF_Font*>& Fonts() {
    static std::map<std::pair<int, bool>, TTF_Font*> fonts;
    return fonts;
}

bool started = false;

TTF_Font* Font(const TextStyle& style) {
    // A failed TTF_Init leaves started false, so each later request tries again.
    if (!started) started = TTF_Init() == 0;
    if (!started) return nullptr;
    auto& fonts = Fonts();
    auto key = std::make_pair(style.size, style.bold);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(style.bold ? BOLD : REGULAR, style.size);
    if (font == nullptr) std::fprintf(stderr, "zorva-assetgen: cannot open font: %s\n", TTF_GetError());
    // A failed open is stored as null too, so its error prints once per size and weight.
    fonts[key] = font;
    return font;
}

void Blend(Canvas& canvas, int x, int y, const std::string& text, const TextStyle& style, Colour colour) {
    TTF_Font* font = Font(style);
    if (font == nullptr || text.empty()) return;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (rendered == nullptr) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return;
    int left = x;
    if (style.align == Align::Centre) left = x - argb->w / 2;
    if (style.align == Align::Right) left = x - argb->w;
    for (int row = 0; row < argb->h; ++row) {
        const uint32_t* line =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; ++col) {
            // After the conversion the top byte of each 32-bit pixel is alpha, and rows lie pitch
            // bytes apart.
            uint8_t coverage = static_cast<uint8_t>(line[col] >> 24);
            if (coverage == 0) continue;
            Colour c = colour;
            c.a = static_cast<uint8_t>(colour.a * coverage / 255);
            // Put takes origin-relative coordinates, so subtracting the origin places the text at
            // raw canvas pixels.
            canvas.Put(left + col - canvas.OriginX(), y + row - canvas.OriginY(), c);
        }
    }
    SDL_FreeSurface(argb);
}

}  // namespace

void ReleaseFonts() {
    for (auto& entry : Fonts())
        if (entry.second != nullptr) TTF_CloseFont(entry.second);
    Fonts().clear();
    if (started) TTF_Quit();
    started = false;
}

bool FontsReady() {
    TextStyle plain, bold;
    bold.bold = true;
    return Font(plain) != nullptr && Font(bold) != nullptr;
}

int TextWidth(const std::string& text, const TextStyle& style) {
    TTF_Font* font = Font(style);
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void DrawText(Canvas& canvas, int x, int y, const std::string& text, const TextStyle& style) {
    if (style.shadow.a != 0) {
        // The shadow offset is 1 pixel below size 20, 2 from size 20 and 3 from size 40.
        int d = style.size >= 40 ? 3 : style.size >= 20 ? 2 : 1;
        Blend(canvas, x + d, y + d, text, style, style.shadow);
    }
    Blend(canvas, x, y, text, style, style.colour);
}

}  // namespace assetgen
