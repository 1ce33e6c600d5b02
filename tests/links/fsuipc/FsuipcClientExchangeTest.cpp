/*
 * Exercises CFSUIPC's queue-and-exchange cycle against FakeIpcPlatform: QueueRead and QueueWrite
 * add records to the request block, and Exchange sends it and copies replies into the destinations
 * registered with the reads. The OpenClient fixture opens a client, then wipes the fake's record
 * of the handshake so each test sees only its own sends. The tests pin the record sizes, where a
 * four-byte read takes 20 bytes, a write 12 plus its data and the terminator 4, as well as the
 * room limits, the retries with 100 ms pauses, stop handling, and that rewritten reply headers
 * cannot make the client write outside its destinations.
 */
#include <gtest/gtest.h>

#include <stop_token>
#include <vector>

#include "links/fsuipc/FsuipcClient.h"
#include "tests/links/fsuipc/FakeIpcPlatform.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using namespace request_block;
using std::chrono::milliseconds;

namespace {

// An open client on a module whose offsets 0x100.. hold 0x11111111, 0x22222222, ...
struct OpenClient : testing::Test {
    FakeIpcPlatform platform;
    RecordingSleeper sleeper;
    CFSUIPC client{platform, sleeper};

    // Offsets 0x100 to 0x10C get 0x11111111 times 1 to 4, so 0x104 holds 0x22222222.
    void SetUp() override {
        for (std::uint32_t i = 0; i < 4; ++i) {
            platform.offsets.Store32(0x100 + 4 * i, 0x11111111u * (i + 1));
        }
        ASSERT_TRUE(client.Open());
        // Clearing after Open drops the handshake's blocks, attempts and pauses, so each test's
        // counts start at zero.
        platform.sentBlocks.clear();
        platform.sendAttempts = 0;
        sleeper.Clear();
    }
};

}  // namespace

// Without Open, every queue and exchange call fails with NotOpen and no send is attempted.
TEST(FsuipcClientClosed, RequestsAndExchangesNeedAnOpenClient) {
    FakeIpcPlatform platform;
    RecordingSleeper sleeper;
    CFSUIPC client(platform, sleeper);
    std::uint32_t value = 0;
    EXPECT_FALSE(client.QueueRead(0x100, &value));
    EXPECT_EQ(client.resultCode(), IpcResult::NotOpen);
    client.SetStop({});
    EXPECT_FALSE(client.QueueWrite(0x100, 0, nullptr));
    EXPECT_EQ(client.resultCode(), IpcResult::NotOpen);
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::NotOpen);
    EXPECT_EQ(platform.sendAttempts, 0);
}

TEST_F(OpenClient, ReadsReplyIntoTheirDestinationsAndWritesReachTheModule) {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    const std::uint8_t data[3] = {1, 2, 3};
    ASSERT_TRUE(client.QueueRead(0x100, &first));
    ASSERT_TRUE(client.QueueWrite(0x200, sizeof data, data));
    ASSERT_TRUE(client.QueueRead(0x104, &second));
    ASSERT_TRUE(client.Exchange());
    EXPECT_EQ(first, 0x11111111u);
    EXPECT_EQ(second, 0x22222222u);
    // Only the low three bytes are compared, since the write covered just 3 bytes; 1, 2, 3 read
    // back little-endian as 0x030201.
    EXPECT_EQ(platform.offsets.Load32(0x200) & 0xFFFFFF, 0x030201u);
    // Read 4 gives 20 bytes, write 3 gives 12 + 3 = 15, the second read another 20, plus the
    // 4-byte terminator: 59.
    EXPECT_EQ(platform.sentBlocks.at(0).size(), 20u + 15u + 20u + 4u);
}

TEST_F(OpenClient, RoomRuleForReads) {
    std::vector<std::uint32_t> values(DestinationTable::kCapacity + 1);
    // 1625 reads fit, 1625 × 20 + 4 = 32504 bytes; the next is refused with BufferFull and its
    // destination stays 0 after the exchange.
    for (std::size_t i = 0; i < 1625; ++i) {
        ASSERT_TRUE(client.QueueRead(0x100, &values[i])) << i;
    }
    EXPECT_FALSE(client.QueueRead(0x100, &values[1625]));
    EXPECT_EQ(client.resultCode(), IpcResult::BufferFull);
    ASSERT_TRUE(client.Exchange());
    EXPECT_EQ(platform.sentBlocks.at(0).size(), 1625u * 20 + 4);
    EXPECT_EQ(values[1624], 0x11111111u);
    EXPECT_EQ(values[1625], 0u);
}

TEST_F(OpenClient, RoomRuleForWrites) {
    // 12 + 32497 + 4 = 32513 bytes is one too many; 12 + 32496 + 4 = 32512 equals kUsableBytes,
    // after which even an empty 12-byte write no longer fits.
    const std::vector<std::uint8_t> data(32497, 0xAB);
    EXPECT_FALSE(client.QueueWrite(0x100, 32497, data.data()));
    EXPECT_EQ(client.resultCode(), IpcResult::BufferFull);
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(),
              IpcResult::NothingQueued);  // the refused write left the queue empty
    EXPECT_TRUE(client.QueueWrite(0x100, 32496, data.data()));
    EXPECT_FALSE(client.QueueWrite(0x100, 0, nullptr));
    ASSERT_TRUE(client.Exchange());
    EXPECT_EQ(platform.sentBlocks.at(0).size(), 12u + 32496 + 4);
    EXPECT_EQ(platform.sentBlocks[0].size(), kUsableBytes);
}

TEST_F(OpenClient, AnEmptyWriteIsATwelveByteRecord) {
    ASSERT_TRUE(client.QueueWrite(0x300, 0, nullptr));
    ASSERT_TRUE(client.Exchange());
    // An empty write is 12 header bytes plus the 4-byte terminator: 16.
    EXPECT_EQ(platform.sentBlocks.at(0).size(), 16u);
}

TEST_F(OpenClient, NothingQueuedSendsNothingAlsoRightAfterAFailedExchange) {
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::NothingQueued);
    std::uint32_t value = 7;
    // Any answer other than 1 gives BadReply: the destination keeps 7, the queue is dropped, and
    // the next Exchange sends nothing, so only one attempt is made.
    platform.answer = 5;
    ASSERT_TRUE(client.QueueRead(0x100, &value));
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::BadReply);
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::NothingQueued);
    EXPECT_EQ(platform.sendAttempts, 1);
}

TEST_F(OpenClient, NineFailedSendsDropTheQueueAndReportTheLastError) {
    struct Case {
        std::uint32_t error;
        IpcResult expected;
    };
    for (const Case c : {Case{0, IpcResult::SendUnanswered}, Case{1400, IpcResult::SendFailed}}) {
        // Set relative to the running count so the second case fails nine further attempts; error
        // 0 maps to SendUnanswered, a nonzero error to SendFailed.
        platform.failingSends = platform.sendAttempts + 9;
        platform.sendError = c.error;
        sleeper.Clear();
        std::uint32_t value = 7;
        ASSERT_TRUE(client.QueueRead(0x100, &value));
        EXPECT_FALSE(client.Exchange());
        EXPECT_EQ(client.resultCode(), c.expected);
        EXPECT_EQ(value, 7u);
        // A 100 ms pause follows each failed attempt, the ninth included.
        EXPECT_EQ(sleeper.Count(milliseconds(100)), 9u);
        // Failed sends leave the client open; only the queue is dropped.
        EXPECT_TRUE(client.IsOpen());
        EXPECT_FALSE(client.Exchange());
        EXPECT_EQ(client.resultCode(), IpcResult::NothingQueued);
    }
    EXPECT_EQ(platform.sendAttempts, 18);
}

TEST_F(OpenClient, ASendThatSucceedsOnARetryServesTheBlock) {
    platform.failingSends = 3;
    std::uint32_t value = 0;
    ASSERT_TRUE(client.QueueRead(0x100, &value));
    EXPECT_TRUE(client.Exchange());
    EXPECT_EQ(value, 0x11111111u);
    EXPECT_EQ(platform.sendAttempts, 4);
    // Three failures, three pauses, then the fourth attempt is served.
    EXPECT_EQ(sleeper.Count(milliseconds(100)), 3u);
}

TEST_F(OpenClient, AStopCutsTheSendAttemptsShort) {
    std::stop_source stop;
    client.SetStop(stop.get_token());
    platform.failingSends = 100;
    // Requested during the second attempt: no pause follows it and no third attempt is made, so 2
    // attempts and 1 pause.
    platform.onSend = [&] {
        if (platform.sendAttempts == 2) {
            stop.request_stop();
        }
    };
    std::uint32_t value = 7;
    ASSERT_TRUE(client.QueueRead(0x100, &value));
    EXPECT_FALSE(client.Exchange());
    EXPECT_EQ(client.resultCode(), IpcResult::SendUnanswered);
    EXPECT_EQ(platform.sendAttempts, 2);
    EXPECT_EQ(sleeper.Count(milliseconds(100)), 1u);
    EXPECT_EQ(value, 7u);
}

TEST_F(OpenClient, AReadWithoutDestinationIsServedWithoutACopy) {
    std::uint32_t after = 0;
    ASSERT_TRUE(client.QueueRead(0x100, nullptr));
    ASSERT_TRUE(client.QueueRead(0x104, &after));
    ASSERT_TRUE(client.Exchange());
    // A read without destination goes out as index 0 in its destination field, and the read after
    // it still gets its value.
    EXPECT_EQ(request_block::LoadLe32(platform.sentBlocks.at(0).data() + kDestinationField), 0u);
    EXPECT_EQ(after, 0x22222222u);
}

TEST_F(OpenClient, AnUnknownRecordTypeEndsTheWalkButTheExchangeSucceeds) {
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    ASSERT_TRUE(client.QueueRead(0x100, &before));
    ASSERT_TRUE(client.QueueRead(0x104, &after));
    // Byte 20 starts the second record's header; 3 there is a type the client does not know, so
    // the walk stops before it, after stays 0, and Exchange still succeeds.
    platform.afterServe = [](std::uint8_t* block) { StoreLe32(block + 20, 3); };
    EXPECT_TRUE(client.Exchange());
    EXPECT_EQ(before, 0x11111111u);
    EXPECT_EQ(after, 0u);
}

TEST_F(OpenClient, RewrittenHeadersCannotReachBeyondTheRegisteredDestinations) {
    std::uint32_t value = 0;
    std::uint32_t neighbour = 0x5A5A5A5A;
    ASSERT_TRUE(client.QueueRead(0x100, &value));
    ASSERT_TRUE(client.QueueRead(0x108, nullptr));
    // The first case points the second record at destination 2, which was never handed out; value
    // still receives only its own 4 bytes and neighbour is untouched.
    platform.afterServe = [](std::uint8_t* block) {
        StoreLe32(block + kSizeField, 4);              // the first read keeps its size
        StoreLe32(block + 20 + kDestinationField, 2);  // names a destination never handed out
    };
    EXPECT_TRUE(client.Exchange());
    EXPECT_EQ(value, 0x11111111u);
    EXPECT_EQ(neighbour, 0x5A5A5A5Au);

    ASSERT_TRUE(client.QueueRead(0x100, &value));
    // The second case claims 12 reply bytes for a 4-byte destination and moves the terminator to
    // 16 + 12 = 28 to match; value gets just its 4 bytes.
    platform.afterServe = [](std::uint8_t* block) {
        StoreLe32(block + kSizeField, 12);  // claims a reply longer than the destination
        StoreLe32(block + 28, 0);           // and the terminator moves with it
    };
    EXPECT_TRUE(client.Exchange());
    EXPECT_EQ(value, 0x11111111u);
    EXPECT_EQ(neighbour, 0x5A5A5A5Au);
}

}  // namespace lumeridan
