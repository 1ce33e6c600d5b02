#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "core/Sleeper.h"

namespace lumeridan {

// Records every pause instead of waiting it out. An optional hook runs on each pause (on the
// sleeping thread), so a test can act "while" the code under test waits, e.g. raise a flag.
class RecordingSleeper final : public Sleeper {
  public:
    using Hook = std::function<void(std::chrono::milliseconds)>;

    void Sleep(std::chrono::milliseconds duration) override;

    void SetHook(Hook hook);
    std::vector<std::chrono::milliseconds> Pauses() const;
    std::chrono::milliseconds Total() const;
    std::size_t Count(std::chrono::milliseconds duration) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::chrono::milliseconds> pauses_;
    Hook hook_;
};

}  // namespace lumeridan
