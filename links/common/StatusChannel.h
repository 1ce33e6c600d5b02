#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "links/common/LinkEvents.h"

namespace lumeridan {

// The status line protocol: a worker replaces statusText and then notifies the dialog
// (UWM_STATUS_CHANGED), which copies the text into its status line. The text is guarded and each
// notification carries its own copy, so the two threads never share it unguarded.
class StatusChannel {
  public:
    using Notifier = std::function<void(const LinkStatus& status)>;

    // Installed by the front-end before any worker runs, removed after the last has ended.
    void SetNotifier(Notifier notifier);
    // Worker side: statusText = text, then notify.
    void Publish(LinkState state, const std::string& text);
    // Dialog side: a copy of statusText.
    std::string Text() const;

  private:
    mutable std::mutex mutex_;
    std::string statusText_;
    Notifier notifier_;
};

}  // namespace lumeridan
