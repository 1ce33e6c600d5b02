#include "tests/links/flightgear/FakeFlightGear.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cstdio>

namespace lumeridan {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Tcp = asio::ip::tcp;

struct FakeFlightGear::Listener {
    asio::io_context context;
    Tcp::acceptor acceptor{context};
    std::thread thread;
    std::mutex mutex;
    std::vector<std::thread> connections;
};

namespace {

// One request a connection, answered and closed, each on its own thread: a late answer holds
// up no other request, as with the simulator's own server.
void Converse(Tcp::socket socket,
              const std::function<std::pair<int, std::string>(
                  const std::string&, const std::string&, const std::string&)>& route) {
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> request;
    boost::system::error_code error;
    http::read(socket, buffer, request, error);
    if (error) {
        return;
    }
    auto [status, body] =
        route(std::string(request.method_string()), std::string(request.target()), request.body());
    http::response<http::string_body> response(static_cast<http::status>(status),
                                               request.version());
    response.set(http::field::content_type, "application/json");
    response.keep_alive(false);
    response.body() = std::move(body);
    response.prepare_payload();
    http::write(socket, response, error);
    socket.shutdown(Tcp::socket::shutdown_both, error);
}

// The value of name in the query of target ("/run.cgi?value=show-message").
std::string QueryValue(const std::string& target, const std::string& name) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) {
        return {};
    }
    const std::string key = name + "=";
    for (std::size_t at = query + 1; at < target.size();) {
        std::size_t end = target.find('&', at);
        end = end == std::string::npos ? target.size() : end;
        if (target.compare(at, key.size(), key) == 0) {
            return target.substr(at + key.size(), end - at - key.size());
        }
        at = end + 1;
    }
    return {};
}

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9f", value);
    return text;
}

std::string DoubleNode(const std::string& path, const std::string& name, double value) {
    return R"({"path":")" + path + R"(","name":")" + name + R"(","value":)" + Number(value) +
           R"(,"type":"double","index":0,"nChildren":0})";
}

}  // namespace

FakeFlightGear::FakeFlightGear() {
    command_.body = "ok.";
    ident_.body = IdentNode(false);
    Listen(0);
}

FakeFlightGear::~FakeFlightGear() {
    Stop();
}

void FakeFlightGear::Stop() {
    if (!listener_) {
        return;
    }
    // Closed on its own thread, which then runs out of work and ends; the connections end once
    // their one answer is written.
    asio::post(listener_->context, [listener = listener_.get()] {
        boost::system::error_code ignored;
        listener->acceptor.close(ignored);
    });
    listener_->thread.join();
    for (std::thread& connection : listener_->connections) {
        connection.join();
    }
    listener_.reset();
}

bool FakeFlightGear::Start() {
    return listener_ || Listen(port_);
}

bool FakeFlightGear::Listen(std::uint16_t port) {
    auto listener = std::make_unique<Listener>();
    boost::system::error_code error;
    const Tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"), port);
    listener->acceptor.open(at.protocol(), error);
    if (!error) {
        // A restarted simulator takes its port back at once.
        listener->acceptor.set_option(Tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        listener->acceptor.bind(at, error);
    }
    if (!error) {
        listener->acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        return false;
    }
    port_ = listener->acceptor.local_endpoint().port();
    const auto route = [this](const std::string& method, const std::string& target,
                              const std::string& body) { return Route(method, target, body); };
    // Accepts until the acceptor is closed; each connection gets its own thread.
    struct Acceptor {
        Listener* listener;
        std::function<std::pair<int, std::string>(const std::string&, const std::string&,
                                                  const std::string&)>
            route;
        void operator()() const {
            listener->acceptor.async_accept(
                [self = *this](boost::system::error_code acceptError, Tcp::socket socket) {
                    if (acceptError) {
                        return;
                    }
                    {
                        std::lock_guard lock(self.listener->mutex);
                        self.listener->connections.emplace_back(
                            [socket = std::move(socket), route = self.route]() mutable {
                                Converse(std::move(socket), route);
                            });
                    }
                    self();
                });
        }
    };
    Acceptor{listener.get(), route}();
    listener->thread = std::thread([context = &listener->context] { context->run(); });
    listener_ = std::move(listener);
    return true;
}

void FakeFlightGear::AnswerWith(const FlightSample& sample) {
    SetPositionAnswer({200, PositionNode(sample), {}});
    SetHeadingAnswer({200, HeadingNode(sample.trueHeading), {}});
}

void FakeFlightGear::SetPositionAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    position_ = std::move(answer);
}

void FakeFlightGear::SetHeadingAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    heading_ = std::move(answer);
}

void FakeFlightGear::SetCommandAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    command_ = std::move(answer);
}

void FakeFlightGear::SetIdent(bool on) {
    std::lock_guard lock(mutex_);
    ident_ = {200, IdentNode(on)};
}

std::vector<FakeFlightGear::Command> FakeFlightGear::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::size_t FakeFlightGear::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::pair<int, std::string> FakeFlightGear::Route(const std::string& method,
                                                  const std::string& target,
                                                  const std::string& body) {
    const std::string path = target.substr(0, target.find('?'));
    if (method == "GET" && path == "/json/position") {
        return Serve(position_);
    }
    if (method == "GET" && path == "/json/orientation/heading-deg") {
        return Serve(heading_);
    }
    if (method == "GET" && path == "/json/instrumentation/transponder/inputs/ident-btn") {
        return Serve(ident_);
    }
    if (method == "POST" && path == "/run.cgi") {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back({QueryValue(target, "value"), body});
        }
        return Serve(command_);
    }
    return {404, {}};
}

std::pair<int, std::string> FakeFlightGear::Serve(const Answer& answer) {
    Answer copy;
    {
        std::lock_guard lock(mutex_);
        copy = answer;
        ++requests_;
    }
    if (copy.onRequest) {
        copy.onRequest();
    }
    // A late frame of the simulator; a few seconds at most here.
    std::this_thread::sleep_for(copy.delay);
    return {copy.status, copy.body};
}

std::string FakeFlightGear::PositionNode(const FlightSample& sample) {
    return R"({"path":"/position","name":"position","type":"-","index":0,"nChildren":4,)"
           R"("children":[)" +
           DoubleNode("/position/longitude-deg", "longitude-deg", sample.longitude) + "," +
           DoubleNode("/position/latitude-deg", "latitude-deg", sample.latitude) + "," +
           DoubleNode("/position/altitude-ft", "altitude-ft", sample.altitudeFt) + "," +
           R"({"path":"/position/latitude-string","name":"latitude-string","value":"37*48'00.0\"N",)"
           R"("type":"string","index":0,"nChildren":0}]})";
}

std::string FakeFlightGear::HeadingNode(double heading) {
    return DoubleNode("/orientation/heading-deg", "heading-deg", heading);
}

std::string FakeFlightGear::IdentNode(bool on) {
    return std::string(R"({"path":"/instrumentation/transponder/inputs/ident-btn",)") +
           R"("name":"ident-btn","value":)" + (on ? "true" : "false") +
           R"(,"type":"bool","index":0,"nChildren":0})";
}

}  // namespace lumeridan
