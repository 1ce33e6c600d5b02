#include "protocol/fsuipc/ModuleServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "links/fsuipc/LocalChannel_posix.h"
#include "links/fsuipc/RequestBlock.h"

namespace lumeridan {

using namespace posix_channel;

namespace {

constexpr int kStopPollMs = 50;
// How long a client may take to deliver its request once connected.
constexpr int kRequestTimeoutMs = 1000;

bool ReadFully(int fd, std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, kRequestTimeoutMs) <= 0) {
            return false;
        }
        const ssize_t got = recv(fd, bytes + done, size - done, 0);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(),
                std::min(path.size() + 1, sizeof address.sun_path - 1));
    return address;
}

// Whether a live module answers at path: a stale endpoint refuses the connection.
bool SomeoneListens(const std::string& path) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    const bool live =
        connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return live;
}

bool IsOwnSocket(const struct stat& status) {
    return S_ISSOCK(status.st_mode) && status.st_uid == geteuid();
}

// Why path cannot become the endpoint, or nothing once it is free: only a socket of this user's
// that nobody answers at is stale and removed; anything else there is left alone.
std::optional<std::string> ClearEndpoint(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    if (!IsOwnSocket(status)) {
        return path + " is taken by something that is not a socket of this user's";
    }
    if (SomeoneListens(path)) {
        return "another module already listens at " + path;
    }
    unlink(path.c_str());
    return std::nullopt;
}

bool IsBlockName(const std::string& name) {
    static const std::string prefix = "FsasmLib:IPC:";
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find('/') == std::string::npos;
}

}  // namespace

ModuleServer::ModuleServer(std::string directory, std::string className, Handler handler)
    : directory_(std::move(directory)),
      path_(EndpointPath(directory_, className)),
      handler_(std::move(handler)) {}

ModuleServer::~ModuleServer() {
    Close();
}

bool ModuleServer::Listen(std::string& error) {
    if (!PreparePrivateDirectory(directory_)) {
        error = directory_ + " is not a directory that only this user can enter";
        return false;
    }
    if (path_.size() >= sizeof(sockaddr_un{}.sun_path)) {
        error = path_ + " is too long for a socket name";
        return false;
    }
    if (!TakeLock(error)) {
        return false;
    }
    if (auto problem = ClearEndpoint(path_)) {
        error = *problem;
        Close();
        return false;
    }
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path_);
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot listen at " + path_ + ": " + std::strerror(errno);
        Close();
        return false;
    }
    struct stat created {};
    if (lstat(path_.c_str(), &created) == 0) {
        endpoint_ = FileIdentity{created.st_dev, created.st_ino};
    }
    if (listen(listener_, 8) != 0) {
        error = "cannot listen at " + path_ + ": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool ModuleServer::TakeLock(std::string& error) {
    // Two modules starting together could each find the other's socket not yet listening and
    // take it for a stale one; whoever holds the lock is the only one that may touch the path.
    const std::string lockPath = path_ + ".lock";
    lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) {
        error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "another module already listens at " + path_
                                     : "cannot lock " + lockPath + ": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

void ModuleServer::Run(const std::function<bool()>& stop) {
    while (listener_ >= 0 && !vanished_ && !(stop && stop())) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, kStopPollMs) <= 0) {
            continue;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            ServeConnection(connection);
        }
    }
    if (vanished_) {
        Close();
    }
}

void ModuleServer::ServeConnection(int connection) {
    std::array<std::uint8_t, kRequestHeaderBytes> header{};
    std::size_t nameBytes = 0;
    std::string name(kMaxBlockNameBytes, '\0');
    if (!ReadFully(connection, header.data(), header.size())) {
        close(connection);
        return;
    }
    std::optional<Request> request = DecodeRequestHeader(header, nameBytes);
    name.resize(nameBytes);
    if (!request ||
        !ReadFully(connection, reinterpret_cast<std::uint8_t*>(name.data()), nameBytes)) {
        close(connection);
        return;
    }
    // Like a window procedure: messages it does not know are answered with 0.
    Reply reply = Reply::Answer;
    const std::uint32_t answer =
        request->message == MessageNumber("FsasmLib:IPC") ? ServeBlock(name, reply) : 0;
    if (reply == Reply::Silent) {
        heldConnections_.push_back(connection);
        return;
    }
    if (reply == Reply::Answer) {
        std::uint8_t bytes[kAnswerBytes];
        request_block::StoreLe32(bytes, answer);
        send(connection, bytes, sizeof bytes, MSG_NOSIGNAL);
    }
    close(connection);
    vanished_ = reply == Reply::Vanish;
}

std::uint32_t ModuleServer::ServeBlock(const std::string& blockName, Reply& reply) {
    if (!IsBlockName(blockName)) {
        return 0;
    }
    const int fd = shm_open(SharedMemoryName(blockName).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) {
        return 0;
    }
    // Only a block of this user's, of the full size, is touched.
    struct stat status {};
    void* view = MAP_FAILED;
    if (fstat(fd, &status) == 0 && status.st_uid == geteuid() &&
        status.st_size >= static_cast<off_t>(request_block::kBlockSize)) {
        view = mmap(nullptr, request_block::kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (view == MAP_FAILED) {
        return 0;
    }
    const Outcome outcome = handler_(static_cast<std::uint8_t*>(view), request_block::kBlockSize);
    munmap(view, request_block::kBlockSize);
    reply = outcome.reply;
    return outcome.answer;
}

void ModuleServer::Close() {
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
    }
    RemoveOwnEndpoint();
    for (const int connection : heldConnections_) {
        close(connection);
    }
    heldConnections_.clear();
    if (lock_ >= 0) {
        close(lock_);
        lock_ = -1;
    }
}

void ModuleServer::RemoveOwnEndpoint() {
    if (!endpoint_) {
        return;
    }
    // Only the socket this server bound: whatever took its place since belongs to someone else.
    struct stat status {};
    if (lstat(path_.c_str(), &status) == 0 && status.st_dev == endpoint_->device &&
        status.st_ino == endpoint_->inode) {
        unlink(path_.c_str());
    }
    endpoint_.reset();
}

}  // namespace lumeridan
