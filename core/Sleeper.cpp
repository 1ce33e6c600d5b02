#include "Sleeper.h"

#include <thread>

namespace {

class ThreadSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
};

class SkippingSleeper final : public Sleeper {
  public:
    void Sleep(std::chrono::milliseconds) override {}
};

}  // namespace

Sleeper& RealSleeper() {
    static ThreadSleeper sleeper;
    return sleeper;
}

Sleeper& NoSleeper() {
    static SkippingSleeper sleeper;
    return sleeper;
}
