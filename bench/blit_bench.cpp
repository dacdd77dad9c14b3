// The engine's blitters against SDL2's on the same pictures and positions: 64 × 64 sprites
// (sixteen different pictures, rotated, at 256 positions spread over a 1,024 × 768 16-bit
// screen, some of them cut by its edges) for each draw purpose, and a full-screen picture.
// SDL's twins, each its best path for the job with the sprites prepared once: RGB565 copy,
// RGB565 colour key with run-length acceleration, per-pixel alpha from ARGB8888 with
// run-length acceleration (encoded once for the RGB565 screen: opaque runs in its format),
// and ARGB8888 additive blend (SDL has no faster additive path onto RGB565). Our masked
// sprites are drawn from their runs, derived when they are prepared.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SPRITE = 64;
constexpr int PICTURES = 16;
constexpr int POSITIONS = 256;

// An RGBA picture: a round blob with a soft rim, its colours and size differing by index.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb, alpha;
};

Picture MakePicture(int index, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    float radius = width * (0.30f + 0.012f * index);
    float cx = width / 2.0f + (index % 5) - 2, cy = height / 2.0f + (index % 3) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            float edge = radius - d;  // > 4: inside, < 0: outside, a soft rim between
            int a = edge >= 4 ? 255 : edge <= 0 ? 0 : static_cast<int>(edge * 63.75f);
            p.alpha.push_back(static_cast<uint8_t>(a));
            p.rgb.push_back(static_cast<uint8_t>((x * 4 + index * 29) & 0xFF));
            p.rgb.push_back(static_cast<uint8_t>((y * 4 + index * 53) & 0xFF));
            p.rgb.push_back(static_cast<uint8_t>(((x + y) * 2 + index * 97) & 0xFF));
        }
    return p;
}

void Prepare(const Picture& p, bool withAlpha, int purpose, Image* image) {
    image->Allocate(p.width, p.height, withAlpha ? FORMAT_24BIT | FORMAT_ALPHA : FORMAT_24BIT);
    std::memcpy(image->WritablePixels(), p.rgb.data(), p.rgb.size());
    if (withAlpha) std::memcpy(image->alpha, p.alpha.data(), p.alpha.size());
    image->SetPurpose(purpose);
}

SDL_Surface* Rgb565Surface(const Image& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, image.Words() + y * image.width,
                    static_cast<size_t>(image.width) * 2);
    return s;
}

SDL_Surface* Argb8888Surface(const Picture& p, SDL_BlendMode mode) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            size_t i = static_cast<size_t>(y) * p.width + x;
            uint32_t v = (uint32_t{p.alpha[i]} << 24) | (uint32_t{p.rgb[3 * i]} << 16) |
                         (uint32_t{p.rgb[3 * i + 1]} << 8) | p.rgb[3 * i + 2];
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = v;
        }
    SDL_SetSurfaceBlendMode(s, mode);
    return s;
}

// Both screens, the sprites in every form, and the positions, built once.
struct Scene {
    Scene() {
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        config.noSound = true;
        platform::HeadlessBackend().Reset(config);
        Zorva.Initialize(0, SCREEN_WIDTH, SCREEN_HEIGHT);
        Zorva.LockBackBuffer();
        screen = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_PIXELFORMAT_RGB565);
        for (int i = 0; i < PICTURES; ++i) {
            Picture p = MakePicture(i, SPRITE, SPRITE);
            Prepare(p, false, DRAW_PLAIN, &plain[i]);
            Prepare(p, true, DRAW_MASKED, &masked[i]);
            Prepare(p, true, DRAW_ALPHA, &alpha[i]);
            Prepare(p, true, DRAW_ADD, &add[i]);
            sdlPlain[i] = Rgb565Surface(plain[i]);
            sdlMasked[i] = Rgb565Surface(masked[i]);  // the same words; 0 is the colour key
            SDL_SetColorKey(sdlMasked[i], SDL_TRUE, 0);
            SDL_SetSurfaceRLE(sdlMasked[i], 1);
            sdlAlpha[i] = Argb8888Surface(p, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(sdlAlpha[i], 1);
            // The run-length form is made on the first blit: do it here, outside the timing.
            SDL_Rect warmUp{0, 0, SPRITE, SPRITE};
            SDL_BlitSurface(sdlMasked[i], nullptr, screen, &warmUp);
            SDL_BlitSurface(sdlAlpha[i], nullptr, screen, &warmUp);
            sdlAdd[i] = Argb8888Surface(p, SDL_BLENDMODE_ADD);
        }
        Prepare(MakePicture(3, SCREEN_WIDTH, SCREEN_HEIGHT), false, DRAW_PLAIN, &full);
        sdlFull = Rgb565Surface(full);
        // Spread over the screen and a half-sprite beyond each edge, so some are cut.
        uint32_t seed = 12345;
        for (int i = 0; i < POSITIONS; ++i) {
            seed = seed * 1664525u + 1013904223u;
            x[i] = static_cast<int>((seed >> 8) % (SCREEN_WIDTH + SPRITE)) - SPRITE / 2 - SPRITE / 4;
            seed = seed * 1664525u + 1013904223u;
            y[i] = static_cast<int>((seed >> 8) % (SCREEN_HEIGHT + SPRITE)) - SPRITE / 2 - SPRITE / 4;
        }
    }

    Image plain[PICTURES], masked[PICTURES], alpha[PICTURES], add[PICTURES], full;
    SDL_Surface* screen = nullptr;
    SDL_Surface *sdlPlain[PICTURES], *sdlMasked[PICTURES], *sdlAlpha[PICTURES], *sdlAdd[PICTURES], *sdlFull;
    int x[POSITIONS], y[POSITIONS];
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

template <int (WinDX::*Draw)(int, int, const Image*)>
void Zorvas(benchmark::State& state, Image (&images)[PICTURES]) {
    Scene& scene = TheScene();
    for (auto _ : state)
        for (int i = 0; i < POSITIONS; ++i) (Zorva.*Draw)(scene.x[i], scene.y[i], &images[i % PICTURES]);
    benchmark::DoNotOptimize(Zorva.pixels[0]);
    state.SetItemsProcessed(state.iterations() * POSITIONS);
}

void Sdls(benchmark::State& state, SDL_Surface* (&surfaces)[PICTURES]) {
    Scene& scene = TheScene();
    for (auto _ : state)
        for (int i = 0; i < POSITIONS; ++i) {
            SDL_Rect where{scene.x[i], scene.y[i], SPRITE, SPRITE};
            SDL_BlitSurface(surfaces[i % PICTURES], nullptr, scene.screen, &where);
        }
    benchmark::DoNotOptimize(scene.screen->pixels);
    state.SetItemsProcessed(state.iterations() * POSITIONS);
}

void BM_BlitPlain_Zorva(benchmark::State& state) { Zorvas<&WinDX::DrawPlain>(state, TheScene().plain); }
void BM_BlitPlain_SDL(benchmark::State& state) { Sdls(state, TheScene().sdlPlain); }
void BM_BlitMasked_Zorva(benchmark::State& state) { Zorvas<&WinDX::DrawMasked>(state, TheScene().masked); }
void BM_BlitMasked_SDL(benchmark::State& state) { Sdls(state, TheScene().sdlMasked); }
void BM_BlitAlpha_Zorva(benchmark::State& state) { Zorvas<&WinDX::DrawAlpha>(state, TheScene().alpha); }
void BM_BlitAlpha_SDL(benchmark::State& state) { Sdls(state, TheScene().sdlAlpha); }
void BM_BlitAdd_Zorva(benchmark::State& state) { Zorvas<&WinDX::DrawAdd>(state, TheScene().add); }
void BM_BlitAdd_SDL(benchmark::State& state) { Sdls(state, TheScene().sdlAdd); }

void BM_BlitFullScreen_Zorva(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) Zorva.DrawPlain(0, 0, &scene.full);
    benchmark::DoNotOptimize(Zorva.pixels[0]);
    state.SetBytesProcessed(state.iterations() * SCREEN_WIDTH * SCREEN_HEIGHT * 2);
}

void BM_BlitFullScreen_SDL(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        SDL_Rect where{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        SDL_BlitSurface(scene.sdlFull, nullptr, scene.screen, &where);
    }
    benchmark::DoNotOptimize(scene.screen->pixels);
    state.SetBytesProcessed(state.iterations() * SCREEN_WIDTH * SCREEN_HEIGHT * 2);
}

}  // namespace

BENCHMARK(BM_BlitPlain_Zorva);
BENCHMARK(BM_BlitPlain_SDL);
BENCHMARK(BM_BlitMasked_Zorva);
BENCHMARK(BM_BlitMasked_SDL);
BENCHMARK(BM_BlitAlpha_Zorva);
BENCHMARK(BM_BlitAlpha_SDL);
BENCHMARK(BM_BlitAdd_Zorva);
BENCHMARK(BM_BlitAdd_SDL);
BENCHMARK(BM_BlitFullScreen_Zorva);
BENCHMARK(BM_BlitFullScreen_SDL);
