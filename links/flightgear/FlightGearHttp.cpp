#include "links/flightgear/FlightGearHttp.h"

#include <httplib.h>

namespace {

constexpr int kHttpOk = 200;

using Clock = std::chrono::steady_clock;

}  // namespace

FlightGearHttp::FlightGearHttp(NetworkEndpoint endpoint, FlightGearLimits limits, GiveUp giveUp)
    : endpoint_(std::move(endpoint)), limits_(limits), giveUp_(std::move(giveUp)) {}

std::optional<std::string> FlightGearHttp::Get(const std::string& path) const {
    return Send("GET", path, {});
}

std::optional<std::string> FlightGearHttp::Post(const std::string& path,
                                                const std::string& jsonBody) const {
    return Send("POST", path, jsonBody);
}

std::optional<std::string> FlightGearHttp::Send(const char* method, const std::string& path,
                                                const std::string& jsonBody) const {
    if (giveUp_ && giveUp_()) {
        return std::nullopt;
    }
    // The socket time-outs bound each wait; the deadline bounds a server that trickles its answer.
    const Clock::time_point deadline = Clock::now() + limits_.requestTimeout;
    const auto mayGoOn = [this, deadline] {
        return Clock::now() < deadline && !(giveUp_ && giveUp_());
    };
    std::string body;
    httplib::Request request;
    request.method = method;
    request.path = path;
    if (!jsonBody.empty()) {
        request.body = jsonBody;
        request.set_header("Content-Type", "application/json");
    }
    request.response_handler = [&mayGoOn](const httplib::Response& response) {
        return response.status == kHttpOk && mayGoOn();
    };
    request.content_receiver = [this, &body, &mayGoOn](const char* data, std::size_t length,
                                                       std::uint64_t, std::uint64_t) {
        if (length > limits_.maxBodyBytes - body.size() || !mayGoOn()) {
            return false;
        }
        body.append(data, length);
        return true;
    };
    try {
        httplib::Client client(endpoint_.host, endpoint_.port);
        client.set_connection_timeout(limits_.requestTimeout);
        client.set_read_timeout(limits_.requestTimeout);
        client.set_write_timeout(limits_.requestTimeout);
        const httplib::Result result = client.send(request);
        if (!result || result->status != kHttpOk) {
            return std::nullopt;
        }
    } catch (...) {
        // The library may run out of memory or meet a malformed answer it reports by throwing;
        // either way this exchange has no result.
        return std::nullopt;
    }
    return body;
}
