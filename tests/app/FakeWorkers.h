#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/controller/WorkerHandOver.h"
#include "core/DataFilePrompt.h"
#include "links/common/LinkFlags.h"
#include "tests/support/Eventually.h"

// Link workers that stand in for the real ones in their slow states, and a record of which ran
// and how many ran at the same time.
class FakeWorkers {
  public:
    explicit FakeWorkers(const LinkFlags& flags) : flags_(flags) {}

    // Runs until stopRequested is raised, like a worker in its loop or its connection wait.
    WorkerEntry UntilStopped(std::string name);
    // Pays no attention to the stop until Release, like a worker inside a long exchange.
    WorkerEntry Stuck(std::string name);
    // Asks the prompt (looked up when the worker runs) for a data file once, then runs until
    // stopped.
    WorkerEntry Prompting(std::string name, std::function<DataFilePrompt&()> prompt);
    void Release();

    std::vector<std::string> Started() const;
    std::size_t Ended() const;
    int MaxConcurrent() const;
    int Running() const;
    std::vector<std::optional<std::string>> Answers() const;

  private:
    WorkerEntry Counted(std::string name, std::function<void()> body);
    void WaitForStop() const;

    const LinkFlags& flags_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::vector<std::string> started_;
    std::size_t ended_ = 0;
    int running_ = 0;
    int maxConcurrent_ = 0;
    std::vector<std::optional<std::string>> answers_;
};
