#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/FlightSample.h"
#include "links/common/NetworkEndpoint.h"

namespace lumeridan {

// A property server on 127.0.0.1 that answers like FlightGear's --httpd: /json/position,
// /json/orientation/heading-deg, the transponder's IDENT input (off until pressed) and /run.cgi.
// Each answer can be replaced, to play a simulator that is missing nodes, talks garbage or answers
// late; and the server can be stopped and started again on its port, to play a simulator that quits
// and comes back.
class FakeFlightGear {
  public:
    struct Answer {
        Answer(int status = 200, std::string body = {}, std::chrono::milliseconds delay = {},
               std::function<void()> onRequest = {})
            : status(status),
              body(std::move(body)),
              delay(delay),
              onRequest(std::move(onRequest)) {}

        int status;
        std::string body;
        std::chrono::milliseconds delay;
        std::function<void()> onRequest;  // runs on the server's thread before it answers
    };
    struct Command {
        std::string name;  // the value= of /run.cgi
        std::string body;
    };

    FakeFlightGear();
    ~FakeFlightGear();

    NetworkEndpoint Endpoint() const { return {"127.0.0.1", port_}; }

    // Nothing listens on the port once Stop has returned; Start listens there again.
    void Stop();
    bool Start();

    // The two read answers FlightGear gives for sample, and an ok for every command.
    void AnswerWith(const FlightSample& sample);
    void SetPositionAnswer(Answer answer);
    void SetHeadingAnswer(Answer answer);
    void SetCommandAnswer(Answer answer);
    // The IDENT button pressed (true) or let go, as a cockpit panel sets it.
    void SetIdent(bool on);

    std::vector<Command> Commands() const;
    std::size_t Requests() const;

    static std::string PositionNode(const FlightSample& sample);
    static std::string HeadingNode(double heading);
    static std::string IdentNode(bool on);

  private:
    // The listening socket, its thread and the thread of each connection it accepted.
    struct Listener;

    // On port, or on any free port when it is 0.
    bool Listen(std::uint16_t port);
    // The status and body of the answer to one request.
    std::pair<int, std::string> Route(const std::string& method, const std::string& target,
                                      const std::string& body);
    std::pair<int, std::string> Serve(const Answer& answer);

    mutable std::mutex mutex_;
    Answer position_;
    Answer heading_;
    Answer command_;
    Answer ident_;
    std::vector<Command> commands_;
    std::size_t requests_ = 0;
    std::unique_ptr<Listener> listener_;
    std::uint16_t port_ = 0;
};

}  // namespace lumeridan
