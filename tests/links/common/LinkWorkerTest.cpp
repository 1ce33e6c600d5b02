#include "links/common/LinkWorker.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/links/common/TestAnnouncement.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingSleeper.h"

using std::chrono::milliseconds;
using Strings = std::vector<std::string>;
using Outcome = SampleRead::Outcome;
// What the observer was told: each line and whether the simulator took it.
using Announced = std::vector<std::pair<std::string, bool>>;

namespace {

// A link that plays a script and writes every call it gets to a log shared with the test. Opens
// take their results from `opens` (then laterOpens), reads their outcomes from `reads` (then give
// a sample).
class ScriptedLink final : public Link {
  public:
    ScriptedLink(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    std::deque<bool> opens;
    bool laterOpens = true;
    // Why each failed open failed, in order; empty when the script runs out.
    std::deque<std::string> problems;
    std::deque<SampleRead::Outcome> reads;
    bool keepUp = true;
    bool takesText = true;
    // Run inside Open and ReadSample before they answer, e.g. to raise a stop "meanwhile".
    std::function<void()> onOpen;
    std::function<void()> onRead;

    std::vector<Announcement> shown;
    bool isOpen = false;

    std::string DisplayName() const override { return name_; }

    bool Open() override {
        if (onOpen) {
            onOpen();
        }
        isOpen = Next(opens, laterOpens);
        problem_ = isOpen ? "" : Next(problems, std::string());
        log_.push_back(isOpen ? "open" : "open failed");
        return isOpen;
    }
    std::string OpenProblem() const override { return problem_; }

    bool KeepUp() override {
        log_.push_back("keep up");
        return keepUp;
    }

    SampleRead ReadSample() override {
        if (onRead) {
            onRead();
        }
        log_.push_back("read");
        return {Next(reads, SampleRead::Outcome::Sample), {}};
    }

    bool ShowText(const Announcement& announcement) override {
        log_.push_back("show " + announcement.text);
        shown.push_back(announcement);
        return takesText;
    }

    // Logged only when it ends a connection, so that a test sees where the link was closed.
    void Close() override {
        if (isOpen) {
            log_.push_back("close");
        }
        isOpen = false;
    }

  private:
    template <typename T>
    static T Next(std::deque<T>& script, T otherwise) {
        if (script.empty()) {
            return otherwise;
        }
        T next = std::move(script.front());
        script.pop_front();
        return next;
    }

    std::string name_;
    std::vector<std::string>& log_;
    std::string problem_;
};

constexpr LinkMode kMode = LinkMode::FlightGear;
constexpr LinkMode kOtherMode = LinkMode::XPlane;

const std::string kWaiting = "status Waiting for connection with Sim...";
const std::string kConnected = "status Connected with Sim!";
const std::string kLost = "status Lost connection with Sim!";

// One worker of mode kMode over a scripted link. The core announces "line N" for the Nth sample
// it is given, unless told to stay silent; the status texts and the link's calls share one log.
// onPause runs on every pause of the worker with its number, counted from 1 over the whole test.
class LinkWorkerTest : public ::testing::Test {
  protected:
    LinkWorkerTest() {
        settings.linkMode = static_cast<std::int32_t>(kMode);
        status.SetNotifier([this](const LinkStatus& published) {
            states.push_back(published.state);
            log.push_back("status " + published.text);
        });
        sleeper.SetHook([this](milliseconds) {
            if (onPause) {
                onPause(sleeper.Pauses().size());
            }
        });
    }

    int Run(Link& worked, LinkMode mode = kMode) {
        return RunLinkWorker(worked, mode, environment);
    }
    int Run() { return Run(link); }

    // Before each case of a table: no log, no lines, no pauses, no flags.
    void StartCase() {
        log.clear();
        announced.clear();
        samples = 0;
        sleeper.Clear();
        flags.stopRequested = false;
        flags.tickPending = false;
    }

    std::optional<Announcement> Announce() {
        ++samples;
        if (silentCore) {
            return std::nullopt;
        }
        return AnnouncementOf("line " + std::to_string(samples), 10);
    }

    Strings log;
    ScriptedLink link{"Sim", log};
    LinkFlags flags;
    StatusChannel status;
    RecordingSleeper sleeper;
    AnnouncerSettings settings;
    bool silentCore = false;
    int samples = 0;
    std::vector<LinkState> states;
    Announced announced;
    std::function<void(std::size_t pause)> onPause;
    LinkEnvironment environment{flags,
                                status,
                                sleeper,
                                settings,
                                [this](const FlightSample&) { return Announce(); },
                                [this](const Announcement& announcement, bool shown) {
                                    announced.emplace_back(announcement.text, shown);
                                }};
};

}  // namespace

TEST_F(LinkWorkerTest, SaysItWaitsOnceAndTriesAgainEveryThreeSecondsUntilTheLinkOpens) {
    link.opens = {false, false};
    onPause = [this](std::size_t pause) { flags.stopRequested = pause == 61; };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(log, (Strings{kWaiting, "open failed", "open failed", "open", kConnected, "keep up",
                            "close"}));
    EXPECT_EQ(states, (std::vector<LinkState>{LinkState::Waiting, LinkState::Connected}));
    // Two waits of thirty steps, then the first connected pass.
    EXPECT_EQ(sleeper.Count(milliseconds(100)), 61u);
    EXPECT_EQ(sleeper.Total(), milliseconds(6100));
    EXPECT_FALSE(link.isOpen);
}

TEST_F(LinkWorkerTest, ShowsEachNewReasonTheLinkCannotOpenOnce) {
    link.opens = {false, false, false, false, false};
    link.problems = {"Library missing", "Library missing", "", "Library too old",
                     "Library too old"};
    onPause = [this](std::size_t pause) { flags.stopRequested = pause > 150; };
    Run();
    const std::string missing = "status Library missing";
    const std::string tooOld = "status Library too old";
    EXPECT_EQ(
        log, (Strings{kWaiting, "open failed", missing, "open failed", "open failed", "open failed",
                      tooOld, "open failed", "open", kConnected, "keep up", "close"}));
    EXPECT_EQ(states, (std::vector<LinkState>{LinkState::Waiting, LinkState::Problem,
                                              LinkState::Problem, LinkState::Connected}));
}

TEST_F(LinkWorkerTest, ReadsOneSamplePerPendingTickAndKeepsUpOnTheOtherPasses) {
    link.reads = {Outcome::Sample, Outcome::Missed, Outcome::Sample};
    // Ticks come in the pauses after passes 1, 2 and 4.
    onPause = [this](std::size_t pause) {
        flags.tickPending = flags.tickPending || pause == 1 || pause == 2 || pause == 4;
        flags.stopRequested = pause == 6;
    };
    Run();
    EXPECT_EQ(log, (Strings{kWaiting, "open", kConnected, "keep up", "read", "show line 1", "read",
                            "keep up", "read", "show line 2", "keep up", "close"}));
    EXPECT_FALSE(flags.tickPending);
    EXPECT_EQ(announced, (Announced{{"line 1", true}, {"line 2", true}}));
}

TEST_F(LinkWorkerTest, TicksRaisedWhileWaitingAreServedOnceTheLinkOpens) {
    link.opens = {false};
    onPause = [this](std::size_t pause) {
        flags.tickPending = flags.tickPending || pause <= 30;
        flags.stopRequested = pause == 32;
    };
    Run();
    EXPECT_EQ(log, (Strings{kWaiting, "open failed", "open", kConnected, "read", "show line 1",
                            "keep up", "close"}));
}

TEST_F(LinkWorkerTest,
       ALineGoesThroughTheLinkOnlyWhenLinkModeNamesItAndSimulatorTextIsOnAndThenToTheObserver) {
    struct Case {
        const char* name;
        LinkMode linkMode;
        bool takesText;
        bool silentCore;
        bool observed;
        Strings shows;
        Announced announced;
        bool simulatorText = true;
    };
    const Case cases[] = {
        {"this link, line taken", kMode, true, false, true, {"show line 1"}, {{"line 1", true}}},
        {"this link, line refused",
         kMode,
         false,
         false,
         true,
         {"show line 1"},
         {{"line 1", false}}},
        {"another link", kOtherMode, true, false, true, {}, {}},
        {"nothing to announce", kMode, true, true, true, {}, {}},
        // The simulator's text switched off: the link is never asked, the outputs still hear.
        {"this link, simulator text off", kMode, true, false, true, {}, {{"line 1", false}}, false},
        {"this link, nobody observing", kMode, true, false, false, {"show line 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings calls;
        ScriptedLink caseLink("Sim", calls);
        caseLink.takesText = c.takesText;
        settings.linkMode = static_cast<std::int32_t>(c.linkMode);
        silentCore = c.silentCore;
        StartCase();
        if (!c.observed) {
            environment.announced = {};
        }
        flags.simulatorText = c.simulatorText;
        flags.tickPending = true;
        onPause = [this](std::size_t) { flags.stopRequested = true; };
        Run(caseLink);
        Strings shows;
        for (const std::string& call : calls) {
            if (call.starts_with("show ")) {
                shows.push_back(call);
            }
        }
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(announced, c.announced);
    }
}

// The dialog applies the new linkMode before it stops the running worker, which may serve one more
// tick meanwhile: that line is shown by neither link, and the next worker shows its own.
TEST_F(LinkWorkerTest, DuringAHandOverOnlyTheLinkThatLinkModeNamesShowsALine) {
    Strings nextCalls;
    ScriptedLink next("Next", nextCalls);
    onPause = [this](std::size_t pause) {
        if (pause == 1) {
            flags.tickPending = true;
        } else if (pause == 2) {
            settings.linkMode = static_cast<std::int32_t>(kOtherMode);
            flags.tickPending = true;
        }
        flags.stopRequested = pause == 3;
    };
    Run();
    ASSERT_FALSE(link.isOpen);
    flags.stopRequested = false;
    flags.tickPending = true;
    onPause = [this](std::size_t) { flags.stopRequested = true; };
    Run(next, kOtherMode);
    ASSERT_EQ(link.shown.size(), 1u);
    EXPECT_EQ(link.shown[0].text, "line 1");
    ASSERT_EQ(next.shown.size(), 1u);
    EXPECT_EQ(next.shown[0].text, "line 3");
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(announced, (Announced{{"line 1", true}, {"line 3", true}}));
}

TEST_F(LinkWorkerTest, ALostConnectionIsSaidAndTheLinkIsFoundAgainWithoutWaitingAnew) {
    struct Case {
        const char* name;
        bool lostInRead;  // otherwise KeepUp notices it between ticks
    };
    for (const Case c : {Case{"read", true}, Case{"keep up", false}}) {
        SCOPED_TRACE(c.name);
        Strings calls;
        ScriptedLink caseLink("Sim", calls);
        caseLink.opens = {true, false};
        StartCase();
        Strings textsWhileRetrying;
        // Pass 1 keeps up, pass 2 reads a sample, pass 3 loses the link; pauses 3 to 32 are the
        // retry wait, then pass 1 of the new connection keeps up and pass 2 reads again.
        onPause = [&](std::size_t pause) {
            if (pause == 2) {
                caseLink.keepUp = c.lostInRead;
                if (c.lostInRead) {
                    caseLink.reads = {Outcome::Lost};
                    flags.tickPending = true;
                }
            } else if (pause >= 3 && pause <= 32) {
                textsWhileRetrying.push_back(status.Text());
                caseLink.keepUp = true;
            }
            flags.tickPending = flags.tickPending || pause == 1 || pause == 33;
            flags.stopRequested = pause == 34;
        };
        Run(caseLink);
        const std::string loss = c.lostInRead ? "read" : "keep up";
        EXPECT_EQ(log, (Strings{kWaiting, kConnected, kLost, kConnected}));
        EXPECT_EQ(calls,
                  (Strings{"open", "keep up", "read", "show line 1", loss, "close", "open failed",
                           "open", "keep up", "read", "show line 2", "close"}));
        EXPECT_EQ(textsWhileRetrying, Strings(30, "Lost connection with Sim!"));
        EXPECT_EQ(announced, (Announced{{"line 1", true}, {"line 2", true}}));
    }
}

TEST_F(LinkWorkerTest, AStopEndsTheWorkerWhereverItComesAndLeavesTheLinkClosed) {
    struct Case {
        const char* name;
        std::function<void(ScriptedLink&)> script;
        std::size_t stopAtPause;  // 0: the script raises it
        Strings statuses;
        std::size_t pauses;
    };
    const auto stop = [this] { flags.stopRequested = true; };
    const Case cases[] = {
        {"in the first wait",
         [](ScriptedLink& l) {
             l.opens = {false, false};
         },
         35,
         {kWaiting},
         35},
        {"inside an open that succeeds",
         [&](ScriptedLink& l) { l.onOpen = stop; },
         0,
         {kWaiting},
         0},
        {"between ticks", [](ScriptedLink&) {}, 3, {kWaiting, kConnected}, 3},
        {"inside a read it cut short",
         [&](ScriptedLink& l) {
             l.onRead = stop;
             l.reads = {Outcome::Lost};
             flags.tickPending = true;
         },
         0,
         {kWaiting, kConnected},
         0},
        {"in the wait after a loss",
         [](ScriptedLink& l) { l.keepUp = false; },
         5,
         {kWaiting, kConnected, kLost},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings calls;
        ScriptedLink caseLink("Sim", calls);
        caseLink.opens = {true, false};
        StartCase();
        c.script(caseLink);
        onPause = [&](std::size_t pause) {
            flags.stopRequested = flags.stopRequested || pause == c.stopAtPause;
        };
        EXPECT_EQ(Run(caseLink), 0);
        EXPECT_EQ(log, c.statuses);
        EXPECT_EQ(sleeper.Pauses().size(), c.pauses);
        EXPECT_FALSE(caseLink.isOpen);
        EXPECT_TRUE(caseLink.shown.empty());
    }
}

TEST(LinkWorkerThreads, AStopFromAnotherThreadEndsAWaitingOrConnectedWorker) {
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "connected" : "waiting");
        Strings calls;
        ScriptedLink link("Sim", calls);
        link.laterOpens = opens;
        LinkFlags flags;
        StatusChannel status;
        RecordingSleeper sleeper;
        // Each pause yields for a moment so that the worker does not spin.
        sleeper.SetHook([](milliseconds) { std::this_thread::sleep_for(milliseconds(1)); });
        AnnouncerSettings settings;
        LinkEnvironment environment{flags, status, sleeper, settings,
                                    [](const FlightSample&) { return std::nullopt; }};
        std::thread worker([&] { RunLinkWorker(link, kMode, environment); });
        const std::string expected =
            opens ? "Connected with Sim!" : "Waiting for connection with Sim...";
        EXPECT_TRUE(
            Eventually([&] { return status.Text() == expected && sleeper.Pauses().size() > 3; }));
        flags.stopRequested = true;
        worker.join();
        EXPECT_FALSE(link.isOpen);
        EXPECT_EQ(status.Text(), expected);
    }
}
