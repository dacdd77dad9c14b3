// The event board: the kinds table, the ten priority buckets, posting and withdrawing, and
// the per-frame pass (expiry, following, dispatch to listening agents).
#include "game/agents/event_board.h"

#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/world.h"

namespace {

// The fixed traits of one kind; Post copies the bucket, radius, end time and follow flag into each
// event, while Dispatch reads the listener mask from this table on every pass.
struct EventKind {
    int32_t listenerMask;  // agents whose listen mask shares a bit are offered the kind
    int32_t duration;      // ms; negative: never expires
    int32_t radius;        // pixels
    int32_t bucket;        // priority; 0 first
    bool followsSource;
};

// Indexed by BoardEvent::kind. Kind 0 has a duration of -1, so its end time falls one before its
// start, and Expire never drops it. Kinds 1 and 2 last 5 ms: posted at 1000, they end at 1005.
constexpr EventKind EVENT_KINDS[BOARD_EVENT_KINDS] = {
    {1, -1, 500, 2, true},
    {2, 5, 200, 1, true},
    {2, 5, 600, 0, false},
};

// A linear walk of the World's agent list that returns the first agent with the id. It returns
// null when there is no World or no agent has that id.
Agent* FindAgent(const World* world, int32_t id) {
    if (world == nullptr) return nullptr;
    for (AgentNode* node = world->Agents(); node != nullptr; node = node->next) {
        if (node->object->Id() == id) return node->object;
    }
    return nullptr;
}

}  // namespace

// The next pointer is saved before each delete, so every bucket is freed from head to tail.
EventBoard::~EventBoard() {
    for (Node*& head : buckets) {
        while (head != nullptr) {
            Node* following = head->next;
            delete head;
            head = following;
        }
    }
}

int32_t EventBoard::Post(int kind, int sourceId, int x, int y) {
    return Post(kind, sourceId, x, y, last_frame_clock);
}

// The kind is checked before it indexes the table. Ids are pre-incremented, so the first id is 1
// and 0 stays free to mean nothing was posted. The new node becomes the bucket's head: its next is
// the old head, whose previous is then pointed back at it.
int32_t EventBoard::Post(int kind, int sourceId, int x, int y, int32_t now) {
    if (kind < 0 || kind >= BOARD_EVENT_KINDS) return 0;
    const EventKind& type = EVENT_KINDS[kind];
    Node* node = new Node{{kind, ++lastId, sourceId, x, y, type.bucket, type.radius, now, now + type.duration,
                           type.followsSource},
                          buckets[type.bucket],
                          nullptr};
    if (node->next != nullptr) node->next->previous = node;
    buckets[type.bucket] = node;
    ++count;
    return node->event.id;
}

// A node with no previous node is its bucket's head, so the bucket pointer is moved on. The
// event's priority is the bucket Post chose. Any pointer still held to the freed event is left
// dangling.
void EventBoard::Unlink(Node* node) {
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        buckets[node->event.priority] = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    delete node;
    --count;
}

// Buckets are searched in order, and the search stops at the first match.
void EventBoard::Withdraw(int32_t id) {
    for (Node* head : buckets) {
        for (Node* node = head; node != nullptr; node = node->next) {
            if (node->event.id == id) {
                Unlink(node);
                return;
            }
        }
    }
}

// A bucket outside 0 … 9, or an empty one, gives null.
const BoardEvent* EventBoard::First(int bucket) const {
    if (bucket < 0 || bucket >= BOARD_BUCKETS || buckets[bucket] == nullptr) return nullptr;
    return &buckets[bucket]->event;
}

const BoardEvent* EventBoard::Next(const BoardEvent* event) const {
    // The event is a node's first member, so the two share an address.
    const Node* node = reinterpret_cast<const Node*>(event);
    // The event must be one this board handed out and still holds. Null marks the end of the
    // bucket.
    return node->next == nullptr ? nullptr : &node->next->event;
}

void EventBoard::Update() { Update(last_frame_clock); }

// Expiry runs before dispatch. An expired event is therefore never offered, and a following event
// is offered where its poster stands now.
void EventBoard::Update(int32_t now) {
    if (count == 0) return;
    Expire(now);
    Dispatch(now);
}

void EventBoard::Expire(int32_t now) {
    for (Node* head : buckets) {
        Node* node = head;
        while (node != nullptr) {
            // Saved before Unlink frees the node.
            Node* following = node->next;
            BoardEvent& event = node->event;
            // An event is dropped only once the time is strictly past its end. One ending at 1005
            // is still kept at 1005 and dropped at 1006.
            if (event.endTime < now && event.endTime > event.startTime) {
                Unlink(node);
            } else if (event.followsSource) {
                // If the poster is no longer in the World's list, the event stays at its last
                // point and keeps its times.
                const Agent* poster = FindAgent(world, event.sourceId);
                if (poster != nullptr && (poster->X() != event.x || poster->Y() != event.y)) {
                    // Moving restarts the event with its whole duration.
                    event.endTime = event.endTime - event.startTime + now;
                    event.startTime = now;
                    event.x = poster->X();
                    event.y = poster->Y();
                }
            }
            node = following;
        }
    }
}

void EventBoard::Dispatch(int32_t now) {
    if (world == nullptr) return;
    // One taker a pass: the agents after it are still rescheduled but offered nothing.
    bool taken = false;
    for (AgentNode* agents = world->Agents(); agents != nullptr; agents = agents->next) {
        Agent* agent = agents->object;
        // An agent whose listen time has not yet passed is skipped. The others are rescheduled
        // before anything is offered to them.
        if (agent->GetListenTime() >= now) continue;
        agent->ScheduleListen(now);
        for (int bucket = 0; bucket < BOARD_BUCKETS && !taken; ++bucket) {
            for (Node* node = buckets[bucket]; node != nullptr && !taken;) {
                Node* following = node->next;
                const BoardEvent& event = node->event;
                // The agent must share a bit with the kind's listener mask and must not be the
                // event's own poster.
                if ((agent->GetListenMask() & EVENT_KINDS[event.kind].listenerMask) != 0 &&
                    event.sourceId != agent->Id()) {
                    const float d =
                        Agent::Distance(static_cast<float>(event.x), static_cast<float>(event.y),
                                        static_cast<float>(agent->X()), static_cast<float>(agent->Y()));
                    // Hear is asked only within the radius, and a distance exactly equal to it
                    // still counts. Hear returning true ends the offering for the whole pass.
                    if (d <= static_cast<float>(event.radius) && agent->Hear(event)) taken = true;
                }
                node = following;
            }
        }
    }
}
