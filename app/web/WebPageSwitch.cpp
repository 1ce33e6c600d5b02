#include "app/web/WebPageSwitch.h"

namespace lumeridan {

WebPageSwitch::Outcome WebPageSwitch::Serve(const std::string& addressText) {
    Stop();  // the old address is let go first: the pilot may serve the same port again
    WebAddress address;
    address.port = kDefaultWebPort;
    if (!addressText.empty()) {
        if (std::optional<std::string> refusal = ParseWebAddress(addressText, address)) {
            return {{}, "Cannot open the web page on " + addressText + ": " + *refusal};
        }
    }
    Outcome outcome;
    std::unique_ptr<WebPage> page = WebPage::Open(address, {status_, radar_, ask_}, outcome.error);
    if (page) {
        outcome.urls = page->Urls();
        served_ = addressText;
        const std::lock_guard<std::mutex> lock(mutex_);
        page_ = std::move(page);
    }
    return outcome;
}

std::string WebPageSwitch::Outcome::UrlLine() const {
    std::string line;
    for (const std::string& url : urls) {
        line += (line.empty() ? "" : " ") + url;
    }
    return line;
}

std::string WebPageSwitch::Outcome::Notice() const {
    return urls.empty() ? error : "Web page: " + UrlLine();
}

void WebPageSwitch::Stop() {
    std::unique_ptr<WebPage> closing;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing = std::move(page_);
    }
    // Closed outside the lock, so that a worker announcing meanwhile does not wait for it.
}

void WebPageSwitch::Announce(const Announcement& announcement) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (page_) {
        page_->Announce(announcement);
    }
}

void WebPageSwitch::SetRadar(const RadarFeed* radar) {
    radar_ = radar;
    bool serving = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        serving = page_ != nullptr;
    }
    if (serving) {
        Serve(served_);
    }
}

}  // namespace lumeridan
