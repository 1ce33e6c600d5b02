#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "links/fsuipc/IpcPlatform.h"
#include "links/fsuipc/LocalChannel_posix.h"
#include "links/fsuipc/RequestBlock.h"

namespace lumeridan {

namespace {

using Clock = std::chrono::steady_clock;
using namespace posix_channel;

constexpr std::uint16_t kFirstAtom = 0xC000;

class Socket {
  public:
    Socket() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

SendResult Failed(int error) {
    SendResult result;
    result.lastError = static_cast<std::uint32_t>(error);
    return result;
}

// Waits for the 4-byte answer; a time-out or a stop is "no answer" (no error code), a peer that
// hangs up first is a failed send.
SendResult AwaitAnswer(int fd, const std::stop_token& stop) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
    // A stop shuts the connection down from the stopping thread, which wakes the wait below at
    // once (or keeps it from starting, when the stop came first).
    const std::stop_callback wake(stop, [fd] { shutdown(fd, SHUT_RDWR); });
    std::uint8_t answer[kAnswerBytes];
    std::size_t received = 0;
    while (received < kAnswerBytes) {
        if (stop.stop_requested()) {
            return Failed(0);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return Failed(0);
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (stop.stop_requested()) {
            return Failed(0);
        }
        if (ready < 0 && errno != EINTR) {
            return Failed(errno);
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = recv(fd, answer + received, kAnswerBytes - received, 0);
        if (got == 0) {
            return Failed(ECONNRESET);
        }
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            return Failed(errno);
        }
        received += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    SendResult result;
    result.delivered = true;
    result.answer = request_block::LoadLe32(answer);
    return result;
}

// Endpoints are Unix-domain sockets named after the window class inside a directory only this
// user can enter; atoms and the request block's shared memory are kept in local tables.
class PosixIpcPlatform final : public IpcPlatform {
  public:
    IpcWindow FindWindowByClass(const std::string& className) override {
        const std::string directory = EndpointDirectory();
        if (!IsPrivateDirectory(directory)) {
            return 0;
        }
        const std::string path = EndpointPath(directory, className);
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
            status.st_uid != geteuid()) {
            return 0;
        }
        std::lock_guard lock(mutex_);
        const auto known = std::find(windows_.begin(), windows_.end(), path);
        if (known == windows_.end()) {
            windows_.push_back(path);
            return windows_.size();
        }
        return static_cast<IpcWindow>(known - windows_.begin()) + 1;
    }

    std::uint32_t RegisterMessage(const std::string& name) override { return MessageNumber(name); }

    std::uint32_t CurrentProcessId() override { return static_cast<std::uint32_t>(getpid()); }

    std::uint16_t AddAtom(const std::string& name) override {
        std::lock_guard lock(mutex_);
        for (std::uint32_t atom = kFirstAtom; atom <= 0xFFFF; ++atom) {
            if (atoms_.emplace(static_cast<std::uint16_t>(atom), name).second) {
                return static_cast<std::uint16_t>(atom);
            }
        }
        return 0;
    }

    void DeleteAtom(std::uint16_t atom) override {
        std::lock_guard lock(mutex_);
        atoms_.erase(atom);
    }

    MappingResult CreateMapping(const std::string& name, std::uint32_t size) override {
        // Exclusive and owner-only: an existing object of the name is never taken over.
        const std::string objectName = SharedMemoryName(name);
        const int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            return {};
        }
        if (ftruncate(fd, size) != 0) {
            shm_unlink(objectName.c_str());
            close(fd);
            return {};
        }
        std::lock_guard lock(mutex_);
        const IpcMapping handle = static_cast<IpcMapping>(fd) + 1;
        mappings_[handle] = {fd, objectName, size};
        MappingResult result;
        result.handle = handle;
        return result;
    }

    std::uint8_t* MapView(IpcMapping mapping) override {
        std::lock_guard lock(mutex_);
        const auto found = mappings_.find(mapping);
        if (found == mappings_.end()) {
            return nullptr;
        }
        void* view = mmap(nullptr, found->second.size, PROT_READ | PROT_WRITE, MAP_SHARED,
                          found->second.fd, 0);
        if (view == MAP_FAILED) {
            return nullptr;
        }
        auto* bytes = static_cast<std::uint8_t*>(view);
        views_[bytes] = found->second.size;
        return bytes;
    }

    void UnmapView(std::uint8_t* view) override {
        std::lock_guard lock(mutex_);
        const auto found = views_.find(view);
        if (found != views_.end()) {
            munmap(view, found->second);
            views_.erase(found);
        }
    }

    void CloseMapping(IpcMapping mapping) override {
        std::lock_guard lock(mutex_);
        const auto found = mappings_.find(mapping);
        if (found != mappings_.end()) {
            shm_unlink(found->second.objectName.c_str());
            close(found->second.fd);
            mappings_.erase(found);
        }
    }

    SendResult Send(IpcWindow window, std::uint32_t message, std::uint16_t atom,
                    std::stop_token stop) override {
        Request request;
        request.message = message;
        request.firstParameter = atom;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        {
            std::lock_guard lock(mutex_);
            const auto name = atoms_.find(atom);
            if (window == 0 || window > windows_.size() || name == atoms_.end() ||
                windows_[window - 1].size() >= sizeof address.sun_path) {
                return Failed(EINVAL);
            }
            request.blockName = name->second;
            std::memcpy(address.sun_path, windows_[window - 1].c_str(),
                        windows_[window - 1].size() + 1);
        }
        Socket connection;
        if (connection.fd() < 0) {
            return Failed(errno);
        }
        if (connect(connection.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0) {
            return Failed(errno);
        }
        const std::string frame = EncodeRequest(request);
        const ssize_t written = ::send(connection.fd(), frame.data(), frame.size(), MSG_NOSIGNAL);
        if (written != static_cast<ssize_t>(frame.size())) {
            return Failed(written < 0 ? errno : EAGAIN);
        }
        return AwaitAnswer(connection.fd(), stop);
    }

  private:
    struct Mapping {
        int fd;
        std::string objectName;
        std::size_t size;
    };

    std::mutex mutex_;
    std::vector<std::string> windows_;
    std::map<std::uint16_t, std::string> atoms_;
    std::map<IpcMapping, Mapping> mappings_;
    std::map<std::uint8_t*, std::size_t> views_;
};

}  // namespace

IpcPlatform& ProcessIpcPlatform() {
    static PosixIpcPlatform platform;
    return platform;
}

}  // namespace lumeridan
