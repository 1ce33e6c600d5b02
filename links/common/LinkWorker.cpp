#include "links/common/LinkWorker.h"

#include <algorithm>
#include <string>

namespace lumeridan {

using namespace std::chrono_literals;

namespace {

constexpr auto kRetryPause = 3000ms;
constexpr auto kPassPause = 100ms;

class Worker {
  public:
    Worker(Link& link, LinkEnvironment& environment)
        : link_(link), environment_(environment), name_(link.DisplayName()) {}

    void Run() {
        bool everConnected = false;
        while (WaitForConnection(!everConnected)) {
            everConnected = true;
            Publish(LinkState::Connected, "Connected with " + name_ + "!");
            const bool lost = ServeUntilLostOrStopped();
            link_.Close();
            // A read cut short by a stop says nothing about the simulator.
            if (!lost || Stopped()) {
                break;
            }
            Publish(LinkState::Lost, "Lost connection with " + name_ + "!");
        }
        link_.Close();
    }

  private:
    bool Stopped() const { return environment_.stop.stop_requested(); }
    void Publish(LinkState state, const std::string& text) {
        if (!Stopped()) {
            environment_.events.StatusChanged({state, text});
        }
    }

    // After a loss the lost text stays up while the retries go on: it tells the pilot more than
    // the waiting text would.
    bool WaitForConnection(bool sayWaiting) {
        if (sayWaiting) {
            Publish(LinkState::Waiting, "Waiting for connection with " + name_ + "...");
        }
        std::string problemShown;
        while (!Stopped()) {
            if (link_.Open()) {
                return !Stopped();
            }
            const std::string problem = link_.OpenProblem();
            if (!problem.empty() && problem != problemShown) {
                Publish(LinkState::Problem, problem);
                problemShown = problem;
            }
            if (!SleepUnlessStopped(environment_, kRetryPause)) {
                return false;
            }
        }
        return false;
    }

    // True when the connection was lost, false when a stop ended the service.
    bool ServeUntilLostOrStopped() {
        while (!Stopped()) {
            if (environment_.flags.tickPending) {
                const bool lost = ServeTick();
                environment_.flags.tickPending = false;
                if (lost) {
                    return true;
                }
            } else if (!link_.KeepUp()) {
                return true;
            }
            SleepUnlessStopped(environment_, kPassPause);
        }
        return false;
    }

    bool ServeTick() {
        const SampleRead read = link_.ReadSample();
        if (read.outcome == SampleRead::Outcome::Sample) {
            Announce(read.sample);
        }
        return read.outcome == SampleRead::Outcome::Lost;
    }

    void Announce(const FlightSample& sample) {
        const std::optional<Announcement> announcement = environment_.processSample(sample);
        // A run being replaced may still finish a tick; its line belongs to nobody then.
        if (!announcement || Stopped()) {
            return;
        }
        const bool shown = environment_.flags.simulatorText && link_.ShowText(*announcement);
        environment_.events.Announced(*announcement, shown);
    }

    Link& link_;
    LinkEnvironment& environment_;
    std::string name_;
};

}  // namespace

void RunLinkWorker(Link& link, LinkEnvironment& environment) {
    Worker(link, environment).Run();
}

bool SleepUnlessStopped(const LinkEnvironment& environment, std::chrono::milliseconds duration) {
    while (duration > 0ms) {
        const auto step = std::min(duration, kPassPause);
        if (!environment.sleeper.SleepUnlessStopped(step, environment.stop)) {
            return false;
        }
        duration -= step;
    }
    return !environment.stop.stop_requested();
}

}  // namespace lumeridan
