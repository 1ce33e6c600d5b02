#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "links/common/LinkFlags.h"

// A link worker's whole run: returns when the worker ends (stopRequested).
using WorkerEntry = std::function<void()>;

// Runs link workers one at a time without ever making the dialog thread wait for one to end.
// Each new worker thread first joins the thread started before it, then, unless it has been
// superseded meanwhile (a later Start or a RequestStop), lowers stopRequested and runs. So a worker
// never overlaps its predecessor, and a worker that has been superseded never runs at all.
class WorkerHandOver {
  public:
    explicit WorkerHandOver(LinkFlags& flags) : flags_(flags) {}
    // Stops and joins whatever still runs (nothing once Join has been called).
    ~WorkerHandOver();
    WorkerHandOver(const WorkerHandOver&) = delete;
    WorkerHandOver& operator=(const WorkerHandOver&) = delete;

    // Raises stopRequested and supersedes every thread that has not begun its worker yet.
    void RequestStop();
    // Starts entry on a new thread after the previous worker (see above). Returns false when no
    // thread could be made; the previous thread is then still the one Join waits for.
    bool Start(WorkerEntry entry);
    // Waits until every thread started so far has ended. Only after RequestStop is this bounded.
    void Join();

    // The dialog's worker handle: set by a successful Start, cleared by Forget.
    bool HasWorker() const { return hasWorker_; }
    void Forget() { hasWorker_ = false; }

  private:
    void RunAfter(const std::shared_ptr<std::thread>& previous, std::uint64_t generation,
                  const WorkerEntry& entry);

    LinkFlags& flags_;
    std::mutex mutex_;
    std::uint64_t generation_ = 0;       // guarded by mutex_
    std::shared_ptr<std::thread> last_;  // dialog thread only
    bool hasWorker_ = false;             // dialog thread only
};
