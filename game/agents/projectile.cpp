// Projectiles: firing, flight, and the hit test over every cell under the shot's box.
#include "game/agents/projectile.h"

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/viewport.h"

// Inactive at (0, 0) until the first Fire.
Projectile::Projectile(int32_t id, int32_t shooterId, int32_t shooterTeam, float damage, float speed)
    : WorldObject(OBJECT_SHOT, id, 0.0f, 0.0f),
      shooterId(shooterId),
      shooterTeam(shooterTeam),
      damage(damage),
      speed(speed) {}

Projectile::~Projectile() { delete animation; }

void Projectile::Start() {
    LoadAnimation();
    UpdateCollisionBox();
}

void Projectile::Draw() {
    // An inactive shot, or one drawn before its animation or a viewport exists, draws nothing.
    if (!active || animation == nullptr || currentViewport == nullptr) return;
    const Viewport& view = *currentViewport;
    if (!view.IsAnimationVisible(X(), Y(), animation)) return;
    // World to screen: subtract the view's origin and add the screen offset. For example, x 500
    // with a view x of 320 and a screen x of 16 draws at 196.
    animation->Draw(X() - view.ViewX() + view.ScreenX(), Y() - view.ViewY() + view.ScreenY());
}

void Projectile::Animate() {
    if (!active || animation == nullptr) return;
    RefileImageBox(*this, true);
    animation->Tick();
}

void Projectile::UpdateImageBox() { WorldObject::UpdateImageBox(); }

void Projectile::UpdateCollisionBox() {
    // With the default 28 × 28, the box runs from x − 14 to x + 14 and from y − 14 to y + 14.
    const float halfWidth = static_cast<float>(width) / 2.0f, halfHeight = static_cast<float>(height) / 2.0f;
    *collisionBox = Box(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
}

void Projectile::Move() {
    if (!active) return;
    // The shot is taken out of its old cells before it moves and filed again afterwards, so cells
    // it has left drop their link.
    if (currentWorld != nullptr) currentWorld->RemoveFromCells(this);
    // For example, with direction (1, 0) and speed 9, the shot moves 9 pixels to the right each
    // frame.
    x += dirX * speed;
    y += dirY * speed;
    UpdateCollisionBox();
    UpdateImageBox();  // filed where it is now, as Fire does
    if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
}

void Projectile::Fire(float fromX, float fromY, float dx, float dy) {
    PlayUnitSound(fireSound);
    // The shot is unfiled even while it is still flying, so a re-fire leaves no link in its old
    // cells.
    if (currentWorld != nullptr) currentWorld->RemoveFromCells(this);
    x = fromX;
    y = fromY;
    dirX = dx;
    dirY = dy;
    active = true;
    UpdateCollisionBox();
    UpdateImageBox();
    if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
}

namespace {

// The agent of the World's list carrying the id, or null (a dead shooter is not found).
Agent* FindAgent(const World& world, int32_t id) {
    // A linear walk of the agent list; a dead shooter is no longer in it.
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next) {
        if (node->object->Id() == id) return node->object;
    }
    return nullptr;
}

}  // namespace

void Projectile::CheckHits() {
    World* world = currentWorld;
    if (world == nullptr) return;
    // The shot is unfiled before the search, so it never finds itself in a cell's list.
    world->RemoveFromCells(this);
    // Truncation toward zero maps a coordinate of −3 to index 0, which is why the negative-pixel
    // tests below are needed.
    const int32_t top = static_cast<int32_t>(collisionBox->TopLeft().y);
    const int32_t bottom = static_cast<int32_t>(collisionBox->BottomLeft().y);
    const int32_t left = static_cast<int32_t>(collisionBox->TopLeft().x);
    const int32_t right = static_cast<int32_t>(collisionBox->TopRight().x);
    for (int32_t i = top / CELL_SIZE; i <= bottom / CELL_SIZE; ++i) {
        for (int32_t j = left / CELL_SIZE; j <= right / CELL_SIZE; ++j) {
            // The map edge and blocked cells stop the shot; the rest of the row is skipped.
            if (left < 0 || i < 0 || i >= world->Rows() || top < 0 || j < 0 || j >= world->Columns() ||
                !world->IsWalkable(i, j)) {
                active = false;
                // This break leaves only the inner loop; the rows below are still looked at.
                break;
            }
            WorldObject* struck = nullptr;
            // The first object in the cell's list whose box overlaps the shot's is the one struck.
            for (ObjectNode* node = world->CollisionList(i, j); node != nullptr; node = node->next) {
                if (BoxesOverlap(node->object->CollisionBox(), collisionBox)) {
                    struck = node->object;
                    break;
                }
            }
            if (struck == nullptr) continue;
            // The list is left before the blow: a death unlinks the victim from this cell.
            active = false;
            // A hit on a non-agent stops the shot without dealing damage. Cells after this one are
            // still looked at, so agents in other cells under the box can also be struck in the
            // same call.
            if (struck->Kind() != OBJECT_AGENT) continue;
            Agent* victim = static_cast<Agent*>(struck);
            // A team-mate, or a victim already hurt, stops the shot but takes no damage.
            if (victim->Team() == shooterTeam || victim->IsHurt()) continue;
            if (playerAgent != nullptr && playerAgent->Id() == shooterId) shownTarget = victim;
            // The damage is truncated: 5.0 deals 5.
            victim->TakeBlow(static_cast<int>(damage));
            // A victim whose shooter is no longer found keeps the target it had.
            if (Agent* shooter = FindAgent(*world, shooterId)) victim->SetTarget(shooter);
        }
    }
    // Only a shot that is still flying is filed again; a stopped shot stays out of the cells until
    // its next Fire.
    if (active) world->PlaceInCells(this);
}
