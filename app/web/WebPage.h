#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/outputs/AnnouncementOutput.h"
#include "app/web/WebAddress.h"
#include "core/RadarSnapshot.h"

namespace lumeridan {

// The live web page for a tablet, a phone or a VR panel: a small HTTP server on a thread of its
// own serving the page built into the program, its events (/events) and a snapshot of the state
// (/api/state). It only reads, but for one request: POST /api/ask, which can do nothing but ask
// for the next line now, and only from the page itself (its own Origin, a JSON request, at most
// once a second from one client). Nothing it serves changes a setting.
//
// The worker hands each announcement over and returns; the link status and the radar are looked
// at from the server's thread. A client that does not keep up is dropped, so no browser can hold
// up the worker or grow the program's memory.
class WebPage final : public AnnouncementOutput {
  public:
    struct Limits {
        std::size_t streams = 16;      // event streams at once; the next one gets 503
        std::size_t connections = 64;  // connections of any kind at once; the next one gets 503
        std::size_t queuedBytes = std::size_t{4} << 20;  // unsent bytes of one stream
        std::size_t requestBytes = 8192;                 // request line and header fields
        std::size_t headerFields = 64;
        std::chrono::milliseconds requestTimeout{10000};  // to send a request, or between two
        std::chrono::milliseconds writeTimeout{10000};    // for a write that makes no progress
        std::chrono::milliseconds keepAlive{15000};       // a comment line on a quiet stream
        std::chrono::milliseconds poll{100};              // how often status and radar are read
        std::size_t history = 100;                        // announcements kept for the page
        std::chrono::milliseconds askInterval{1000};      // between two asks of one client
    };

    // Where the server reads what it shows besides the announcements; either may be empty.
    struct Sources {
        std::function<std::string()> status;  // the status line's text, from any thread
        const RadarFeed* radar = nullptr;
        // The pilot's "What's around?", on the server's thread; none: POST /api/ask is not found.
        std::function<void()> ask;
    };

    // Starts serving on address (port 0: any free one). On failure returns nothing and sets
    // error to the pilot's message ("Cannot open the web page on 0.0.0.0:8080: address in use").
    static std::unique_ptr<WebPage> Open(const WebAddress& address, Sources sources,
                                         std::string& error, const Limits& limits);
    static std::unique_ptr<WebPage> Open(const WebAddress& address, Sources sources,
                                         std::string& error) {
        return Open(address, std::move(sources), error, Limits{});
    }
    // Closes every connection and ends the server's thread.
    ~WebPage() override;
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Any thread; never waits on a client.
    void Announce(const Announcement& announcement) override;

    std::uint16_t Port() const;
    // What to open in a browser: one URL, or one for each address of this machine when the page
    // is served on all of them.
    std::vector<std::string> Urls() const;
    // Event streams open now.
    std::size_t Streams() const;

    struct Impl;

  private:
    explicit WebPage(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The files of the page, built into the program.
struct WebPageFile {
    const char* path;  // "/index.html"
    const unsigned char* bytes;
    std::size_t size;
};
const std::vector<WebPageFile>& WebPageFiles();

// Whether the listening socket may take over a port whose old connections are still closing;
// where that also lets another program share the port, it must not.
bool ReuseListeningAddress();

}  // namespace lumeridan
