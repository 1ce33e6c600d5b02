#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace lumeridan {

// Work that other threads hand to the dialog thread, run there in order: console mode's main
// thread runs it until told to quit, a window runs it when woken by its own message. Each task
// carries its own data, so nothing is shared with the poster once posted.
class TaskQueue {
  public:
    // wake, when given, is called after each accepted post (under the queue's lock, so it must not
    // wait), to tell a thread that does not block in RunUntilQuit that there is work.
    explicit TaskQueue(std::function<void()> wake = nullptr) : wake_(std::move(wake)) {}

    // Any thread; never waits. Dropped once the queue has been closed.
    void Post(std::function<void()> task);
    // Runs posted tasks until Quit; tasks still queued then stay queued.
    void RunUntilQuit();
    // Any thread, including a task: RunUntilQuit returns after the task now running.
    void Quit();
    // Runs what is queued now, and what those tasks post in turn, taking them one at a time, so a
    // task that runs a modal loop (a message box) lets later ones through instead of holding them.
    void RunPending();
    // Drops what is queued and every later post.
    void Close();

  private:
    std::function<void()> Take();

    const std::function<void()> wake_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    bool closed_ = false;
};

}  // namespace lumeridan
