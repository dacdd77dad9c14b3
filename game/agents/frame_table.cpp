// Unit animations from frame tables, normal or hurt.
#include "game/agents/frame_table.h"

#include <cctype>
#include <string>

#include "game/agents/agent.h"
#include "game/map/animation.h"

namespace {

// "hurt" + the name with its first letter in capitals: swipeW000 → hurtSwipeW000.
std::string HurtName(const char* name) {
    std::string hurt = "hurt";
    hurt += name;
    // Index 4 is the name's first character, since "hurt" fills 0 … 3. The value goes through
    // unsigned char so that toupper never gets a negative value. A first character that is not a
    // letter stays as it is.
    hurt[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(hurt[4])));
    return hurt;
}

}  // namespace

// With hurt, the name walkN001 and the prefix P, the file is "PhurtWalkN001.tif". Reset runs only
// after every frame is added. A count of 0 gives an empty animation that is still reset.
Animation* BuildUnitAnimation(const char* prefix, const FrameSpec* frames, int count, bool loop, bool hurt) {
    Animation* animation = new Animation();
    for (int i = 0; i < count; ++i) {
        const FrameSpec& f = frames[i];
        const std::string file =
            std::string(prefix) + (hurt ? HurtName(f.name) : std::string(f.name)) + ".tif";
        if (loop)
            animation->AddLoopFrame(f.x, f.y, f.width, f.height, file.c_str(), f.ticks, MODE_MASKED);
        else
            animation->AddEndFrame(f.x, f.y, f.width, f.height, file.c_str(), f.ticks, MODE_MASKED);
    }
    animation->Reset();
    return animation;
}

// Both diagonals on a side share that side's picture. A facing such as DIR_NONE gives -1, which
// must be checked before it is used as an index.
int PictureDirection(int facing) {
    switch (facing) {
        case DIR_NORTH:
            return 0;
        case DIR_NORTH_WEST:
        case DIR_WEST:
        case DIR_SOUTH_WEST:
            return 1;
        case DIR_NORTH_EAST:
        case DIR_EAST:
        case DIR_SOUTH_EAST:
            return 2;
        case DIR_SOUTH:
            return 3;
        default:
            return -1;
    }
}
