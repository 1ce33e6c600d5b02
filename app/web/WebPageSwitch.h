#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/web/WebPage.h"

namespace lumeridan {

// The web page as a dialog's output: switched on and off, and moved to another address, on the
// dialog's thread while the worker may be announcing through it.
class WebPageSwitch final : public AnnouncementOutput {
  public:
    // ask: the page's "What's around?", on the server's thread.
    WebPageSwitch(std::function<std::string()> status, std::function<void()> ask)
        : status_(std::move(status)), ask_(std::move(ask)) {}

    // The radar the page shows from now on (the dialog learns of it after it is made); a page
    // already served is served again with it.
    void SetRadar(const RadarFeed* radar);

    struct Outcome {
        std::vector<std::string> urls;  // what to open, when served
        std::string error;              // the pilot's message, when not

        // The URLs on one line.
        std::string UrlLine() const;
        // What the dialogs' notice line says of it: "Web page: " and the URLs, or the error.
        std::string Notice() const;
    };
    // Serves the page on addressText ("[HOST:]PORT"; empty: the default), closing the one served
    // before.
    Outcome Serve(const std::string& addressText);
    void Stop();

    // Worker thread.
    void Announce(const Announcement& announcement) override;

  private:
    std::function<std::string()> status_;
    std::function<void()> ask_;
    const RadarFeed* radar_ = nullptr;
    std::string served_;  // the address text of the page served
    // Held by the worker only to hand a line over, which never waits on a client.
    std::mutex mutex_;
    std::unique_ptr<WebPage> page_;
};

}  // namespace lumeridan
