#include "links/flightgear/FlightGearHttp.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace lumeridan {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

constexpr unsigned kHttpOk = 200;
constexpr int kHttpVersion = 11;

}  // namespace

FlightGearHttp::FlightGearHttp(NetworkEndpoint endpoint, FlightGearLimits limits,
                               std::stop_token stop)
    : endpoint_(std::move(endpoint)), limits_(limits), stop_(std::move(stop)) {}

std::optional<std::string> FlightGearHttp::Get(const std::string& path) const {
    return Send("GET", path, {});
}

std::optional<std::string> FlightGearHttp::Post(const std::string& path,
                                                const std::string& jsonBody) const {
    return Send("POST", path, jsonBody);
}

std::optional<std::string> FlightGearHttp::Send(const char* method, const std::string& path,
                                                const std::string& jsonBody) const {
    if (stop_.stop_requested()) {
        return std::nullopt;
    }
    const Clock::time_point deadline = Clock::now() + limits_.requestTimeout;
    try {
        asio::io_context context;
        asio::ip::tcp::resolver resolver(context);
        boost::beast::tcp_stream stream(context);
        http::request<http::string_body> request(
            std::string_view(method) == "POST" ? http::verb::post : http::verb::get, path,
            kHttpVersion);
        request.set(http::field::host, DescribeNetworkEndpoint(endpoint_));
        if (!jsonBody.empty()) {
            request.set(http::field::content_type, "application/json");
            request.body() = jsonBody;
        }
        request.prepare_payload();
        boost::beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(limits_.maxBodyBytes);
        bool answered = false;
        // Raised when the exchange is given up, so that a step whose handler was already queued
        // starts nothing more.
        bool cancelled = false;
        // Resolve, connect, write, read the header, read the body: each step starts when the one
        // before has succeeded; a failed step ends the exchange without a result.
        const auto readBody = [&](ErrorCode headerError, std::size_t) {
            // Beast 1.74 does not hold a declared length against the body limit (it does hold
            // chunks and a body ended by closing to it).
            if (headerError || cancelled) {
                return;
            }
            const boost::optional<std::uint64_t> length = parser.content_length();
            if (length && *length > limits_.maxBodyBytes) {
                return;
            }
            http::async_read(stream, buffer, parser,
                             [&](ErrorCode readError, std::size_t) { answered = !readError; });
        };
        const auto readHeader = [&](ErrorCode writeError, std::size_t) {
            if (!writeError && !cancelled) {
                http::async_read_header(stream, buffer, parser, readBody);
            }
        };
        const auto write = [&](ErrorCode connectError, const asio::ip::tcp::endpoint&) {
            if (!connectError && !cancelled) {
                http::async_write(stream, request, readHeader);
            }
        };
        resolver.async_resolve(
            endpoint_.host, std::to_string(endpoint_.port),
            [&](ErrorCode resolveError, const asio::ip::tcp::resolver::results_type& addresses) {
                if (!resolveError && !cancelled) {
                    stream.async_connect(addresses, write);
                }
            });
        // The exchange runs here, on the caller's thread, until it ends, its time is up or a stop
        // interrupts the run from the stopping thread (before this line, if it came first).
        {
            const std::stop_callback interrupt(stop_, [&context] { context.stop(); });
            context.run_until(deadline);
        }
        if (!context.stopped() || stop_.stop_requested()) {
            // Whatever step was under way ends as cancelled, and its handler sees no result.
            cancelled = true;
            resolver.cancel();
            ErrorCode ignored;
            stream.socket().close(ignored);
            context.restart();
            context.run();
            return std::nullopt;
        }
        if (!answered || parser.get().result_int() != kHttpOk) {
            return std::nullopt;
        }
        return std::move(parser.get().body());
    } catch (...) {
        // Running out of memory, or a socket that cannot even be made: this exchange has no
        // result either way.
        return std::nullopt;
    }
}

}  // namespace lumeridan
