#include "links/common/LinkWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/links/common/TestAnnouncement.h"
#include "tests/links/common/TestRun.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingSleeper.h"

namespace lumeridan {

using std::chrono::milliseconds;
using Strings = std::vector<std::string>;
using Outcome = SampleRead::Outcome;
// What the observer was told: each line and whether the simulator took it.
using Lines = std::vector<std::pair<std::string, bool>>;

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
    // What IdentButton answers now; nullopt plays a link without IDENT. Each reading is counted.
    std::optional<bool> ident;
    int identReads = 0;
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

    std::optional<bool> IdentButton() override {
        ++identReads;
        return ident;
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

const std::string kWaiting = "status Waiting for connection with Sim...";
const std::string kConnected = "status Connected with Sim!";
const std::string kLost = "status Lost connection with Sim!";

// Records what a run tells: the status line, and each line with whether the simulator took it.
class RecordedEvents final : public LinkEvents {
  public:
    std::function<void(const LinkStatus&)> onStatus;
    Lines announced;
    bool observing = true;
    std::string statusText;

    void StatusChanged(const LinkStatus& status) override {
        statusText = status.text;
        if (onStatus) {
            onStatus(status);
        }
    }
    void Announced(const Announcement& announcement, bool shown) override {
        if (observing) {
            announced.emplace_back(announcement.text, shown);
        }
    }
    void Diagnostic(const std::string&) override {}
    void Notice(const std::string& text) override {
        if (onNotice) {
            onNotice(text);
        }
    }
    std::function<void(const std::string&)> onNotice;
};

// One run over a scripted link. The core announces "line N" for the Nth sample it is given,
// unless told to stay silent; the status texts and the link's calls share one log. onPause runs
// on every pause of the run with its number, counted from 1 over the whole test.
class LinkWorkerTest : public ::testing::Test {
  protected:
    LinkWorkerTest() {
        events.onStatus = [this](const LinkStatus& published) {
            states.push_back(published.state);
            log.push_back("status " + published.text);
        };
        events.onNotice = [this](const std::string& text) { log.push_back("notice " + text); };
        sleeper.SetHook([this](milliseconds) {
            if (onPause) {
                onPause(sleeper.Pauses().size());
            }
        });
    }

    void Run(Link& worked) { RunLinkWorker(worked, environment); }
    void Run() { Run(link); }
    // The run's stopRequested.
    void Stop() { stop.request_stop(); }
    void StopWhen(bool now) {
        if (now) {
            Stop();
        }
    }

    // Before each case of a table: no log, no lines, no pauses, no flags, a run not stopped.
    void StartCase() {
        log.clear();
        events.announced.clear();
        samples = 0;
        sleeper.Clear();
        stop = std::stop_source();
        environment.stop = stop.get_token();
        flags.tickPending = false;
        flags.askPending = false;
        flags.askWithIdent = false;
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
    RecordedEvents events;
    Lines& announced = events.announced;
    std::stop_source stop;
    RecordingSleeper sleeper;
    bool silentCore = false;
    int samples = 0;
    std::vector<LinkState> states;
    std::function<void(std::size_t pause)> onPause;
    // Why the core made no line, as the run's environment tells it to an ask.
    std::string silence = "Nothing new in range";
    LinkEnvironment environment{stop.get_token(),
                                flags,
                                sleeper,
                                events,
                                [this](const FlightSample&) { return Announce(); },
                                [this](const FlightSample&) { return silence; }};
};

}  // namespace

TEST_F(LinkWorkerTest, SaysItWaitsOnceAndTriesAgainEveryThreeSecondsUntilTheLinkOpens) {
    link.opens = {false, false};
    onPause = [this](std::size_t pause) { StopWhen(pause == 61); };
    Run();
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
    onPause = [this](std::size_t pause) { StopWhen(pause > 150); };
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
        StopWhen(pause == 6);
    };
    Run();
    EXPECT_EQ(log, (Strings{kWaiting, "open", kConnected, "keep up", "read", "show line 1", "read",
                            "keep up", "read", "show line 2", "keep up", "close"}));
    EXPECT_FALSE(flags.tickPending);
    EXPECT_EQ(announced, (Lines{{"line 1", true}, {"line 2", true}}));
}

TEST_F(LinkWorkerTest, TicksRaisedWhileWaitingAreServedOnceTheLinkOpens) {
    link.opens = {false};
    onPause = [this](std::size_t pause) {
        flags.tickPending = flags.tickPending || pause <= 30;
        StopWhen(pause == 32);
    };
    Run();
    EXPECT_EQ(log, (Strings{kWaiting, "open failed", "open", kConnected, "read", "show line 1",
                            "keep up", "close"}));
}

// An ask is one more reason for a tick: it is served on the next pass like one, and only what it
// cannot bring (no connection, a core with nothing to say) is told, once, as a notice. Asks and
// ticks come in the pauses given, counted from the run's first pause; the run stops at pause 4
// (pause 6 while it waits to connect).
TEST_F(LinkWorkerTest, AnAskIsServedAsATickAndOnlyItsSilenceIsTold) {
    struct Case {
        const char* name;
        std::vector<std::size_t> asks;
        std::vector<std::size_t> ticks;
        Strings served;  // what the run did after "Connected", up to its close
        bool silentCore = false;
        std::string silence = "Nothing new in range";
        bool askWhileReading = false;
        bool connects = true;
    };
    const Strings idle{"keep up", "read", "show line 1", "keep up", "keep up", "close"};
    const Case cases[] = {
        {"idle", {1}, {}, idle},
        {"twice quickly", {1, 1}, {}, idle},
        {"with a tick pending", {1}, {1}, idle},
        {"again while the line is made", {1}, {}, idle, false, "", true},
        {"again after the line",
         {1, 2},
         {},
         {"keep up", "read", "show line 1", "read", "show line 2", "keep up", "close"}},
        {"nothing enabled",
         {1},
         {},
         {"keep up", "read", "notice No announcement enabled", "keep up", "keep up", "close"},
         true,
         "No announcement enabled"},
        {"below the altitude",
         {2},
         {},
         {"keep up", "keep up", "read", "notice Below 10000 ft", "keep up", "close"},
         true,
         "Below 10000 ft"},
        {"nothing in range",
         {1},
         {},
         {"keep up", "read", "notice Nothing new in range", "keep up", "keep up", "close"},
         true},
        // A timed tick that meets silence stays silent: only the pilot asked for an answer.
        {"a tick, not an ask",
         {},
         {1},
         {"keep up", "read", "keep up", "keep up", "close"},
         true,
         "Below 10000 ft"},
        // Each ask while the link cannot open hears why once; none is kept for later.
        {"not connected",
         {2, 2, 5},
         {},
         {"notice Not connected", "notice Not connected"},
         false,
         "",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings calls;
        ScriptedLink caseLink("Sim", calls);
        caseLink.laterOpens = c.connects;
        caseLink.onRead = [this, &c] { flags.askPending = flags.askPending || c.askWhileReading; };
        silentCore = c.silentCore;
        silence = c.silence;
        StartCase();
        events.onStatus = [&calls](const LinkStatus& published) {
            calls.push_back("status " + published.text);
        };
        events.onNotice = [&calls](const std::string& text) { calls.push_back("notice " + text); };
        onPause = [this, &c](std::size_t pause) {
            for (std::size_t ask : c.asks) {
                flags.askPending = flags.askPending || ask == pause;
            }
            for (std::size_t tick : c.ticks) {
                flags.tickPending = flags.tickPending || tick == pause;
            }
            StopWhen(pause == (c.connects ? 4 : 6));
        };
        Run(caseLink);
        const Strings opening =
            c.connects ? Strings{kWaiting, "open", kConnected} : Strings{kWaiting, "open failed"};
        Strings expected = opening;
        expected.insert(expected.end(), c.served.begin(), c.served.end());
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(flags.askPending);
    }
}

// The IDENT button read on every pass asks on its change from off to on, as one more ask.
// button[k] is where it stands on the pass after pause k (button[0]: the first pass of the
// connection); the run stops at pause 6.
TEST_F(LinkWorkerTest, APressOfTheIdentButtonAsksOnce) {
    using Button = std::optional<bool>;
    constexpr Button on = true;
    constexpr Button off = false;
    struct Case {
        const char* name;
        std::vector<Button> button;
        Strings served;               // what the run did after "Connected", up to its close
        std::size_t settingFrom = 0;  // the pause after which IDENT asks; past 6: never
        std::size_t tickAt = 0;       // a timed tick raised in this pause (0: none)
        bool pressWhileReading = false;
    };
    const Strings none{"keep up", "keep up", "keep up", "keep up", "keep up", "keep up", "close"};
    const Case cases[] = {
        {"pressed and held",
         {off, on, on, on, off, off},
         {"keep up", "read", "show line 1", "keep up", "keep up", "keep up", "keep up", "close"}},
        {"pressed twice",
         {off, on, off, on, off, off},
         {"keep up", "read", "show line 1", "keep up", "read", "show line 2", "keep up", "keep up",
          "close"}},
        {"already on when the link opens",
         {on, on, on, off, on, off},
         {"keep up", "keep up", "keep up", "keep up", "read", "show line 1", "keep up", "close"}},
        {"held when the setting is turned on",
         {on, on, on, on, off, on},
         {"keep up", "keep up", "keep up", "keep up", "keep up", "read", "show line 1", "close"},
         2},
        {"setting off", {off, on, off, on, off, on}, none, 7},
        {"a link without IDENT",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         none},
        {"a reading missed between",
         {off, std::nullopt, on, on, on, on},
         {"keep up", "keep up", "read", "show line 1", "keep up", "keep up", "keep up", "close"}},
        // The line being made answers the press, as it answers any ask raised meanwhile.
        {"pressed while a line is made",
         {off, off, on, on, on, on},
         {"keep up", "read", "show line 1", "keep up", "keep up", "keep up", "keep up", "close"},
         0,
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings calls;
        ScriptedLink caseLink("Sim", calls);
        StartCase();
        events.onStatus = [&calls](const LinkStatus& published) {
            calls.push_back("status " + published.text);
        };
        flags.askWithIdent = c.settingFrom == 0;
        flags.cockpitAsked = false;
        caseLink.ident = c.button[0];
        caseLink.onRead = [&caseLink, &c] {
            if (c.pressWhileReading) {
                caseLink.ident = true;
            }
        };
        onPause = [this, &c, &caseLink](std::size_t pause) {
            if (pause < c.button.size()) {
                caseLink.ident = c.button[pause];
            }
            flags.askWithIdent = flags.askWithIdent || pause == c.settingFrom;
            flags.tickPending = flags.tickPending || pause == c.tickAt;
            StopWhen(pause == 6);
        };
        Run(caseLink);
        Strings expected{kWaiting, "open", kConnected};
        expected.insert(expected.end(), c.served.begin(), c.served.end());
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(flags.askPending);
        // So that the timer lets its next tick go: only a line the press itself brought counts.
        const bool pressBroughtALine = c.tickAt == 0 && std::find(c.served.begin(), c.served.end(),
                                                                  "show line 1") != c.served.end();
        EXPECT_EQ(flags.cockpitAsked, pressBroughtALine);
        if (c.settingFrom > 6) {
            EXPECT_EQ(caseLink.identReads, 0) << "the button is not read while the setting is off";
        }
    }
}

TEST_F(LinkWorkerTest, ALineGoesThroughTheLinkOnlyWhenSimulatorTextIsOnAndThenToTheObserver) {
    struct Case {
        const char* name;
        bool takesText;
        bool silentCore;
        bool observed;
        Strings shows;
        Lines announced;
        bool simulatorText = true;
    };
    const Case cases[] = {
        {"line taken", true, false, true, {"show line 1"}, {{"line 1", true}}},
        {"line refused", false, false, true, {"show line 1"}, {{"line 1", false}}},
        {"nothing to announce", true, true, true, {}, {}},
        // The simulator's text switched off: the link is never asked, the outputs still hear.
        {"simulator text off", true, false, true, {}, {{"line 1", false}}, false},
        {"nobody observing", true, false, false, {"show line 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings calls;
        ScriptedLink caseLink("Sim", calls);
        caseLink.takesText = c.takesText;
        silentCore = c.silentCore;
        StartCase();
        events.observing = c.observed;
        flags.simulatorText = c.simulatorText;
        flags.tickPending = true;
        onPause = [this](std::size_t) { Stop(); };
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

// A run told to stop while it reads may still get its sample to the core: that line is shown
// nowhere, and the run that replaces it shows its own.
TEST_F(LinkWorkerTest, DuringAHandOverTheStoppedRunShowsNoLine) {
    Strings nextCalls;
    ScriptedLink next("Next", nextCalls);
    link.onRead = [this] { Stop(); };
    onPause = [this](std::size_t pause) { flags.tickPending = flags.tickPending || pause == 1; };
    Run();
    ASSERT_FALSE(link.isOpen);
    StartCase();
    flags.tickPending = true;
    onPause = [this](std::size_t) { Stop(); };
    Run(next);
    EXPECT_TRUE(link.shown.empty());
    ASSERT_EQ(next.shown.size(), 1u);
    EXPECT_EQ(next.shown[0].text, "line 1");
    EXPECT_EQ(announced, (Lines{{"line 1", true}}));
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
                textsWhileRetrying.push_back(events.statusText);
                caseLink.keepUp = true;
            }
            flags.tickPending = flags.tickPending || pause == 1 || pause == 33;
            StopWhen(pause == 34);
        };
        Run(caseLink);
        const std::string loss = c.lostInRead ? "read" : "keep up";
        EXPECT_EQ(log, (Strings{kWaiting, kConnected, kLost, kConnected}));
        EXPECT_EQ(calls,
                  (Strings{"open", "keep up", "read", "show line 1", loss, "close", "open failed",
                           "open", "keep up", "read", "show line 2", "close"}));
        EXPECT_EQ(textsWhileRetrying, Strings(30, "Lost connection with Sim!"));
        EXPECT_EQ(announced, (Lines{{"line 1", true}, {"line 2", true}}));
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
    const auto stopNow = [this] { Stop(); };
    const Case cases[] = {
        {"in the first wait",
         [](ScriptedLink& l) {
             l.opens = {false, false};
         },
         35,
         {kWaiting},
         35},
        {"inside an open that succeeds",
         [&](ScriptedLink& l) { l.onOpen = stopNow; },
         0,
         {kWaiting},
         0},
        {"between ticks", [](ScriptedLink&) {}, 3, {kWaiting, kConnected}, 3},
        {"inside a read it cut short",
         [&](ScriptedLink& l) {
             l.onRead = stopNow;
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
        onPause = [&](std::size_t pause) { StopWhen(pause == c.stopAtPause); };
        Run(caseLink);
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
        StatusEvents events(status);
        std::stop_source stop;
        // Real pauses: the stop must wake them.
        LinkEnvironment environment{stop.get_token(), flags, RealSleeper(), events,
                                    [](const FlightSample&) { return std::nullopt; }};
        std::thread worker([&] { RunLinkWorker(link, environment); });
        const std::string expected =
            opens ? "Connected with Sim!" : "Waiting for connection with Sim...";
        EXPECT_TRUE(Eventually([&] { return status.Text() == expected; }));
        stop.request_stop();
        worker.join();
        EXPECT_FALSE(link.isOpen);
        EXPECT_EQ(status.Text(), expected);
    }
}

}  // namespace lumeridan
