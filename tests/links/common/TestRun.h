#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "links/common/LinkEnvironment.h"
#include "links/common/StatusChannel.h"

namespace lumeridan {

// Events for link tests: the status line kept in a StatusChannel, each line handed to announced,
// each diagnostic to diagnostics and each notice to notices.
class StatusEvents final : public LinkEvents {
  public:
    explicit StatusEvents(StatusChannel& status) : status_(status) {}

    AnnouncementObserver announced;
    std::function<void(const std::string& text)> diagnostics;
    std::function<void(const std::string& text)> notices;

    void StatusChanged(const LinkStatus& status) override {
        status_.Publish(status.state, status.text);
    }
    void Announced(const Announcement& announcement, bool shown) override {
        if (announced) {
            announced(announcement, shown);
        }
    }
    void Diagnostic(const std::string& text) override {
        if (diagnostics) {
            diagnostics(text);
        }
    }
    void Notice(const std::string& text) override {
        if (notices) {
            notices(text);
        }
    }

  private:
    StatusChannel& status_;
};

// A run's stop as link tests raise it, at a chosen moment; Renew starts a fresh run.
class TestStop {
  public:
    std::stop_token Token() const { return source_.get_token(); }
    void Raise() { source_.request_stop(); }
    void RaiseWhen(bool now) {
        if (now) {
            Raise();
        }
    }
    bool Raised() const { return source_.stop_requested(); }
    // A new run, not stopped: environment takes its token.
    void Renew(LinkEnvironment& environment) {
        source_ = std::stop_source();
        environment.stop = Token();
    }

  private:
    std::stop_source source_;
};

}  // namespace lumeridan
