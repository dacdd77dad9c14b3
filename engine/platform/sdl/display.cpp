// The display on SDL: surfaces are 16-bit RGB565 memory; presenting uploads the back
// surface into a streaming texture and draws it into the window, scaled with its aspect
// kept. The "front surface" stands for that window picture. No vsync: the game's frame
// gate paces the frames.
#include <algorithm>

#include "engine/platform/sdl/letterbox.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/text.h"

namespace platform::sdl {

namespace {

constexpr uint32_t RED_MASK = 0xF800, GREEN_MASK = 0x07E0, BLUE_MASK = 0x001F;
constexpr int LARGEST_SURFACE_SIDE = 16384;
// The display's answer when a second primary surface is asked for.
constexpr uint32_t PRIMARY_ALREADY_EXISTS = 0x88760234;

}  // namespace

SdlSurface::SdlSurface(int width, int height, bool withMemory, bool inVideoMemory, bool backBuffer)
    : width(width),
      height(height),
      inVideoMemory(inVideoMemory),
      backBuffer(backBuffer),
      words(withMemory ? static_cast<size_t>(width) * height : 0, 0) {}

SurfaceDescription SdlSurface::Describe() const {
    SurfaceDescription d;
    d.width = width;
    d.height = height;
    d.pitch = Pitch();
    d.redMask = RED_MASK;
    d.greenMask = GREEN_MASK;
    d.blueMask = BLUE_MASK;
    d.inVideoMemory = inVideoMemory;
    d.isBackBuffer = backBuffer;
    return d;
}

int SdlSurface::Lock(uint16_t** pixels, int* pitch) {
    if (words.empty()) return DISPLAY_FAILED;  // the window's picture is not memory we own
    *pixels = words.data();
    *pitch = Pitch();
    return DISPLAY_OK;
}

int SdlPlatform::CreateDisplay() {
    SDL_Window* window = MainSdlWindow();
    if (window == nullptr) return DISPLAY_FAILED;
    if (renderer != nullptr) return DISPLAY_OK;
    // Textures start sharp; Repaint chooses smooth filtering where the scale is not whole.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);  // no vsync flag: frames are never held back
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr ? DISPLAY_OK : DISPLAY_FAILED;
}

int SdlPlatform::SetCooperativeLevel(WindowHandle window, bool fullscreen) {
    if (renderer == nullptr || window != mainWindow) return DISPLAY_FAILED;
    exclusive = fullscreen;
    return DISPLAY_OK;
}

// The whole screen without changing the desktop's mode: the picture is scaled up in it.
int SdlPlatform::SetDisplayMode(int, int, int) {
    SDL_Window* window = MainSdlWindow();
    if (window == nullptr || !exclusive) return DISPLAY_FAILED;
    RememberWindowedPlace(window);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return DISPLAY_FAILED;
    whole = true;
    PlaceIfUnmanaged(window, true);
    return DISPLAY_OK;
}

// The front surface is the window's picture at the game's client size. It reports video
// memory when the renderer keeps its texture on the graphics device.
int SdlPlatform::CreatePrimarySurface(bool flipChain, bool, Surface** surface) {
    AppWindow* record = MainRecord();
    if (renderer == nullptr || record == nullptr) return DISPLAY_FAILED;
    if (front != nullptr) return static_cast<int>(PRIMARY_ALREADY_EXISTS);
    SDL_RendererInfo info;
    bool accelerated =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    front = new SdlSurface(record->clientWidth, record->clientHeight, false, accelerated, false);
    surfaces.push_back(front);
    if (flipChain) {
        attachedBack = new SdlSurface(record->clientWidth, record->clientHeight, true, false, true);
        surfaces.push_back(attachedBack);
    }
    *surface = front;
    return DISPLAY_OK;
}

int SdlPlatform::GetAttachedBackBuffer(Surface* primary, Surface** back) {
    if (primary == nullptr || primary != front || attachedBack == nullptr) return DISPLAY_FAILED;
    *back = attachedBack;
    return DISPLAY_OK;
}

// Off-screen surfaces live in the program's memory, where the processor draws fastest.
int SdlPlatform::CreateOffscreenSurface(int width, int height, Surface** surface) {
    if (width < 1 || height < 1 || width > LARGEST_SURFACE_SIDE || height > LARGEST_SURFACE_SIDE)
        return DISPLAY_FAILED;
    auto* created = new SdlSurface(width, height, true, false, false);
    surfaces.push_back(created);
    *surface = created;
    return DISPLAY_OK;
}

void SdlPlatform::ReleaseSurface(Surface* surface) {
    auto found = std::find(surfaces.begin(), surfaces.end(), surface);
    if (found == surfaces.end()) return;
    if (*found == front) front = nullptr;
    if (*found == attachedBack) attachedBack = nullptr;
    delete *found;
    surfaces.erase(found);
}

void SdlPlatform::ReleaseDisplay() {
    SDL_Window* window = MainSdlWindow();
    if (exclusive && window != nullptr) SDL_SetWindowFullscreen(window, 0);
    if (exclusive) whole = false;
    exclusive = false;
    DestroyDisplayObjects();
}

void SdlPlatform::DestroyDisplayObjects() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    shownOnce = false;
}

int SdlPlatform::Flip() { return Present(attachedBack); }

// The window is ours alone, so the picture goes to it wherever it sits on the desktop.
int SdlPlatform::CopyToFront(Surface* back, int, int) { return Present(back); }

// Whatever became of the picture, the game ran a frame that read the input: releases of
// quick taps held until then are delivered now.
int SdlPlatform::Present(Surface* surface) {
    if (wholeOnFirstPresent) {
        wholeOnFirstPresent = false;
        if (SDL_Window* window = MainSdlWindow(); window != nullptr && !whole) SetWholeScreen(window, true);
    }
    int result = ShowPicture(surface);
    for (const Message& release : taps.FramePresented()) queue.push_back(release);
    return result;
}

int SdlPlatform::ShowPicture(Surface* surface) {
    auto* source = static_cast<SdlSurface*>(surface);
    if (renderer == nullptr || source == nullptr || source->Pixels() == nullptr) return DISPLAY_FAILED;
    // The texture takes the surface's own pixel layout, so the upload is a plain copy.
    SurfaceDescription d = source->Describe();
    uint32_t format = SDL_MasksToPixelFormatEnum(16, d.redMask, d.greenMask, d.blueMask, 0);
    if (texture == nullptr || textureWidth != d.width || textureHeight != d.height ||
        textureFormat != format) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        shownOnce = false;
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, d.width, d.height);
        if (texture == nullptr) return DISPLAY_FAILED;
        textureWidth = d.width;
        textureHeight = d.height;
        textureFormat = format;
    }
    // A picture the window already shows is not sent again: a still screen (a menu, a
    // paused game) then costs one comparison per frame instead of a conversion and a copy
    // to the window system.
    size_t words = static_cast<size_t>(d.width) * d.height;
    if (shownOnce && std::equal(source->Pixels(), source->Pixels() + words, shownPicture.begin()))
        return DISPLAY_OK;
    shownPicture.assign(source->Pixels(), source->Pixels() + words);
    if (SDL_UpdateTexture(texture, nullptr, source->Pixels(), d.pitch) != 0) {
        shownOnce = false;
        return DISPLAY_FAILED;
    }
    shownOnce = true;
    Repaint();
    return DISPLAY_OK;
}

// Draws the last presented picture into the window, centred and scaled, with black bars;
// a black window until the first present.
void SdlPlatform::Repaint() {
    if (renderer == nullptr) return;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture != nullptr && shownOnce) {
        PictureRect picture = FitPicture(width, height, textureWidth, textureHeight);
        SDL_SetTextureScaleMode(texture, WholeScale(picture, textureWidth, textureHeight)
                                             ? SDL_ScaleModeNearest
                                             : SDL_ScaleModeLinear);
        SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    }
    SDL_RenderPresent(renderer);
}

bool SdlPlatform::DrawSurfaceText(Surface* surface, int x, int y, const char* text, uint32_t colour) {
    auto* target = static_cast<SdlSurface*>(surface);
    if (target == nullptr || target->Pixels() == nullptr) return false;
    SurfaceDescription description = target->Describe();
    TextTarget memory{target->Pixels(),    description.width,     description.height,  description.pitch,
                      description.redMask, description.greenMask, description.blueMask};
    return DrawTextOnto(memory, x, y, text, colour);
}

int SdlPlatform::MeasureSurfaceText(Surface* surface, const char* text) {
    if (surface == nullptr) return -1;
    const SurfaceDescription description = static_cast<SdlSurface*>(surface)->Describe();
    return TextInkWidth(TextFont(), text, description.redMask, description.greenMask, description.blueMask);
}

}  // namespace platform::sdl
