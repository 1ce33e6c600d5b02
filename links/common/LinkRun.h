#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace lumeridan {

// One started link: a thread of its own with its own stop token. A run begins its work only
// after the run it replaces has ended, so two runs never overlap whatever their timing, and a
// run stopped before its turn came never does its work at all. Nothing is shared between runs
// for them to disagree on: each one's work holds its own link and settings.
class LinkRun {
  public:
    using Work = std::function<void(std::stop_token stop)>;

    // Starts the thread; it waits for previous (if any) to end, then does work unless stopped by
    // then. Throws std::system_error when no thread can be made.
    LinkRun(Work work, std::shared_ptr<LinkRun> previous);
    LinkRun(const LinkRun&) = delete;
    LinkRun& operator=(const LinkRun&) = delete;

    // This run's stopRequested: every wait of the run wakes at once.
    void RequestStop() { thread_.request_stop(); }
    // Waits until this run, and so every run before it, has ended: bounded only after a stop.
    // One caller only: the run that replaced this one, or the owner of the last run.
    void Join();

  private:
    std::jthread thread_;
};

}  // namespace lumeridan
