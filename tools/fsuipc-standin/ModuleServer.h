#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The module's end of the POSIX channel: listens on the endpoint of one window class, maps the
// request block each message names and lets a handler serve it. Tests run it on a thread of
// their own; the stand-in program runs it on its main thread.
class ModuleServer {
  public:
    enum class Reply {
        Answer,  // answer with Outcome::answer
        Silent,  // keep the connection open and never answer
        Vanish,  // hang up without answering, remove the endpoint and stop serving
    };
    struct Outcome {
        Reply reply = Reply::Answer;
        std::uint32_t answer = 1;
    };
    using Handler = std::function<Outcome(std::uint8_t* block, std::size_t blockSize)>;

    ModuleServer(std::string directory, std::string className, Handler handler);
    ~ModuleServer();
    ModuleServer(const ModuleServer&) = delete;
    ModuleServer& operator=(const ModuleServer&) = delete;

    // Creates the endpoint. False, with the reason in error, when the directory is not private
    // to this user or another module already serves the class.
    bool Listen(std::string& error);
    // Serves messages until stop() returns true (checked at least every 50 ms) or a handler
    // asked to vanish.
    void Run(const std::function<bool()>& stop);
    // Removes the endpoint and hangs up on every held connection.
    void Close();

  private:
    void ServeConnection(int connection);
    std::uint32_t ServeBlock(const std::string& blockName, Reply& reply);

    std::string directory_;
    std::string path_;
    Handler handler_;
    int listener_ = -1;
    bool vanished_ = false;
    std::vector<int> heldConnections_;
};
