#include "links/common/LinkWorker.h"

#include <algorithm>
#include <optional>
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
            if (!PauseBeforeRetry()) {
                return false;
            }
        }
        return false;
    }

    // The pause between attempts, pass by pass, so that an ask meanwhile hears at once why no
    // line comes.
    bool PauseBeforeRetry() {
        for (auto waited = 0ms; waited < kRetryPause; waited += kPassPause) {
            if (environment_.flags.askPending) {
                environment_.flags.askPending = false;
                Tell(kNotConnectedNotice);
            }
            if (!SleepUnlessStopped(environment_, kPassPause)) {
                return false;
            }
        }
        return true;
    }

    void Tell(const std::string& notice) {
        if (!notice.empty() && !Stopped()) {
            environment_.events.Notice(notice);
        }
    }

    // True when the connection was lost, false when a stop ended the service.
    bool ServeUntilLostOrStopped() {
        identBefore_.reset();
        while (!Stopped()) {
            ReadIdent(IdentPress::Asks);
            if (environment_.flags.tickPending || environment_.flags.askPending) {
                const bool lost = ServeTick(environment_.flags.askPending);
                // Lowered only now: what came while the line was made is served by it.
                environment_.flags.tickPending = false;
                environment_.flags.askPending = false;
                if (lost) {
                    return true;
                }
                ReadIdent(IdentPress::AnsweredByTheLine);
            } else if (!link_.KeepUp()) {
                return true;
            }
            SleepUnlessStopped(environment_, kPassPause);
        }
        return false;
    }

    enum class IdentPress { Asks, AnsweredByTheLine };

    // A press is the change from off to on, so a held button asks once. The first reading of a
    // connection, or after the setting was turned on, only tells where the button stands; so does
    // the reading right after a line, as a press while the line was made is answered by it like
    // any other ask then.
    void ReadIdent(IdentPress press) {
        if (!environment_.flags.askWithIdent) {
            identBefore_.reset();
            return;
        }
        const std::optional<bool> on = link_.IdentButton();
        if (!on) {
            return;
        }
        if (press == IdentPress::Asks && *on && identBefore_ == false) {
            environment_.flags.askPending = true;
            environment_.flags.cockpitAsked = true;
        }
        identBefore_ = *on;
    }

    bool ServeTick(bool asked) {
        const SampleRead read = link_.ReadSample();
        if (read.outcome == SampleRead::Outcome::Sample) {
            Announce(read.sample, asked);
        }
        return read.outcome == SampleRead::Outcome::Lost;
    }

    void Announce(const FlightSample& sample, bool asked) {
        const std::optional<Announcement> announcement = environment_.processSample(sample);
        if (!announcement && asked && environment_.silence) {
            Tell(environment_.silence(sample));
        }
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
    std::optional<bool> identBefore_;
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
