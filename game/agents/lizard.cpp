// The lizards' shared walk cycle, hurt sound, steering, death and touch test.
#include "game/agents/lizard.h"

#include <cstdio>

#include "game/agents/fight_notes.h"
#include "game/agents/frame_table.h"
#include "game/current.h"
#include "game/map/controls.h"
#include "game/map/world.h"

namespace {

// The walk cycle of one picture direction: pictures 000, 001, 002 and 001 again, 6 ticks each.
// Placements differ per direction; picture 001 also serves the red lizard's attack.
struct WalkPlacement {
    // The letter of the picture direction this entry is for.
    char letter;
    FrameSpec pictures[3];  // 000, 001, 002 (names filled in per direction)
};

// Indexed by picture direction in the order N, W, E, S, the same index walk and hurtWalk use. Each
// entry keeps three pictures because the cycle's fourth step reuses picture 001.
const WalkPlacement WALK_PLACEMENTS[4] = {
    {'N',
     {{"walkN000", 6, -15, -21, 31, 41},
      {"walkN001", 6, -11, -31, 23, 62},
      {"walkN002", 6, -13, -24, 26, 48}}},
    {'W',
     {{"walkW000", 6, -21, -15, 41, 31},
      {"walkW001", 6, -31, -11, 62, 23},
      {"walkW002", 6, -24, -13, 48, 26}}},
    {'E',
     {{"walkE000", 6, -21, -15, 41, 31},
      {"walkE001", 6, -41, -11, 62, 23},
      {"walkE002", 6, -24, -13, 48, 26}}},
    {'S',
     {{"walkS000", 6, -15, -21, 31, 41},
      {"walkS001", 6, -11, -41, 23, 62},
      {"walkS002", 6, -13, -24, 26, 48}}},
};

}  // namespace

// Nothing is bounds-checked: direction must be 0 … 3 and picture 0 … 2.
const FrameSpec& Lizard::WalkPicture(int direction, int picture) {
    return WALK_PLACEMENTS[direction].pictures[picture];
}

Lizard::Lizard(const AgentKindValues& values, const LizardPictures& pictures, int32_t id,
               const AgentStart& start)
    : Agent(values, id, start) {
    // snprintf cuts a prefix longer than 63 characters and still ends it with a NUL, so an
    // overlong folder or prefix gives a shortened file name rather than a write past the buffer.
    std::snprintf(picturePrefix, sizeof picturePrefix, "Images\\Units\\%s\\%s-", pictures.folder,
                  pictures.prefix);
}

// Deleting a null pointer does nothing, so a lizard destroyed before LoadAnimations ran frees
// nothing here.
Lizard::~Lizard() {
    for (int d = 0; d < 4; ++d) {
        delete walk[d];
        delete hurtWalk[d];
    }
}

void Lizard::LoadAnimations() {
    for (int d = 0; d < 4; ++d) {
        const FrameSpec* p = WALK_PLACEMENTS[d].pictures;
        // Pictures 000, 001, 002, 001 make the walk swing back and forth over three pictures. At 6
        // ticks a picture, one loop lasts 24 ticks.
        const FrameSpec cycle[4] = {p[0], p[1], p[2], p[1]};
        walk[d] = BuildUnitAnimation(picturePrefix, cycle, 4, true, false);
        // The same cycle built a second time, with the last flag set, gives the hurt twin that
        // SelectAnimations pairs with walk[d].
        hurtWalk[d] = BuildUnitAnimation(picturePrefix, cycle, 4, true, true);
    }
}

void Lizard::SelectAnimations(int newState, int newFacing, int /*newMoveDir*/) {
    // A facing with no picture direction gives a negative d, and then both animations below become
    // null.
    const int d = PictureDirection(newFacing);
    // Stand and Walk share the walk cycle; every other state gets no animation from this method.
    const bool walking = newState == Stand || newState == Walk;
    animation = walking && d >= 0 ? walk[d] : nullptr;
    hurtAnimation = walking && d >= 0 ? hurtWalk[d] : nullptr;
}

// Every event is answered true and otherwise ignored.
bool Lizard::Hear(const BoardEvent& /*event*/) { return true; }

void Lizard::LoadSounds() { hurtSound.Load("Sounds\\Units\\Lizard\\lizardHurt.wav"); }

void Lizard::TakeDamage(int amount) {
    // The hurt sound plays before the wound, so it is heard on the killing blow as well.
    PlayUnitSound(hurtSound);
    Wound(amount);
    // Death without a death sound: the lizard only leaves the World.
    if (health > 0 || currentWorld == nullptr) return;
    // The death is noted first. The lizard is then taken out of its cells before it leaves the
    // agent list, so no cell keeps a link to it.
    NoteDeath(*this);
    currentWorld->RemoveFromCells(this);
    currentWorld->RemoveAgent(this);
    // If the player was driving this lizard, control passes to another agent.
    if (playerAgent == this) currentWorld->SelectNextAgent();
}

void Lizard::KeySteering() {
    // No controls or no key held both lead to Stand, which keeps the current moveDir. Walking
    // takes its direction from the keys while facing stays as it is.
    if (currentControls != nullptr && currentControls->IsMoving())
        SetState(Walk, facing, currentControls->GetDirection());
    else
        SetState(Stand, facing, moveDir);
}

void Lizard::KeepGoalHere() {
    goalX = X();
    goalY = Y();
}

WorldObject* Lizard::FirstContact() const {
    if (collisionBox == nullptr || currentWorld == nullptr) return nullptr;
    const Box feet = FeetAt(x, y);
    // The casts truncate toward zero. For example, with 32-pixel cells, feet from y 70 to y 100
    // cover rows 2 and 3.
    const int top = static_cast<int>(feet.TopLeft().y), bottom = static_cast<int>(feet.BottomLeft().y);
    const int left = static_cast<int>(feet.TopLeft().x), right = static_cast<int>(feet.TopRight().x);
    // Every cell the feet box overlaps is checked, including the last row and column it only
    // partly covers.
    for (int row = top / CELL_SIZE; row <= bottom / CELL_SIZE; ++row) {
        for (int column = left / CELL_SIZE; column <= right / CELL_SIZE; ++column) {
            // A box reaching a negative pixel is off the map even where its index is 0.
            if (top < 0 || left < 0 || row < 0 || column < 0 || row >= currentWorld->Rows() ||
                column >= currentWorld->Columns() || !currentWorld->IsWalkable(row, column))
                return nullptr;
        }
    }
    // This is reached only when every cell under the feet is on the map and walkable.
    return FirstTouched();
}
