#include "tests/links/flightgear/FakeFlightGear.h"

#include <cstdio>

namespace {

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
    Listen(0);
}

FakeFlightGear::~FakeFlightGear() {
    Stop();
}

void FakeFlightGear::Stop() {
    if (server_) {
        server_->stop();
        thread_.join();
        server_.reset();
    }
}

bool FakeFlightGear::Start() {
    return server_ || Listen(port_);
}

bool FakeFlightGear::Listen(std::uint16_t port) {
    auto server = std::make_unique<httplib::Server>();
    server->Get("/json/position", [this](const httplib::Request&, httplib::Response& response) {
        Serve(position_, response);
    });
    server->Get("/json/orientation/heading-deg",
                [this](const httplib::Request&, httplib::Response& response) {
                    Serve(heading_, response);
                });
    server->Post("/run.cgi", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex_);
            commands_.push_back({request.get_param_value("value"), request.body});
        }
        Serve(command_, response);
    });
    if (port == 0) {
        const int bound = server->bind_to_any_port("127.0.0.1");
        if (bound <= 0) {
            return false;
        }
        port_ = static_cast<std::uint16_t>(bound);
    } else if (!server->bind_to_port("127.0.0.1", port)) {
        return false;
    }
    server_ = std::move(server);
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // stop() is lost on a server that has not started listening yet.
    while (!server_->is_running()) {
        std::this_thread::yield();
    }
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

std::vector<FakeFlightGear::Command> FakeFlightGear::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::size_t FakeFlightGear::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeFlightGear::Serve(const Answer& answer, httplib::Response& response) {
    Answer copy;
    {
        std::lock_guard lock(mutex_);
        copy = answer;
        ++requests_;
    }
    if (copy.onRequest) {
        copy.onRequest();
    }
    // A late frame of the simulator; only ever a fraction of a second here.
    std::this_thread::sleep_for(copy.delay);
    response.status = copy.status;
    response.set_content(copy.body, "application/json");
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
