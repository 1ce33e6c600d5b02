#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/cli/CliSessionFixture.h"

namespace {

using CliSessionTest = CliSessionFixture;

TEST_F(CliSessionTest, TimerExpiriesRaiseTickPendingOnTheDialogThread) {
    ASSERT_FALSE(Start({"--period", "0"}));
    RunInBackground();
    EXPECT_TRUE(Eventually([this] { return bool(flags.tickPending); }));
}

TEST_F(CliSessionTest, PrintsEachChangeOfTheStatusLineOnce) {
    ASSERT_FALSE(Start({}));
    RunInBackground();
    status.Publish("Waiting for connection with FS...");
    status.Publish("Waiting for connection with FS...");
    status.Publish("Connected with FS!");
    EXPECT_TRUE(Eventually([this] {
        return err.Text() == "Waiting for connection with FS...\nConnected with FS!\n";
    })) << err.Text();
    EXPECT_EQ(out.Text(), "");
}

TEST_F(CliSessionTest, EndingStopsTheTimerAndWaitsForTheWorker) {
    ASSERT_FALSE(Start({"--period", "0"}));
    RunInBackground();
    ASSERT_TRUE(Eventually([this] { return WorkersStarted().size() == 1; }));
    EndAndJoin();
    EXPECT_TRUE(flags.stopRequested);
    EXPECT_FALSE(session->Controller().HasWorker());
    EXPECT_EQ(session->Controller().m_timerId, -1);
    // The hand-over pause of closing the dialog, recorded rather than waited.
    EXPECT_EQ(sleeper.Count(std::chrono::milliseconds(150)), 1u);
}

// The worker of a simulator that quit: says so on the status line and ends by itself.
std::function<void()> QuittingWorker(StatusChannel& status) {
    return [&status] { status.Publish("Lost connection with FSX!"); };
}

TEST_F(CliSessionTest, EndsOnceTheSimulatorQuitWhenAskedTo) {
    Make(QuittingWorker(status));
    ASSERT_FALSE(Start({"--link", "simconnect", "--exit-on-quit"}));
    RunInBackground();
    EXPECT_TRUE(Eventually([this] { return RunReturned(); }));
    EXPECT_EQ(err.Text(), "Lost connection with FSX!\n");
}

TEST_F(CliSessionTest, OtherwiseKeepsRunningAfterTheSimulatorQuit) {
    Make(QuittingWorker(status));
    ASSERT_FALSE(Start({"--link", "simconnect"}));
    RunInBackground();
    ASSERT_TRUE(Eventually([this] { return err.Text() == "Lost connection with FSX!\n"; }));
    // Posted after the worker's end, so handled after it.
    status.Publish("marker");
    ASSERT_TRUE(Eventually([this] { return err.Text().find("marker") != std::string::npos; }));
    EXPECT_FALSE(RunReturned());
}

TEST_F(CliSessionTest, AsksForADataFileOnTheDialogThread) {
    ASSERT_FALSE(Start({}));
    RunInBackground();
    std::optional<std::string> answer = "unset";
    std::thread worker([this, &answer] { answer = session->Prompt().AskForDataFile("x.csv"); });
    worker.join();
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(askedFiles, std::vector<std::string>{"x.csv"});
}

}  // namespace
