#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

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

    // Takes the lock file "<class>.lock" beside the endpoint and creates the endpoint, replacing
    // a stale socket of this user's that nobody answers at. False, with the reason in error, when
    // the directory is not private to this user, another module already serves the class, or
    // something other than a socket is at the path; what it did not create is never removed.
    bool Listen(std::string& error);
    // Serves messages until stop() returns true (checked at least every 50 ms) or a handler
    // asked to vanish.
    void Run(const std::function<bool()>& stop);
    // Removes the endpoint it created, hangs up on every held connection and lets go of the lock.
    void Close();

  private:
    struct FileIdentity {
        unsigned long long device;
        unsigned long long inode;
    };

    bool TakeLock(std::string& error);
    void RemoveOwnEndpoint();
    void ServeConnection(int connection);
    std::uint32_t ServeBlock(const std::string& blockName, Reply& reply);

    std::string directory_;
    std::string path_;
    Handler handler_;
    int listener_ = -1;
    int lock_ = -1;
    std::optional<FileIdentity> endpoint_;  // the socket it bound, while it is in place
    bool vanished_ = false;
    std::vector<int> heldConnections_;
};

}  // namespace lumeridan
