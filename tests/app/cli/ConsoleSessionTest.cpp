/*
 * Tests the console session and its output thread through the fixture. Parameterised cases check
 * two things: accepted options land in the shared settings block and start exactly the chosen
 * link's worker, and refused values report the dialog's message for the first bad field while
 * starting no worker and no timer. Further cases run the session on a background thread and watch
 * the status lines on err, the tick flag, ending, link loss and data-file prompts. The
 * ConsoleOutput cases drive the writer thread through slow, gone and failing readers.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <string>
#include <thread>

#include "app/process/LinkTable.h"
#include "tests/app/cli/ConsoleSessionFixture.h"

namespace lumeridan {

namespace {

using namespace std::chrono_literals;

struct SettingsCase {
    std::vector<std::string> arguments;
    DialogSettings expected;
};

// Starts from a default DialogSettings and applies one change, so each case lists only how it
// differs from the defaults.
DialogSettings With(void (*change)(DialogSettings&)) {
    DialogSettings settings;
    change(settings);
    return settings;
}

class ConsoleSettingsTest : public ConsoleSessionFixture,
                            public ::testing::WithParamInterface<SettingsCase> {};

// Accepted options reach the settings block exactly as one accepted "&Set!" with those controls.
TEST_P(ConsoleSettingsTest, FillsTheBlockAndStartsTheChosenWorker) {
    const DialogSettings& expected = GetParam().expected;
    // Links exist only per row of this build's LinkTable, so a case naming an absent link is
    // skipped rather than failed.
    if (FindLinkRow(expected.linkMode) == nullptr) {
        GTEST_SKIP() << "this build lacks the link";
    }
    // Start returns no refusal when the options are accepted, hence ASSERT_FALSE.
    ASSERT_FALSE(Start(GetParam().arguments));
    EXPECT_EQ(settings.linkMode, static_cast<std::int32_t>(expected.linkMode));
    EXPECT_EQ(settings.scanRangeNm, expected.scanRangeNm);
    EXPECT_EQ(settings.frontOnly, expected.frontOnly);
    EXPECT_EQ(settings.suppressBelowFt, expected.suppressBelowFt);
    EXPECT_EQ(settings.periodSec, expected.periodSec);
    EXPECT_EQ(settings.displaySec, expected.displaySec);
    EXPECT_EQ(settings.kindMask, expected.kindMask);
    // Workers start off the test thread, so the test waits before comparing the list.
    ASSERT_TRUE(Eventually([this] { return !WorkersStarted().empty(); }));
    EXPECT_EQ(WorkersStarted(), std::vector<LinkMode>{expected.linkMode});
    // A started timer has id 1 here, against -1 when none runs, as the refusal and ending tests
    // check.
    EXPECT_EQ(session->Session().m_timerId, 1);
}

// The cases cover the defaults, each link, and both ends of every bound (0 to 500, 60000 and
// 36000). They also cover lenient reading: "12abc" yields 12 and " +7" yields 7, although
// ReadWholeNumber refuses both forms, and "--range=-0" reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Options, ConsoleSettingsTest,
    ::testing::Values(
        SettingsCase{{}, DialogSettings{}},
        SettingsCase{{"--link", "simconnect"},
                     With([](DialogSettings& s) { s.linkMode = LinkMode::SimConnect; })},
        SettingsCase{{"--link", "flightgear"},
                     With([](DialogSettings& s) { s.linkMode = LinkMode::FlightGear; })},
        SettingsCase{{"--link=fsuipc", "--front-and-back"},
                     With([](DialogSettings& s) { s.frontOnly = 0; })},
        SettingsCase{{"--kinds", "highest-mountain,nearest-other"},
                     With([](DialogSettings& s) { s.kindMask = 36; })},
        SettingsCase{{"--range", "0", "--suppress-below", "0", "--period", "0", "--display", "0"},
                     With([](DialogSettings& s) {
                         s.scanRangeNm = 0;
                         s.suppressBelowFt = 0;
                         s.periodSec = 0;
                         s.displaySec = 0;
                     })},
        SettingsCase{{"--range", "500", "--suppress-below", "60000", "--period", "36000",
                      "--display", "36000"},
                     With([](DialogSettings& s) {
                         s.scanRangeNm = 500;
                         s.suppressBelowFt = 60000;
                         s.periodSec = 36000;
                         s.displaySec = 36000;
                     })},
        SettingsCase{{"--range", "12abc", "--display", " +7"}, With([](DialogSettings& s) {
                         s.scanRangeNm = 12;
                         s.displaySec = 7;
                     })},
        SettingsCase{{"--range=-0"}, With([](DialogSettings& s) { s.scanRangeNm = 0; })}));

struct RefusalCase {
    std::vector<std::string> arguments;
    SettingField field;
    const char* message;
};

class ConsoleRefusalTest : public ConsoleSessionFixture,
                           public ::testing::WithParamInterface<RefusalCase> {};

// A refused value says what the dialog says about its box, and starts nothing.
TEST_P(ConsoleRefusalTest, RefusesWithTheDialogsMessageAndStartsNothing) {
    const RefusalCase& test = GetParam();
    const std::optional<FieldRefusal> refusal = Start(test.arguments);
    // Here a refusal is the expected result.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, test.field);
    EXPECT_EQ(refusal->message, test.message);
    // The check takes a kindMask of 0 to mean the block was left untouched.
    EXPECT_EQ(settings.kindMask, 0u) << "the block was written";
    // No worker and timer id -1: the refusal comes before anything is started.
    EXPECT_FALSE(session->Session().HasWorker());
    EXPECT_EQ(session->Session().m_timerId, -1);
}

constexpr const char* kNotANumber = "Enter an integer.";
constexpr const char* kSeconds = "Enter an integer between 0 and 36000.";

// 99999999999 gets the range message rather than the integer one. In the last case the period is
// named although display comes first on the command line, so the order that decides is the
// dialog's, not the arguments'.
INSTANTIATE_TEST_SUITE_P(
    Values, ConsoleRefusalTest,
    ::testing::Values(
        RefusalCase{{"--range", "99999999999"},
                    SettingField::ScanRange,
                    "Enter an integer between 0 and 500."},
        RefusalCase{{"--suppress-below", "60001"},
                    SettingField::SuppressBelow,
                    "Enter an integer between 0 and 60000."},
        RefusalCase{{"--display", "x"}, SettingField::DisplayTime, kNotANumber},
        // Only the first refusal, in the dialog's order, is reported.
        RefusalCase{{"--display", "x", "--period", "36001"}, SettingField::Period, kSeconds}));

using ConsoleSessionTest = ConsoleSessionFixture;

TEST_F(ConsoleSessionTest, TimerExpiriesRaiseTickPendingOnTheDialogThread) {
    // A period of 0 lets the timer expire at once, so the tick flag should appear promptly.
    ASSERT_FALSE(Start({"--period", "0"}));
    RunInBackground();
    EXPECT_TRUE(Eventually([this] { return bool(flags.tickPending); }));
}

TEST_F(ConsoleSessionTest, PrintsEachChangeOfTheStatusLineOnce) {
    ASSERT_FALSE(Start({}));
    RunInBackground();
    // The repeated Waiting message checks de-duplication: the expected text holds it once.
    status.Publish(LinkState::Waiting, "Waiting for connection with FS...");
    status.Publish(LinkState::Waiting, "Waiting for connection with FS...");
    status.Publish(LinkState::Connected, "Connected with FS!");
    EXPECT_TRUE(Eventually([this] {
        return err.Text() == "Waiting for connection with FS...\nConnected with FS!\n";
    })) << err.Text();
    // Status lines go to err only, and the shown channel stays empty.
    EXPECT_EQ(shown.Text(), "");
}

TEST_F(ConsoleSessionTest, EndingStopsTheTimerAndWaitsForTheWorker) {
    ASSERT_FALSE(Start({"--period", "0"}));
    RunInBackground();
    // Waits for the worker to be running, so EndAndJoin has something to stop.
    ASSERT_TRUE(Eventually([this] { return WorkersStarted().size() == 1; }));
    EndAndJoin();
    // Checked right after the join, so ending must wait for the worker's body to return.
    EXPECT_EQ(workersEnded, 1);
    EXPECT_FALSE(session->Session().HasWorker());
    EXPECT_EQ(session->Session().m_timerId, -1);
    // The hand-over pause of closing the dialog, recorded rather than waited.
    EXPECT_EQ(sleeper.Count(150ms), 1u);
}

// A worker whose simulator went away: it says so and goes back to waiting for it.
std::function<void(std::stop_token)> LosingWorker(StatusChannel& status) {
    // status is captured by reference, so the returned function must not outlive the fixture.
    return [&status](std::stop_token stop) {
        status.Publish(LinkState::Connected, "Connected with FSX!");
        status.Publish(LinkState::Lost, "Lost connection with FSX!");
        Eventually([&stop] { return stop.stop_requested(); });
    };
}

TEST_F(ConsoleSessionTest, EndsOnceTheLinkIsLostWhenAskedTo) {
    Make(LosingWorker(status));
    // --exit-on-quit is what lets a Lost state end Run.
    ASSERT_FALSE(Start({"--link", "simconnect", "--exit-on-quit"}));
    RunInBackground();
    // Run has to return on its own here, since no EndAndJoin comes first.
    EXPECT_TRUE(Eventually([this] { return RunReturned(); }));
    EXPECT_EQ(err.Text(), "Connected with FSX!\nLost connection with FSX!\n");
    EXPECT_EQ(workersEnded, 1);  // the worker was ended on the way out
}

TEST_F(ConsoleSessionTest, OtherwiseKeepsRunningAfterTheLinkIsLost) {
    Make(LosingWorker(status));
    ASSERT_FALSE(Start({"--link", "simconnect"}));
    RunInBackground();
    ASSERT_TRUE(Eventually([this] { return err.Text().find("Lost") != std::string::npos; }));
    // Posted after the loss, so handled after it.
    status.Publish(LinkState::Waiting, "marker");
    // Once the marker shows, the loss has been handled, so RunReturned being false means the loss
    // did not end the run.
    ASSERT_TRUE(Eventually([this] { return err.Text().find("marker") != std::string::npos; }));
    EXPECT_FALSE(RunReturned());
}

TEST_F(ConsoleSessionTest, AProblemEndsNothingEvenWithExitOnQuit) {
    // A Problem state, unlike Lost, must not end the run even with --exit-on-quit.
    Make([this](std::stop_token stop) {
        status.Publish(LinkState::Problem, "--flightgear: cannot read");
        Eventually([&stop] { return stop.stop_requested(); });
    });
    ASSERT_FALSE(Start({"--exit-on-quit"}));
    RunInBackground();
    ASSERT_TRUE(Eventually([this] { return !err.Text().empty(); }));
    status.Publish(LinkState::Waiting, "marker");
    ASSERT_TRUE(Eventually([this] { return err.Text().find("marker") != std::string::npos; }));
    EXPECT_FALSE(RunReturned());
}

TEST_F(ConsoleSessionTest, AsksForADataFileOnTheDialogThread) {
    ASSERT_FALSE(Start({}));
    RunInBackground();
    // Starts non-empty, so reading nullopt proves the call returned the fixture callback's answer.
    std::optional<std::string> answer = "unset";
    // Asked from a thread other than the dialog's; the fixture's callback records the name and
    // answers with no file.
    std::thread worker([this, &answer] { answer = session->Prompt().AskForDataFile("x.csv", {}); });
    worker.join();
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(askedFiles, std::vector<std::string>{"x.csv"});
}

// The shown lines' own thread: what a reader that is slow, gone or failing does to the program.
class ConsoleOutputTest : public ::testing::Test {
  protected:
    // Receives the output's notices, such as the write-failure message checked below.
    SharedStream notices;
};

TEST_F(ConsoleOutputTest, WritesEveryLineInOrderAndCloseWaitsForThem) {
    RecordedLines lines;
    ConsoleOutput output(lines.Writer(), notices.Stream());
    output.ShownLine("one");
    output.ShownLine("two");
    output.Close();
    // Close has already returned after "one" and "two", each written with its newline, so this
    // line is dropped.
    output.ShownLine("after the close");
    EXPECT_EQ(lines.Text(), "one\ntwo\n");
    EXPECT_EQ(notices.Text(), "");
}

TEST_F(ConsoleOutputTest, AStuckWriteHoldsUpNeitherTheLinesNorTheClose) {
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    int writes = 0;
    auto output = std::make_unique<ConsoleOutput>(
        [&](const std::string&) {
            std::unique_lock lock(mutex);
            ++writes;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            return LineWrite{};
        },
        notices.Stream());
    output->ShownLine("stuck");
    {
        std::unique_lock lock(mutex);
        // Waits until the writer thread is inside the stuck write, so the lines that follow queue
        // behind it.
        changed.wait(lock, [&] { return writes == 1; });
    }
    // Twice the queue's size, so ShownLine must not block once the queue is full.
    for (std::size_t n = 0; n < 2 * ConsoleOutput::kQueuedLines; ++n) {
        output->ShownLine("queued");  // never waits, however many
    }
    output->Close();
    // Close and destruction both return while the write is still stuck.
    output.reset();
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    // The writer finishes its write and ends without touching what is gone.
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(writes, 1);
}

TEST_F(ConsoleOutputTest, AGoneReaderIsToldOnceAndTheRestIsDropped) {
    RecordedLines lines;
    lines.SetOutcome({LineWrite::Outcome::ReaderGone, "Broken pipe"});
    ConsoleOutput output(lines.Writer(), notices.Stream());
    std::atomic<int> told{0};
    output.SetReaderGone([&told] { ++told; });
    output.ShownLine("one");
    // The callback runs on the writer thread, hence the wait.
    ASSERT_TRUE(Eventually([&told] { return told == 1; }));
    output.ShownLine("two");
    output.Close();
    // "two", written after the reader went away, does not call the callback again, and no notice
    // is printed.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(notices.Text(), "");
}

TEST_F(ConsoleOutputTest, AFailingWriteIsToldOnceAndTheProgramGoesOn) {
    RecordedLines lines;
    lines.SetOutcome({LineWrite::Outcome::Failed, "No space left on device"});
    ConsoleOutput output(lines.Writer(), notices.Stream());
    std::atomic<int> told{0};
    output.SetReaderGone([&told] { ++told; });
    output.ShownLine("one");
    output.ShownLine("two");
    // Both failed writes must be attempted before the outcome changes, or "two" could be written
    // under the new outcome.
    ASSERT_TRUE(Eventually([&] { return lines.Attempts() == 2; }));
    // The expected "three" in the text relies on a default LineWrite reporting Written.
    lines.SetOutcome({});
    output.ShownLine("three");
    output.Close();
    // Two failures give one notice, and the reader-gone callback is never called.
    EXPECT_EQ(notices.Text(),
              "lumeridan-cli: cannot write standard output: No space left on device; going on, "
              "but lines are being lost\n");
    EXPECT_EQ(lines.Text(), "three\n");
    EXPECT_EQ(told, 0);
}

}  // namespace

}  // namespace lumeridan
