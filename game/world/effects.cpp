// The fight's short-lived pictures: tracers and impacts of the soldiers' shots, the flash and
// spark of a hit, deaths with their line and the remains, health bars and the outline of a covered unit. Every pixel written
// here is cut to the view on the screen; those drawn after the shadows also skip the pixels
// the shadows blackened.
#include "game/world/effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/pixelformat.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/world/shadows.h"

namespace {

const char* const EFFECTS_FOLDER = "Images\\Effects\\";

// Where the soldier's rifle fires from, relative to its reference point (its feet), by the
// way the shot goes: the muzzle flashes of its shooting pictures.
struct Muzzle {
    float x, y;
};
constexpr Muzzle MUZZLE_NORTH{-8, -67}, MUZZLE_SOUTH{3, -13}, MUZZLE_EAST{20, -32}, MUZZLE_WEST{-20, -32};
constexpr float BODY_HEIGHT = 30.0f;  // the aim of a body is this far above its feet
constexpr float MISS_BESIDE = 18.0f;  // a shot that misses lands this far beside its target

// The view on the screen, cut to the locked surface: the only pixels effects write.
struct Clip {
    int32_t left, top, right, bottom;  // [left, right) × [top, bottom)
    bool Holds(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Clip ClipOf(const Viewport& viewport) {
    Clip clip{viewport.ScreenX(), viewport.ScreenY(), viewport.ScreenX() + viewport.Width(),
              viewport.ScreenY() + viewport.Height()};
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    clip.right = std::min(clip.right, Zorva.rowLength);
    clip.bottom = std::min(clip.bottom, Zorva.height);
    return clip;
}

uint16_t& PixelAt(int32_t x, int32_t y) { return Zorva.pixels[Zorva.rowStart[y] + x]; }

// A 4 × 4 ordered threshold in [0, 1): a picture drawn only where it lies below its share
// dissolves evenly as the share falls.
float Threshold(int32_t x, int32_t y) {
    static const int MATRIX[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return static_cast<float>(MATRIX[y & 3][x & 3]) / 16.0f;
}

// Each channel of a display word scaled by `light` (0 … 1), or moved towards white by `white`
// (0 … 1). Never black: black on the play area is a sight shadow.
uint16_t Shade(uint16_t word, float light, float white) {
    const PixelFormat& f = pixelFormat;
    auto channel = [word, light, white](int32_t mask, int32_t shift) {
        const float top = static_cast<float>(mask >> shift);
        float v = static_cast<float>((word & mask) >> shift) * light;
        v += (top - v) * white;
        return static_cast<int32_t>(std::clamp(v + 0.5f, 0.0f, top));
    };
    const uint16_t shaded = MakePixel(channel(f.redMask, f.redShift), channel(f.greenMask, f.greenShift),
                                      channel(f.blueMask, f.blueShift));
    return shaded != 0 ? shaded : MakePixel(1, 1, 1);
}

uint16_t Rgb(int red, int green, int blue) { return DisplayColour(red, green, blue); }

bool IsMaskedWords(const Image* picture) {
    return picture != nullptr && picture->pixels != nullptr && (picture->format & FORMAT_16BIT) != 0 &&
           picture->width > 0 && picture->height > 0;
}

// A masked picture at screen (x, y), leaving the mask's black as it is.
void DrawMaskedOutsideShadow(int32_t x, int32_t y, const Image& picture, const ShadowMask& mask,
                             std::vector<uint16_t>& kept) {
    if (picture.pixels == nullptr) return;
    DrawOutsideShadow(mask, x, y, x + picture.width, y + picture.height, kept,
                      [&] { Zorva.DrawMasked(x, y, &picture); });
}

// How a body is drawn: squashed towards its feet, leaning over, darkened, and dissolving.
struct BodyPose {
    float height;  // share of its height still standing, 0 … 1
    float lean;    // columns shifted per row above the feet (a fall to one side)
    float light;   // brightness
    float keep;    // share of its pixels still drawn
};

// The body's picture with its bottom row on the feet line, rows resampled to the pose's
// height; pixels under the mask's black (when a mask is given) are left alone.
void DrawBody(const Image& picture, int32_t refX, int32_t refY, int32_t offsetX, int32_t offsetY,
              const BodyPose& pose, const Clip& clip, const ShadowMask* mask) {
    const int32_t w = picture.width, h = picture.height;
    const int32_t shown = std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(h) * pose.height)));
    const int32_t bottom = refY + offsetY + h - 1;
    const uint16_t* words = picture.Words();
    for (int32_t j = 0; j < shown; ++j) {
        const int32_t sourceRow =
            std::min(h - 1, static_cast<int32_t>((static_cast<float>(j) + 0.5f) * static_cast<float>(h) /
                                                 static_cast<float>(shown)));
        const int32_t y = bottom - (shown - 1 - j);
        if (y < clip.top || y >= clip.bottom) continue;
        const int32_t shift = static_cast<int32_t>(pose.lean * static_cast<float>(shown - 1 - j));
        const int32_t left = refX + offsetX + shift;
        for (int32_t c = 0; c < w; ++c) {
            const uint16_t word = words[sourceRow * w + c];
            const int32_t x = left + c;
            if (word == 0 || !clip.Holds(x, y) || Threshold(x, y) >= pose.keep) continue;
            if (mask != nullptr && mask->IsCovered(x, y)) continue;
            PixelAt(x, y) = Shade(word, pose.light, 0.0f);
        }
    }
}

// A line of screen pixels from (x0, y0) to (x1, y1), only its part from `from` (0 … 1) of
// its length on; widened by a pixel across its direction when `wide`.
void DrawTracerLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float from, bool wide, uint16_t word,
                    const Clip& clip, const ShadowMask& mask) {
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t steps = std::max(dx, dy);
    const bool steep = dy > dx;
    for (int32_t i = static_cast<int32_t>(from * static_cast<float>(steps)); i <= steps; ++i) {
        const float t = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
        const int32_t x = x0 + static_cast<int32_t>(std::lround(t * static_cast<float>(x1 - x0)));
        const int32_t y = y0 + static_cast<int32_t>(std::lround(t * static_cast<float>(y1 - y0)));
        for (int32_t k = 0; k <= (wide ? 1 : 0); ++k) {
            const int32_t px = steep ? x + k : x, py = steep ? y : y + k;
            if (clip.Holds(px, py) && !mask.IsCovered(px, py)) PixelAt(px, py) = word;
        }
    }
}

int32_t ScreenX(float worldX, const Viewport& v) {
    return static_cast<int32_t>(std::floor(worldX)) - v.ViewX() + v.ScreenX();
}
int32_t ScreenY(float worldY, const Viewport& v) {
    return static_cast<int32_t>(std::floor(worldY)) - v.ViewY() + v.ScreenY();
}

// The frame an agent shows, or, while it is hurt and its kind has no hurt picture for its
// state (it then shows nothing), the frame of its own animation.
const AnimationFrame* PictureFrameOf(const Agent& agent) {
    if (const AnimationFrame* shown = agent.CurrentFrame()) return shown;
    return agent.GetAnimation() != nullptr ? agent.GetAnimation()->CurrentFrame() : nullptr;
}

FightEffects* CurrentEffects() { return currentWorld != nullptr ? &currentWorld->Effects() : nullptr; }

}  // namespace

// --- the hooks -------------------------------------------------------------------------------

void NoteShot(const Agent& shooter, float landX, float landY, bool struck) {
    FightEffects* effects = CurrentEffects();
    if (effects == nullptr) return;
    const float x = shooter.PositionX(), y = shooter.PositionY();
    float toX = landX, toY = landY;
    if (!struck) {
        // Beside the target, across the line of fire, on alternate sides.
        const float ax = landX - x, ay = landY - y, length = std::hypot(ax, ay);
        if (length > 0) {
            const float side = (static_cast<int32_t>(landX + landY) & 1) != 0 ? 1.0f : -1.0f;
            toX += -ay / length * MISS_BESIDE * side;
            toY += ax / length * MISS_BESIDE * side;
        }
    }
    // A shot at an agent aims at its body, not its feet; the player's lands where it aims.
    if (&shooter != playerAgent) toY -= BODY_HEIGHT;
    const float dx = toX - x, dy = toY - (y - BODY_HEIGHT);
    const Muzzle muzzle = std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? MUZZLE_EAST : MUZZLE_WEST)
                                                        : (dy < 0 ? MUZZLE_NORTH : MUZZLE_SOUTH);
    effects->AddShot(x + muzzle.x, y + muzzle.y, toX, toY);
}

void NoteHit(const Agent& agent) {
    if (FightEffects* effects = CurrentEffects()) effects->AddHit(agent);
}

void NoteDeath(const Agent& agent) {
    FightEffects* effects = CurrentEffects();
    if (effects == nullptr) return;
    // The player's side sees its own fall, and whatever the player's unit sees.
    const bool seen =
        playerAgent != nullptr && (agent.Team() == playerAgent->Team() || playerAgent->CanSee(agent));
    effects->AddDeath(agent, seen);
}

// --- the list -------------------------------------------------------------------------------

FightEffects::FightEffects() {
    tracers.reserve(MOST_TRACERS);
    bodies.reserve(MOST_BODIES);
    flashes.reserve(16);
    shown.reserve(64);
}

void FightEffects::LoadPictures() {
    if (loaded) return;
    loaded = true;
    const std::string folder = EFFECTS_FOLDER;
    for (int32_t i = 0; i < IMPACT_PICTURES; ++i)
        impact[i].Load((folder + "impact00" + std::to_string(i) + ".tif").c_str(), DRAW_MASKED);
    for (int32_t i = 0; i < DUST_PICTURES; ++i)
        dust[i].Load((folder + "dust00" + std::to_string(i) + ".tif").c_str(), DRAW_MASKED);
    stain.Load((folder + "remains.tif").c_str(), DRAW_MASKED);
}

void FightEffects::Clear() {
    tracers.clear();
    flashes.clear();
    bodies.clear();
    shown.clear();
    fallenTarget = nullptr;
}

void FightEffects::AddShot(float fromX, float fromY, float toX, float toY) {
    if (tracers.size() >= static_cast<size_t>(MOST_TRACERS)) tracers.erase(tracers.begin());
    tracers.push_back({fromX, fromY, toX, toY, 0});
}

void FightEffects::AddHit(const Agent& agent) {
    // Blows that follow within the gap add no flash: a unit bitten every frame pulses rather
    // than staying white, which would read as the pallor of a death.
    for (const Flash& flash : flashes)
        if (flash.agent == &agent) return;
    flashes.push_back({&agent, 0});
}

void FightEffects::AddDeath(const Agent& agent, bool seen) {
    flashes.erase(
        std::remove_if(flashes.begin(), flashes.end(), [&](const Flash& f) { return f.agent == &agent; }),
        flashes.end());
    if (&agent == shownTarget) fallenTarget = &agent, fallenAge = 0;
    Body body{nullptr, 0, 0, agent.PositionX(), agent.PositionY(), 0, seen, agent.FallenLine()};
    // Its own picture rather than the hurt one it may show at the blow that felled it.
    const AnimationFrame* frame =
        agent.GetAnimation() != nullptr ? agent.GetAnimation()->CurrentFrame() : nullptr;
    if (frame == nullptr || !IsMaskedWords(frame->image)) frame = agent.CurrentFrame();
    if (frame != nullptr && IsMaskedWords(frame->image)) {
        body.picture = frame->image, body.offsetX = frame->x, body.offsetY = frame->y;
    } else {
        for (const Shown& last : shown)
            if (last.agent == &agent)
                body.picture = last.picture, body.offsetX = last.offsetX, body.offsetY = last.offsetY;
    }
    if (bodies.size() >= static_cast<size_t>(MOST_BODIES)) bodies.erase(bodies.begin());
    bodies.push_back(body);
}

void FightEffects::NoteShown(const Agent& agent) {
    const AnimationFrame* frame = agent.CurrentFrame();
    if (frame == nullptr || !IsMaskedWords(frame->image)) return;
    for (Shown& last : shown)
        if (last.agent == &agent) {
            last = {&agent, frame->image, frame->x, frame->y};
            return;
        }
    shown.push_back({&agent, frame->image, frame->x, frame->y});
}

bool FightEffects::IsFlashing(const Agent& agent) const {
    return std::any_of(flashes.begin(), flashes.end(),
                       [&](const Flash& f) { return f.agent == &agent && f.age < FLASH_FRAMES; });
}

void FightEffects::Tick() {
    for (Tracer& tracer : tracers) ++tracer.age;
    tracers.erase(std::remove_if(tracers.begin(), tracers.end(),
                                 [](const Tracer& t) { return t.age >= TRACER_FRAMES; }),
                  tracers.end());
    for (Flash& flash : flashes) ++flash.age;
    flashes.erase(
        std::remove_if(flashes.begin(), flashes.end(), [](const Flash& f) { return f.age >= FLASH_GAP; }),
        flashes.end());
    // Remains stay: a body only stops ageing, so that it never wraps round.
    for (Body& body : bodies) body.age = std::min(body.age + 1, DEATH_FRAMES + LINE_FRAMES);
    fallenAge = std::min(fallenAge + 1, FALLEN_TARGET_FRAMES);
}

// --- drawing ----------------------------------------------------------------------------------

namespace {

// A body falls to one side or the other, by where it lies.
float LeanOf(float x) { return (static_cast<int32_t>(x) / 8) % 2 != 0 ? 0.45f : -0.45f; }

// Falling, it darkens at once to well below any hit's flash and then on to its remains' dark.
BodyPose DyingPose(int32_t age, float x) {
    const float t =
        std::min(1.0f, static_cast<float>(age + 1) / static_cast<float>(FightEffects::DEATH_FRAMES));
    return {1.0f - 0.6f * t, LeanOf(x) * t, 0.6f - (0.6f - FightEffects::DEAD_LIGHT) * t, 1.0f};
}

BodyPose RemainsPose(float x) { return {0.4f, LeanOf(x), FightEffects::DEAD_LIGHT, 1.0f}; }

// A spark of white and yellow rays, `reach` pixels long, centred on screen (x, y).
void DrawSpark(int32_t x, int32_t y, int32_t reach, const Clip& clip) {
    const uint16_t core = Rgb(255, 255, 235), ray = Rgb(255, 210, 70);
    static const int32_t RAYS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t length = i < 4 ? reach : reach * 2 / 3;
        for (int32_t k = 0; k <= length; ++k) {
            const int32_t px = x + RAYS[i][0] * k, py = y + RAYS[i][1] * k;
            if (clip.Holds(px, py)) PixelAt(px, py) = k <= 2 ? core : ray;
        }
    }
}

// The fallen body's line in light grey on a dark backing, centred over screen (x, top), kept
// inside the view.
void DrawFallenLine(const char* line, int32_t x, int32_t top, const Clip& clip) {
    const int32_t width = Zorva.TextWidth(line);
    if (width <= 0) return;
    constexpr int32_t PAD = 3, HEIGHT = 17;
    int32_t left = std::clamp(x - width / 2 - PAD, clip.left, std::max(clip.left, clip.right - width - 2 * PAD));
    int32_t y = std::clamp(top - HEIGHT - 2 * PAD, clip.top, std::max(clip.top, clip.bottom - HEIGHT - 2 * PAD));
    const int32_t right = std::min(clip.right, left + width + 2 * PAD), bottom = std::min(clip.bottom, y + HEIGHT + 2 * PAD);
    if (right <= left || bottom <= y) return;
    Zorva.FillRectangle(left, y, right - 1, bottom - 1, 40, 16, 56);
    Zorva.SetTextRGB(236, 226, 214);
    Zorva.DrawText(left + PAD, y + PAD, line);
}

}  // namespace

void FightEffects::DrawRemains(const Viewport& viewport) const {
    if (Zorva.pixels == nullptr) return;
    const Clip clip = ClipOf(viewport);
    for (const Body& body : bodies) {
        if (body.age < DEATH_FRAMES) continue;
        const BodyPose pose = RemainsPose(body.x);
        const int32_t x = ScreenX(body.x, viewport), y = ScreenY(body.y, viewport);
        if (IsMaskedWords(&stain)) {
            // The mark under the body, dissolving with it.
            const Image& s = stain;
            const int32_t left = x - s.width / 2, top = y - s.height / 2;
            for (int32_t r = 0; r < s.height; ++r)
                for (int32_t c = 0; c < s.width; ++c) {
                    const uint16_t word = s.Words()[r * s.width + c];
                    if (word != 0 && clip.Holds(left + c, top + r) &&
                        Threshold(left + c, top + r) < pose.keep)
                        PixelAt(left + c, top + r) = word;
                }
        }
        if (body.picture != nullptr)
            DrawBody(*body.picture, x, y, body.offsetX, body.offsetY, pose, clip, nullptr);
    }
}

void FightEffects::DrawFlash(const Agent& agent, const Viewport& viewport) const {
    if (Zorva.pixels == nullptr) return;
    const Flash* flash = nullptr;
    for (const Flash& f : flashes)
        if (f.agent == &agent) flash = &f;
    if (flash == nullptr || flash->age >= FLASH_FRAMES) return;
    // A kind without a hurt picture for its state shows none while hurt: then its own
    // picture is drawn here, lightened, instead of lightening what it covers.
    const AnimationFrame* shown = agent.CurrentFrame();
    const AnimationFrame* frame = PictureFrameOf(agent);
    if (frame == nullptr || !IsMaskedWords(frame->image)) return;
    const Clip clip = ClipOf(viewport);
    // Near white at the blow, gone in a tenth of a second: brighter than anything a body
    // shows, and never held long enough to be taken for the pallor of a death.
    const float white = 0.9f * static_cast<float>(FLASH_FRAMES - flash->age) / static_cast<float>(FLASH_FRAMES);
    const Image& picture = *frame->image;
    const int32_t left = agent.X() - viewport.ViewX() + viewport.ScreenX() + frame->x;
    const int32_t top = agent.Y() - viewport.ViewY() + viewport.ScreenY() + frame->y;
    for (int32_t r = 0; r < picture.height; ++r)
        for (int32_t c = 0; c < picture.width; ++c) {
            const uint16_t word = picture.Words()[r * picture.width + c];
            if (word == 0 || !clip.Holds(left + c, top + r)) continue;
            uint16_t& pixel = PixelAt(left + c, top + r);
            pixel = Shade(shown != nullptr ? pixel : word, 1.0f, white);
        }
    // The spark where the blow landed: on the upper body, off centre to the side it faces.
    if (flash->age < SPARK_FRAMES)
        DrawSpark(left + picture.width / 2 + (picture.width / 6) * ((agent.Id() & 1) != 0 ? 1 : -1),
                  top + picture.height / 3, std::clamp(picture.width / 5, 4, 9), clip);
}

void FightEffects::DrawOver(const Viewport& viewport, const ShadowMask& mask,
                            std::vector<uint16_t>& kept) const {
    if (Zorva.pixels == nullptr) return;
    const Clip clip = ClipOf(viewport);
    for (const Body& body : bodies) {
        if (body.age >= DEATH_FRAMES || !body.seen) continue;
        const int32_t x = ScreenX(body.x, viewport), y = ScreenY(body.y, viewport);
        if (body.picture != nullptr)
            DrawBody(*body.picture, x, y, body.offsetX, body.offsetY, DyingPose(body.age, body.x), clip,
                     &mask);
        const Image& puff = dust[std::min(DUST_PICTURES - 1, body.age * DUST_PICTURES / DEATH_FRAMES)];
        DrawMaskedOutsideShadow(x - puff.width / 2, y - puff.height + 6, puff, mask, kept);
    }
    for (const Body& body : bodies) {
        if (body.age >= DEATH_FRAMES + LINE_FRAMES || !body.seen || body.line == nullptr) continue;
        const int32_t standing = body.picture != nullptr ? body.offsetY : -40;
        DrawFallenLine(body.line, ScreenX(body.x, viewport), ScreenY(body.y, viewport) + standing, clip);
    }
    // Hot at first, then thinner, cooler and shorter from the muzzle end.
    const uint16_t colours[TRACER_FRAMES] = {Rgb(255, 250, 210), Rgb(255, 214, 110), Rgb(230, 140, 60)};
    for (const Tracer& tracer : tracers) {
        const int32_t x0 = ScreenX(tracer.fromX, viewport), y0 = ScreenY(tracer.fromY, viewport);
        const int32_t x1 = ScreenX(tracer.toX, viewport), y1 = ScreenY(tracer.toY, viewport);
        const int32_t age = std::clamp(tracer.age, 0, TRACER_FRAMES - 1);
        DrawTracerLine(x0, y0, x1, y1, 0.3f * static_cast<float>(age), age == 0, colours[age], clip, mask);
        const Image& spark = impact[std::min(age, IMPACT_PICTURES - 1)];
        DrawMaskedOutsideShadow(x1 - spark.width / 2, y1 - spark.height / 2, spark, mask, kept);
    }
}

// --- bars and outlines ------------------------------------------------------------------------

void DrawHealthBar(int32_t left, int32_t top, int32_t width, int32_t health, int32_t maxHealth,
                   const Viewport& viewport) {
    if (Zorva.pixels == nullptr || maxHealth <= 0 || width < 3) return;
    const Clip clip = ClipOf(viewport);
    const int32_t inner = width - 2;
    const int32_t filled =
        static_cast<int32_t>(static_cast<int64_t>(inner) * std::clamp(health, 0, maxHealth) / maxHealth);
    const uint16_t edge = Rgb(20, 20, 24), empty = Rgb(70, 24, 24);
    const uint16_t fill = health * 2 > maxHealth   ? Rgb(72, 220, 80)
                          : health * 4 > maxHealth ? Rgb(236, 200, 56)
                                                   : Rgb(236, 64, 48);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < width; ++c) {
            const int32_t x = left + c, y = top + r;
            if (!clip.Holds(x, y)) continue;
            const bool border = r == 0 || r == 3 || c == 0 || c == width - 1;
            PixelAt(x, y) = border ? edge : (c - 1 < filled ? fill : empty);
        }
}

void DarkenRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, float light) {
    if (Zorva.pixels == nullptr) return;
    for (int32_t y = std::max(top, 0); y < std::min(bottom, Zorva.height); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, Zorva.rowLength); ++x)
            PixelAt(x, y) = Shade(PixelAt(x, y), light, 0.0f);
}

void DrawPictureOutline(const Image& picture, int32_t x, int32_t y, uint16_t word, const Viewport& viewport) {
    if (Zorva.pixels == nullptr || !IsMaskedWords(&picture)) return;
    const Clip clip = ClipOf(viewport);
    const int32_t w = picture.width, h = picture.height;
    const uint16_t* words = picture.Words();
    auto opaque = [&](int32_t c, int32_t r) {
        return c >= 0 && r >= 0 && c < w && r < h && words[r * w + c] != 0;
    };
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            if (!opaque(c, r) || !clip.Holds(x + c, y + r)) continue;
            if (!opaque(c - 1, r) || !opaque(c + 1, r) || !opaque(c, r - 1) || !opaque(c, r + 1))
                PixelAt(x + c, y + r) = word;
        }
}
