// Animations: every picture the world shows is up to three chained sequences of frames
// (start, loop, end), advanced one tick per game frame. Copies get their own frames and
// timing but share the pictures, so every cell of a tile type draws the same images.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/geometry.h"

class Image;

// How a frame's picture is loaded and drawn.
enum DrawMode : int32_t {
    MODE_PLAIN = 0,   // DrawPlain, loaded as DRAW_PLAIN
    MODE_MASKED = 1,  // DrawMasked, loaded as DRAW_MASKED
    MODE_ALPHA = 2,   // DrawAlpha, loaded as DRAW_ALPHA
};

// The image purpose a frame's picture is prepared for (DRAW_NONE for a mode outside the
// table: the picture is only converted to the display format and Draw skips it).
int PurposeOf(int mode);

// The three sequences of an animation, in play order.
enum AnimationSequence : int32_t {
    SEQUENCE_START = 0,  // played once, first
    SEQUENCE_LOOP = 1,   // repeated for as long as the animation runs
    SEQUENCE_END = 2,    // played once, after which the animation is finished
};

// A part of a frame with its own damage factor; the box is relative to the owner's
// reference point.
struct HitZone {
    double factor = 1.0;
    Box box;
    HitZone* next = nullptr;  // the following zone of the frame, or none
};

struct AnimationFrame {
    AnimationFrame(int x, int y, int width, int height, Image* image, int duration, int mode);
    ~AnimationFrame();
    AnimationFrame(const AnimationFrame&) = delete;
    AnimationFrame& operator=(const AnimationFrame&) = delete;

    int32_t x, y;                    // offset of the picture's top-left from the owner's reference point
    int32_t width, height;           // pixels; for visibility, image boxes and hit zones
    int32_t duration;                // ticks the frame stays
    int32_t remaining;               // ticks left; set to duration whenever the frame becomes current
    int32_t mode;                    // DrawMode
    Image* image;                    // not owned: shared with the animation it was loaded by or copied from
    AnimationFrame* next = nullptr;  // the following frame of the same sequence, or none
    HitZone* hitZones;               // owned; one zone, the frame's own rectangle, factor 1.0
};

class Animation {
public:
    Animation() = default;
    // A copy of every frame of the source in play order, sharing its pictures and starting
    // from its beginning. Copying walks the source, which is left reset. A null source gives
    // an empty, reset animation.
    explicit Animation(Animation* source);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Back to empty: no frames, no current frame, state 0.
    void Clear();
    // Appends a frame to sequence 0, 1 or 2. The frame shows `image` when given, else a new
    // picture loaded from fileName with the purpose of `mode` (a file that fails to load still
    // gives a frame). Returns false, adding nothing, for another sequence number or when
    // neither an image nor a file name is given.
    bool AddFrame(int sequence, int x, int y, int width, int height, Image* image, const char* fileName,
                  int duration, int mode);
    bool AddLoopFrame(int x, int y, int width, int height, const char* fileName, int duration, int mode);
    bool AddEndFrame(int x, int y, int width, int height, const char* fileName, int duration, int mode);

    // Restarts from the first frame of the first sequence that has frames.
    void Reset();
    // Advances one game frame: the current frame stays for its duration (at least one tick);
    // the start sequence leads into the loop, or into the end when there is no loop; the loop
    // repeats; after the end there is no current frame.
    void Tick();
    // Moves to the next frame at once, ignoring durations; the loop leads into the end
    // sequence instead of repeating.
    void Step();
    // Draws the current frame with the owner's reference point at screen (x, y), using the
    // drawing operation of the frame's mode. Nothing without a current frame or picture.
    void Draw(int x, int y) const;

    AnimationFrame* CurrentFrame() const { return current; }
    bool InStart() const { return state == SEQUENCE_START; }
    bool InLoop() const { return state == SEQUENCE_LOOP; }
    bool IsFinished() const { return current == nullptr; }

private:
    AnimationFrame*& First(int sequence);
    // Enters the first frame of the sequence after `state`'s, the way Tick and Step do when
    // a sequence has run out; `loopAfterLoop` makes the loop sequence start over.
    void EnterNextSequence(bool loopAfterLoop);
    void Enter(AnimationFrame* frame, int newState);

    AnimationFrame* start = nullptr;
    AnimationFrame* loop = nullptr;
    AnimationFrame* end = nullptr;
    AnimationFrame* current = nullptr;
    int32_t state = SEQUENCE_START;  // the sequence `current` belongs to
    // Pictures this animation loaded or shares with the animation it was copied from; each
    // stays alive while any animation holding it does.
    std::vector<std::shared_ptr<Image>> pictures;
};
