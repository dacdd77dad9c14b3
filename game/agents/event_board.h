// The level's notice board: agents post events (something of a kind happened at a point),
// which last a while, may follow their poster, and are offered every frame to the agents
// that listen for their kind within its radius, highest priority first.
#pragma once

#include <cstdint>

class World;

constexpr int32_t BOARD_BUCKETS = 10;     // priority lists; bucket 0 is offered first
constexpr int32_t BOARD_EVENT_KINDS = 3;  // kinds 0, 1 and 2

struct BoardEvent {
    int32_t kind;        // 0, 1 or 2
    int32_t id;          // unique within its board, from 1 upwards
    int32_t sourceId;    // id of the agent that posted it
    int32_t x, y;        // where it happened, whole pixels
    int32_t priority;    // its bucket
    int32_t radius;      // pixels; agents further away are not offered it
    int32_t startTime;   // frame time (ms) when posted, or when last moved with its poster
    int32_t endTime;     // startTime + the kind's duration; before startTime: never expires
    bool followsSource;  // moves with its poster
};

class EventBoard {
public:
    explicit EventBoard(World* world) : world(world) {}
    ~EventBoard();  // frees every event left on the board
    EventBoard(const EventBoard&) = delete;
    EventBoard& operator=(const EventBoard&) = delete;

    // Puts a new event of the kind at the head of its bucket, starting at the current frame
    // time (or `now`); returns its id, or 0 (nothing posted) for a kind outside 0 … 2.
    int32_t Post(int kind, int sourceId, int x, int y);
    int32_t Post(int kind, int sourceId, int x, int y, int32_t now);
    // Removes the event with that id; an id not on the board changes nothing.
    void Withdraw(int32_t id);
    // The per-frame pass at the current frame time (or `now`): drops expired events, moves
    // following ones with their posters, and offers the events to the listening agents of
    // the World's list; at most one agent takes an event in a pass.
    void Update();
    void Update(int32_t now);

    int32_t Count() const { return count; }
    int32_t LastId() const { return lastId; }
    // The first event of a bucket (0 … 9), or null; Next walks on through the bucket.
    const BoardEvent* First(int bucket) const;
    const BoardEvent* Next(const BoardEvent* event) const;

private:
    struct Node {
        BoardEvent event;
        Node* next;
        Node* previous;
    };

    void Unlink(Node* node);  // out of its bucket, freed; count − 1
    void Expire(int32_t now);
    void Dispatch(int32_t now);

    World* world;                       // the level's; not owned
    Node* buckets[BOARD_BUCKETS] = {};  // owned doubly linked lists, newest first
    int32_t count = 0;                  // events on the board
    int32_t lastId = 0;                 // the last id given out
};
