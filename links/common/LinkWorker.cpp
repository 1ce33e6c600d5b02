#include "links/common/LinkWorker.h"

#include <string>

#include "links/common/StopAwareSleeper.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kRetryPause = 3000ms;
constexpr auto kPassPause = 100ms;

class Worker {
  public:
    Worker(Link& link, LinkMode mode, LinkEnvironment& environment)
        : link_(link), mode_(mode), environment_(environment), name_(link.DisplayName()) {}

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
    bool Stopped() const { return environment_.flags.stopRequested; }
    void Publish(LinkState state, const std::string& text) {
        environment_.status.Publish(state, text);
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
            environment_.sleeper.Sleep(kPassPause);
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
        // A worker being replaced may still serve a tick after the settings named another link;
        // its line belongs to nobody then.
        if (!announcement || environment_.settings.linkMode != static_cast<std::int32_t>(mode_)) {
            return;
        }
        const bool shown = environment_.flags.simulatorText && link_.ShowText(*announcement);
        if (environment_.announced) {
            environment_.announced(*announcement, shown);
        }
    }

    Link& link_;
    LinkMode mode_;
    LinkEnvironment& environment_;
    std::string name_;
};

}  // namespace

int RunLinkWorker(Link& link, LinkMode mode, LinkEnvironment& environment) {
    Worker(link, mode, environment).Run();
    return 0;
}

bool SleepUnlessStopped(LinkEnvironment& environment, std::chrono::milliseconds duration) {
    constexpr std::chrono::milliseconds kStep{100};
    return StopAwareSleeper(environment.sleeper, environment.flags, kStep)
        .SleepUnlessStopped(duration);
}
