// Frames, their sequences and timing, copies that share pictures, and drawing by mode.
#include "game/map/animation.h"

#include "engine/image.h"
#include "engine/winDX.h"

// Every frame starts with one hit zone built from its own rectangle: a frame at (-16, -32) sized
// 32 × 48 gets the box x -16 … 16, y -32 … 16.
AnimationFrame::AnimationFrame(int x, int y, int width, int height, Image* image, int duration, int mode)
    : x(x),
      y(y),
      width(width),
      height(height),
      duration(duration),
      remaining(duration),
      mode(mode),
      image(image),
      hitZones(new HitZone{1.0,
                           Box(static_cast<float>(x), static_cast<float>(x + width), static_cast<float>(y),
                               static_cast<float>(y + height)),
                           nullptr}) {}

// Only the chain of hit zones is freed; the image is never deleted by a frame.
AnimationFrame::~AnimationFrame() {
    while (hitZones != nullptr) {
        HitZone* following = hitZones->next;
        delete hitZones;
        hitZones = following;
    }
}

// A picture is loaded for the same drawing operation that Draw later picks from the frame's mode.
int PurposeOf(int mode) {
    switch (mode) {
        case MODE_PLAIN:
            return DRAW_PLAIN;
        case MODE_MASKED:
            return DRAW_MASKED;
        case MODE_ALPHA:
            return DRAW_ALPHA;
        default:
            return DRAW_NONE;
    }
}

namespace {

// The following link is read before the delete, because it lives in the frame being freed.
void DeleteSequence(AnimationFrame* frame) {
    while (frame != nullptr) {
        AnimationFrame* following = frame->next;
        delete frame;
        frame = following;
    }
}

}  // namespace

Animation::Animation(Animation* source) {
    if (source != nullptr) {
        pictures = source->pictures;
        source->Reset();
        // Stepping never repeats the loop, so the walk meets every frame once: the start
        // frames, then the loop frames, then the end frames.
        // Each copy is linked behind the last one of its sequence: a tile type's frames are
        // copied into every cell, and walking each list to its end would be quadratic.
        AnimationFrame* last[3] = {nullptr, nullptr, nullptr};
        // The walk ends because Step without repeat leaves current null after the end sequence, or
        // after the last sequence that has frames.
        for (AnimationFrame* frame = source->current; frame != nullptr; frame = source->current) {
            AnimationFrame* copy = new AnimationFrame(frame->x, frame->y, frame->width, frame->height,
                                                      frame->image, frame->duration, frame->mode);
            // The tail is chosen by the sequence of the frame being copied, read before Step moves
            // on, so each copy lands in the same sequence as its original.
            AnimationFrame*& tail = last[source->state];
            (tail != nullptr ? tail->next : First(source->state)) = copy;
            tail = copy;
            source->Step();
        }
        source->Reset();
    }
    // The copy begins on its own first frame with full remaining ticks; with a null source every
    // list is empty, so current stays null and the state is 2.
    Reset();
}

Animation::~Animation() { Clear(); }

void Animation::Clear() {
    DeleteSequence(start);
    DeleteSequence(loop);
    DeleteSequence(end);
    start = loop = end = current = nullptr;
    state = SEQUENCE_START;
    pictures.clear();
}

AnimationFrame*& Animation::First(int sequence) {
    if (sequence == SEQUENCE_START) return start;
    if (sequence == SEQUENCE_LOOP) return loop;
    return end;
}

bool Animation::AddFrame(int sequence, int x, int y, int width, int height, Image* image,
                         const char* fileName, int duration, int mode) {
    if (sequence < SEQUENCE_START || sequence > SEQUENCE_END) return false;
    if (image == nullptr && fileName == nullptr) return false;
    // Keeping the loaded picture in pictures keeps the raw pointer given to the frame valid for as
    // long as this animation or a copy holds it.
    if (image == nullptr) {
        std::shared_ptr<Image> loaded = std::make_shared<Image>();
        loaded->Load(fileName, PurposeOf(mode));
        image = loaded.get();
        pictures.push_back(std::move(loaded));
    }
    AnimationFrame* frame = new AnimationFrame(x, y, width, height, image, duration, mode);
    // Walking through a pointer to the link lets one store append to an empty or a non-empty
    // sequence alike.
    AnimationFrame** link = &First(sequence);
    while (*link != nullptr) link = &(*link)->next;
    *link = frame;
    return true;
}

bool Animation::AddLoopFrame(int x, int y, int width, int height, const char* fileName, int duration,
                             int mode) {
    return AddFrame(SEQUENCE_LOOP, x, y, width, height, nullptr, fileName, duration, mode);
}

bool Animation::AddEndFrame(int x, int y, int width, int height, const char* fileName, int duration,
                            int mode) {
    return AddFrame(SEQUENCE_END, x, y, width, height, nullptr, fileName, duration, mode);
}

void Animation::Enter(AnimationFrame* frame, int newState) {
    current = frame;
    state = newState;
    // Each entered frame restarts its countdown, so a loop frame seen again on the next pass shows
    // for its whole duration.
    if (frame != nullptr) frame->remaining = frame->duration;
}

void Animation::Reset() {
    if (start != nullptr)
        Enter(start, SEQUENCE_START);
    else if (loop != nullptr)
        Enter(loop, SEQUENCE_LOOP);
    else if (end != nullptr)
        Enter(end, SEQUENCE_END);
    else
        Enter(nullptr, SEQUENCE_END);
}

void Animation::EnterNextSequence(bool loopAfterLoop) {
    // With repeat wanted the loop restarts here; without it the loop falls through to the end
    // sequence, as the start does when there is no loop.
    if (state == SEQUENCE_LOOP && loopAfterLoop) {
        Enter(loop, SEQUENCE_LOOP);
    } else if (state == SEQUENCE_END) {
        current = nullptr;
    } else if (state == SEQUENCE_START && loop != nullptr) {
        Enter(loop, SEQUENCE_LOOP);
    } else if (end != nullptr) {
        Enter(end, SEQUENCE_END);
    } else {
        // Nothing follows: no current frame, and the state falls back to 0.
        Enter(nullptr, SEQUENCE_START);
    }
}

void Animation::Tick() {
    if (current == nullptr) return;
    // A frame of duration 3 stays for three ticks: remaining goes 2, 1, then 0, and that third
    // tick moves on; a duration of 0 or less still lasts one tick.
    --current->remaining;
    if (current->remaining > 0) return;
    if (current->next != nullptr)
        Enter(current->next, state);
    else
        EnterNextSequence(true);
}

void Animation::Step() {
    if (current == nullptr) return;
    if (current->next != nullptr)
        Enter(current->next, state);
    else
        EnterNextSequence(false);
}

void Animation::Draw(int x, int y) const {
    if (current == nullptr || current->image == nullptr) return;
    const int left = x + current->x, top = y + current->y;
    // A mode outside the three draws nothing, matching the DRAW_NONE purpose its picture was
    // loaded with.
    switch (current->mode) {
        case MODE_PLAIN:
            Zorva.DrawPlain(left, top, current->image);
            break;
        case MODE_MASKED:
            Zorva.DrawMasked(left, top, current->image);
            break;
        case MODE_ALPHA:
            Zorva.DrawAlpha(left, top, current->image);
            break;
        default:
            break;
    }
}
