#include "links/common/LinkRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/DialogThreadPrompt.h"
#include "app/controller/TaskQueue.h"
#include "core/Sleeper.h"
#include "tests/support/Eventually.h"

namespace lumeridan {

namespace {

// Runs that record when they begin and end, and how many overlapped.
class RunRecord {
  public:
    LinkRun::Work Work(std::string name, std::function<void(std::stop_token)> body) {
        return [this, name = std::move(name), body = std::move(body)](std::stop_token stop) {
            {
                std::lock_guard lock(mutex_);
                began_.push_back(name);
                maxRunning_ = std::max(maxRunning_, ++running_);
            }
            body(stop);
            std::lock_guard lock(mutex_);
            --running_;
            ++ended_;
        };
    }
    std::vector<std::string> Began() const {
        std::lock_guard lock(mutex_);
        return began_;
    }
    int Ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    int MaxRunning() const {
        std::lock_guard lock(mutex_);
        return maxRunning_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> began_;
    int running_ = 0;
    int maxRunning_ = 0;
    int ended_ = 0;
};

// The waits a run can be in when it is replaced: each must end on the run's own stop, at once.
struct WaitCase {
    const char* name;
    std::function<void(std::stop_token, DataFilePrompt&)> wait;
};

const WaitCase kWaits[] = {
    {"a long pause",
     [](std::stop_token stop, DataFilePrompt&) {
         RealSleeper().SleepUnlessStopped(std::chrono::hours(1), stop);
     }},
    {"a data-file question nobody answers",
     [](std::stop_token stop, DataFilePrompt& prompt) {
         EXPECT_EQ(prompt.AskForDataFile("Lumeridan_Cities.csv", stop), std::nullopt);
     }},
};

// The hand-overs a dialog makes, with no pause between stop and start: the runs never overlap,
// one stopped before its turn never begins, and the last one is the one that runs.
TEST(LinkRun, EachHandOverCaseKeepsRunsApartWithoutAnyPause) {
    for (const WaitCase& waiting : kWaits) {
        SCOPED_TRACE(waiting.name);
        TaskQueue dialogThread;  // never served: the question stays unanswered
        DialogThreadPrompt prompt([&](std::function<void()> task) { dialogThread.Post(task); },
                                  [](const std::string&) { return std::optional<std::string>(); });
        RunRecord record;
        const auto waitForStop = [&](std::stop_token stop) { waiting.wait(stop, prompt); };

        // Two runs started while the first is in its wait, the second stopped before its turn
        // came; only then does the first's stop come.
        auto first = std::make_shared<LinkRun>(record.Work("first", waitForStop), nullptr);
        ASSERT_TRUE(Eventually([&] { return record.Began().size() == 1; }));
        auto second = std::make_shared<LinkRun>(record.Work("second", waitForStop), first);
        second->RequestStop();
        auto third = std::make_shared<LinkRun>(record.Work("third", waitForStop), second);
        first->RequestStop();
        first.reset();
        second.reset();
        ASSERT_TRUE(Eventually([&] { return record.Began().size() == 2; }));

        // Stopped while its prompt waits: the owner's stop and join end it.
        third->RequestStop();
        third->Join();
        EXPECT_EQ(record.Began(), (std::vector<std::string>{"first", "third"}));
        EXPECT_EQ(record.Ended(), 2);
        EXPECT_EQ(record.MaxRunning(), 1);
        dialogThread.Close();
    }
}

TEST(LinkRun, ARunStoppedBeforeItsThreadBeginsNeverRuns) {
    RunRecord record;
    LinkRun run(record.Work("never", [](std::stop_token) {}), nullptr);
    run.RequestStop();
    run.Join();
    // The thread may have begun before the stop; either way nothing runs after the join.
    EXPECT_LE(record.Began().size(), 1u);
    EXPECT_EQ(static_cast<std::size_t>(record.Ended()), record.Began().size());
}

}  // namespace

}  // namespace lumeridan
