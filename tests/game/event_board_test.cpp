// The event board: posting into priority buckets, withdrawing from anywhere in a bucket,
// expiry after the kind's duration, events that follow their poster, and the dispatch that
// reschedules listeners and lets one agent a pass take an event.
#include "game/agents/event_board.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/agent_fixtures.h"

namespace {

using agent_test::AgentTest;
using agent_test::StandIn;

// The ids of a bucket's events from its head.
std::vector<int32_t> Bucket(const EventBoard& board, int bucket) {
    std::vector<int32_t> ids;
    for (const BoardEvent* e = board.First(bucket); e != nullptr; e = board.Next(e)) ids.push_back(e->id);
    return ids;
}

class EventBoardTest : public AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        board = std::make_unique<EventBoard>(world.get());
        // The global eventBoard is pointed at the board this fixture owns, so agents in the world
        // reach the same board the test checks.
        eventBoard = board.get();
    }
    // A stand-in listening for every kind, every frame.
    StandIn* Listener(float x, float y, int32_t mask = 3) {
        StandIn* agent = AddStandIn(x, y);
        agent->listenMask = mask;
        return agent;
    }
    std::unique_ptr<EventBoard> board;
};

TEST_F(EventBoardTest, PostFillsTheKindsBucketAtItsHead) {
    // Ids count up from 1 across all kinds. Kind 2 goes to bucket 0, kind 1 to bucket 1 and kind 0
    // to bucket 2, and each post enters at its bucket's head, so bucket 2 reads 3 then 1.
    EXPECT_EQ(board->Post(0, 7, 10, 20, 1000), 1);
    EXPECT_EQ(board->Post(2, 7, 10, 20, 1000), 2);
    EXPECT_EQ(board->Post(0, 8, 30, 40, 1000), 3);
    EXPECT_EQ(board->Post(1, 8, 30, 40, 1000), 4);
    EXPECT_EQ(board->Count(), 4);
    EXPECT_EQ(Bucket(*board, 0), (std::vector<int32_t>{2}));
    EXPECT_EQ(Bucket(*board, 1), (std::vector<int32_t>{4}));
    EXPECT_EQ(Bucket(*board, 2), (std::vector<int32_t>{3, 1}));
    const BoardEvent* e = board->First(0);
    EXPECT_EQ(e->kind, 2);
    EXPECT_EQ(e->sourceId, 7);
    // Kind 2 reaches 600 pixels and lasts 5 ms, so posted at 1000 it ends at 1005.
    EXPECT_EQ(e->radius, 600);
    EXPECT_EQ(e->startTime, 1000);
    EXPECT_EQ(e->endTime, 1005);
    EXPECT_FALSE(e->followsSource);
    EXPECT_EQ(board->First(2)->endTime, 999) << "kind 0 lasts -1 ms: it never expires";
    EXPECT_EQ(board->First(1)->radius, 200);
    // No such kind: nothing is posted and no id is used up.
    EXPECT_EQ(board->Post(3, 7, 0, 0, 1000), 0);
    EXPECT_EQ(board->Post(-1, 7, 0, 0, 1000), 0);
    EXPECT_EQ(board->Count(), 4);
    // The next valid post gets 5, straight after 4, because the failed posts used no id.
    EXPECT_EQ(board->Post(0, 7, 0, 0, 1000), 5);
}

TEST_F(EventBoardTest, WithdrawUnlinksFromAnywhereAndIgnoresUnknownIds) {
    // Four kind-0 posts, newest at the head: the withdrawals below hit the middle, the head and
    // the tail in turn.
    for (int i = 0; i < 4; ++i) board->Post(0, 1, 0, 0, 0);  // bucket 2: 4, 3, 2, 1
    board->Withdraw(3);
    EXPECT_EQ(Bucket(*board, 2), (std::vector<int32_t>{4, 2, 1}));
    board->Withdraw(4);
    EXPECT_EQ(Bucket(*board, 2), (std::vector<int32_t>{2, 1}));
    board->Withdraw(1);
    EXPECT_EQ(Bucket(*board, 2), (std::vector<int32_t>{2}));
    board->Withdraw(99);
    board->Withdraw(0);
    board->Withdraw(3);  // already gone
    EXPECT_EQ(board->Count(), 1);
    // Withdrawn ids are not handed out again: the new event gets 5.
    board->Post(0, 1, 0, 0, 0);
    EXPECT_EQ(Bucket(*board, 2), (std::vector<int32_t>{5, 2}));
}

TEST_F(EventBoardTest, AnEmptyBoardReschedulesNobody) {
    StandIn* agent = Listener(100, 100);
    agent->listenInterval = 50;
    // With no event the pass leaves listen times alone (still 0); with one, the listener is moved
    // to 1000 + 50 = 1050.
    board->Update(1000);
    EXPECT_EQ(agent->GetListenTime(), 0);
    board->Post(2, 99, 0, 0, 1000);
    board->Update(1000);
    EXPECT_EQ(agent->GetListenTime(), 1050);
}

TEST_F(EventBoardTest, AShortEventExpiresInTheFirstPassAfterItsEnd) {
    board->Post(2, 99, 0, 0, 1000);
    // An event ending at 1005 is still there at 1005 and gone at 1006: it expires only once the
    // time is past its end.
    board->Update(1005);
    EXPECT_EQ(board->Count(), 1);
    board->Update(1006);
    EXPECT_EQ(board->Count(), 0);
    // LastId still gives the expired event's id, and withdrawing it is harmless.
    const int32_t afterwards = board->LastId();
    board->Withdraw(afterwards);  // expired: nothing to do
    EXPECT_EQ(board->Count(), 0);
}

TEST_F(EventBoardTest, FollowingEventsMoveWithThePosterAndRestart) {
    StandIn* poster = AddStandIn(100.7f, 200.2f);
    const int32_t lasting = board->Post(0, poster->Id(), 100, 200, 1000);
    const int32_t brief = board->Post(1, poster->Id(), 100, 200, 1000);
    const int32_t fixed = board->Post(2, poster->Id(), 100, 200, 1000);
    poster->PlaceAt(150, 210);
    // The poster moved, so the kind-1 event jumps to 150, 210 and restarts: start 1004, end 1004 +
    // 5 = 1009.
    board->Update(1004);
    const BoardEvent* kind1 = board->First(1);
    ASSERT_NE(kind1, nullptr);
    EXPECT_EQ(kind1->id, brief);
    EXPECT_EQ(kind1->x, 150);
    EXPECT_EQ(kind1->y, 210);
    EXPECT_EQ(kind1->startTime, 1004);
    EXPECT_EQ(kind1->endTime, 1009);
    EXPECT_EQ(board->First(0)->x, 100) << "kind 2 stays where it happened";
    EXPECT_EQ(board->First(0)->id, fixed);

    // Standing still, the kind-1 event runs out; the kind-0 one stays until withdrawn.
    board->Update(1010);
    // The poster has not moved since 1004, so the kind-1 event (end 1009) is gone, and so is the
    // kind-2 one (end 1005).
    EXPECT_EQ(board->First(1), nullptr);
    EXPECT_EQ(board->First(0), nullptr);
    poster->PlaceAt(300, 300);
    // Long after, the kind-0 event still exists and has followed the poster to 300; only Withdraw
    // removes it.
    board->Update(50000);
    ASSERT_NE(board->First(2), nullptr);
    EXPECT_EQ(board->First(2)->id, lasting);
    EXPECT_EQ(board->First(2)->x, 300);
    board->Withdraw(lasting);
    EXPECT_EQ(board->Count(), 0);
}

TEST_F(EventBoardTest, OneTakerAPassEveryListenerRescheduled) {
    StandIn* later = Listener(110, 100);
    StandIn* first = Listener(100, 100);  // first in the World's list
    StandIn* deaf = Listener(90, 100, 0);
    for (StandIn* agent : {later, first, deaf}) agent->listenInterval = 10;
    // The poster id 999 belongs to no listener, so any listener in range may take it.
    const int32_t id = board->Post(2, 999, 100, 100, 1000);
    board->Update(1001);
    EXPECT_EQ(deaf->heard, std::vector<int32_t>{});
    EXPECT_EQ(first->heard, std::vector<int32_t>{id});
    EXPECT_EQ(later->heard, std::vector<int32_t>{});
    // Every listener, the deaf one too, is rescheduled to 1001 + 10 = 1011, though only one heard
    // the event.
    for (StandIn* agent : {later, first, deaf}) EXPECT_EQ(agent->GetListenTime(), 1011);
    EXPECT_EQ(board->Count(), 1) << "offering does not remove";
    // Listening again only once the listen time has passed.
    board->Update(1005);
    // 1005 is before 1011, so nobody is offered the event again.
    EXPECT_EQ(first->heard.size(), 1u);
}

TEST_F(EventBoardTest, AnAgentThatDeclinesLetsTheNextOneHear) {
    StandIn* later = Listener(110, 100);
    StandIn* first = Listener(100, 100);
    // Answering false passes the same event on to the next listener in the list.
    first->hearAnswer = false;
    const int32_t id = board->Post(2, 999, 100, 100, 1000);
    board->Update(1001);
    EXPECT_EQ(first->heard, std::vector<int32_t>{id});
    EXPECT_EQ(later->heard, std::vector<int32_t>{id});
}

TEST_F(EventBoardTest, OfferedByPriorityWithinRadiusMaskAndNeverToThePoster) {
    StandIn* agent = Listener(100, 100, 1);  // kind 0 only
    agent->hearAnswer = false;
    board->Post(0, 999, 100, 600, 0);          // 500 away: in range
    board->Post(0, 999, 100, 601, 0);          // 501 away
    board->Post(0, agent->Id(), 100, 100, 0);  // its own
    board->Post(2, 999, 100, 100, 0);          // kind 2: not in the mask
    // Of ids 1 to 4 only 1 reaches it: 2 is 501 away, past kind 0's reach of 500; 3 is its own; 4
    // is kind 2, outside mask 1.
    board->Update(1);
    EXPECT_EQ(agent->heard, std::vector<int32_t>{1});

    // Mask 2 reaches kinds 1 and 2 but not kind 0, so ids 1 to 3 are skipped; id 4 (end 5) is
    // still live at time 3.
    StandIn* all = Listener(100, 100, 2);
    all->hearAnswer = false;
    board->Post(1, 999, 100, 100, 2);
    board->Update(3);
    EXPECT_EQ(all->heard, (std::vector<int32_t>{4, 5})) << "bucket 0 (kind 2) before bucket 1 (kind 1)";
}

}  // namespace
