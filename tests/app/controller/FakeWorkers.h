#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/LinkSession.h"
#include "core/DataFilePrompt.h"
#include "tests/support/Eventually.h"

namespace lumeridan {

// Link runs that stand in for the real ones in their slow states, and a record of which ran, with
// which settings, and how many ran at the same time.
class FakeWorkers {
  public:
    // Runs until its stop, like a run in its loop or its connection wait.
    LinkWork UntilStopped(std::string name);
    // Pays no attention to the stop until Release, like a run inside a long exchange.
    LinkWork Stuck(std::string name);
    // Asks the prompt (looked up when the run starts) for a data file once, then runs until
    // stopped.
    LinkWork Prompting(std::string name, std::function<DataFilePrompt&()> prompt);
    void Release();

    std::vector<std::string> Started() const;
    std::size_t Ended() const;
    int MaxConcurrent() const;
    int Running() const;
    std::vector<std::optional<std::string>> Answers() const;
    // The scan range of each run's settings, in the order the runs began.
    std::vector<std::int32_t> RangesSeen() const;

  private:
    LinkWork Counted(std::string name, std::function<void(std::stop_token)> body);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::vector<std::string> started_;
    std::size_t ended_ = 0;
    int running_ = 0;
    int maxConcurrent_ = 0;
    std::vector<std::optional<std::string>> answers_;
    std::vector<std::int32_t> rangesSeen_;
};

}  // namespace lumeridan
