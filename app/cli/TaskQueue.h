#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// The console program's dialog thread: other threads post work here and the main thread runs it
// in order, as the dialog's window runs posted messages.
class TaskQueue {
  public:
    // Any thread; never waits. Dropped once the queue has been closed.
    void Post(std::function<void()> task);
    // Runs posted tasks until Quit; tasks still queued then stay queued.
    void RunUntilQuit();
    // Any thread, including a task: RunUntilQuit returns after the task now running.
    void Quit();
    // Runs what is queued now, and what those tasks post in turn.
    void RunPending();
    // Drops what is queued and every later post.
    void Close();

  private:
    std::function<void()> Take();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    bool closed_ = false;
};
