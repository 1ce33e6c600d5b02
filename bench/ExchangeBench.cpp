// lumeridan-bench-exchange: one FSUIPC poll (six reads in one exchange) over the POSIX channel,
// served by the stand-in module on another thread and, given its program, in a process of its
// own, against bare request/answer round trips over the same kind of socket: the floor any
// exchange over that channel stands on.
//
//   lumeridan-bench-exchange [--standin PROGRAM] [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "core/Sleeper.h"
#include "links/fsuipc/FsuipcClient.h"
#include "links/fsuipc/FsuipcLink.h"
#include "links/fsuipc/IpcPlatform.h"
#include "links/fsuipc/LocalChannel_posix.h"
#include "protocol/fsuipc/ModuleServer.h"
#include "tools/fsuipc-standin/FsuipcStandin.h"

using namespace lumeridan;

namespace {

using namespace posix_channel;

constexpr int kStopPollMs = 50;
// The length of a request block's name as the client makes them.
const std::string kBlockName = "FsasmLib:IPC:" + std::to_string(getpid()) + ":1";

std::string endpointDirectory;
std::string standinProgram;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool SendAll(int fd, const void* bytes, std::size_t size) {
    return send(fd, bytes, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

// Blocking reads until size bytes arrived; false when the peer hung up first.
bool ReceiveAll(int fd, void* bytes, std::size_t size) {
    auto* into = static_cast<std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, kSendTimeoutMs) <= 0) {
            return false;
        }
        const ssize_t got = recv(fd, into + done, size - done, 0);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The bare server: reads a request frame of the client's size and answers four bytes, with no
// shared memory and no handler, either once per connection or many times on one connection.
class EchoServer {
  public:
    explicit EchoServer(bool persistent)
        : path_(EndpointPath(endpointDirectory, persistent ? "ECHO_KEPT" : "ECHO")),
          listener_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)),
          frameBytes_(EncodeRequest(Request{1, 2, 0, kBlockName}).size()) {
        unlink(path_.c_str());
        const sockaddr_un address = AddressOf(path_);
        if (bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                0 &&
            listen(listener_.get(), 8) == 0) {
            thread_ = std::thread([this, persistent] { Serve(persistent); });
        }
    }
    ~EchoServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        unlink(path_.c_str());
    }
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    bool Listening() const { return thread_.joinable(); }
    const std::string& path() const { return path_; }
    std::size_t frameBytes() const { return frameBytes_; }

  private:
    void Serve(bool persistent) {
        while (!stop_) {
            pollfd waiting{listener_.get(), POLLIN, 0};
            if (poll(&waiting, 1, kStopPollMs) <= 0) {
                continue;
            }
            FileDescriptor connection(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            while (connection.get() >= 0 && Answer(connection.get()) && persistent && !stop_) {
            }
        }
    }

    bool Answer(int connection) {
        std::array<std::uint8_t, kRequestHeaderBytes + kMaxBlockNameBytes> frame{};
        const std::uint8_t answer[kAnswerBytes] = {1, 0, 0, 0};
        return ReceiveAll(connection, frame.data(), frameBytes_) &&
               SendAll(connection, answer, sizeof answer);
    }

    std::string path_;
    FileDescriptor listener_;
    std::size_t frameBytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One request and its answer on a connected socket.
bool RoundTrip(int fd, const std::string& frame) {
    std::uint8_t answer[kAnswerBytes];
    return SendAll(fd, frame.data(), frame.size()) && ReceiveAll(fd, answer, sizeof answer);
}

int Connect(const std::string& path) {
    // Non-blocking, as the client's own socket is.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = AddressOf(path);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void BM_FloorConnectionPerRequest(benchmark::State& state) {
    EchoServer server(false);
    const std::string frame = EncodeRequest(Request{1, 2, 0, kBlockName});
    for (auto _ : state) {
        FileDescriptor connection(Connect(server.path()));
        if (connection.get() < 0 || !RoundTrip(connection.get(), frame)) {
            state.SkipWithError("the echo server did not answer");
            break;
        }
    }
}

void BM_FloorKeptConnection(benchmark::State& state) {
    EchoServer server(true);
    const std::string frame = EncodeRequest(Request{1, 2, 0, kBlockName});
    FileDescriptor connection(Connect(server.path()));
    for (auto _ : state) {
        if (connection.get() < 0 || !RoundTrip(connection.get(), frame)) {
            state.SkipWithError("the echo server did not answer");
            break;
        }
    }
}

// The stand-in module serving on its own thread, as it would in its own process.
class StandinThread {
  public:
    StandinThread()
        : standin_(StandinOptions{}, {}, quiet_),
          server_(endpointDirectory, StandinOptions{}.className,
                  [this](std::uint8_t* block, std::size_t blockSize) {
                      return standin_.Serve(block, blockSize);
                  }) {
        std::string error;
        if (server_.Listen(error)) {
            thread_ = std::thread([this] { server_.Run([this] { return stop_.load(); }); });
        } else {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
    }
    ~StandinThread() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        server_.Close();
    }
    StandinThread(const StandinThread&) = delete;
    StandinThread& operator=(const StandinThread&) = delete;

    bool Listening() const { return thread_.joinable(); }

  private:
    std::ostringstream quiet_;
    FsuipcStandin standin_;
    ModuleServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Polls through a client of the module serving in directory until the benchmark has its figure.
void MeasurePolls(benchmark::State& state, const std::string& directory) {
    setenv(kDirectoryVariable, directory.c_str(), 1);
    CFSUIPC client(ProcessIpcPlatform(), NoSleeper());
    if (!client.Open()) {
        state.SkipWithError("the client could not open the stand-in");
        return;
    }
    FsuipcLink link(client, std::stop_token());
    long samples = 0;
    for (auto _ : state) {
        samples += link.ReadSample().outcome == SampleRead::Outcome::Sample ? 1 : 0;
    }
    if (samples != static_cast<long>(state.iterations())) {
        state.SkipWithError("a poll failed");
    }
    client.Close();
}

void BM_FsuipcPoll(benchmark::State& state) {
    StandinThread module;
    if (!module.Listening()) {
        state.SkipWithError("the stand-in could not listen");
        return;
    }
    MeasurePolls(state, endpointDirectory);
}

// The stand-in program in a process of its own, as the module runs inside the simulator's.
class StandinProcess {
  public:
    explicit StandinProcess(const std::string& directory) {
        mkdir(directory.c_str(), 0700);
        pid_ = fork();
        if (pid_ == 0) {
            setenv(kDirectoryVariable, directory.c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(standinProgram.c_str(), standinProgram.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ready_ = pid_ > 0 && AwaitEndpoint(EndpointPath(directory, StandinOptions{}.className));
    }
    ~StandinProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool Ready() const { return ready_; }

  private:
    static bool AwaitEndpoint(const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        struct stat status {};
        while (lstat(path.c_str(), &status) != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    pid_t pid_ = -1;
    bool ready_ = false;
};

void BM_FsuipcPollStandinProcess(benchmark::State& state) {
    const std::string directory = endpointDirectory + "/process";
    StandinProcess module(directory);
    if (!module.Ready()) {
        state.SkipWithError("the stand-in program did not start");
        return;
    }
    MeasurePolls(state, directory);
}

// Both ends run in this process, so its CPU time is the work of a whole round trip, a figure that
// other programs on the machine disturb far less than the wall clock.
BENCHMARK(BM_FsuipcPoll)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FloorConnectionPerRequest)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FloorKeptConnection)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A private directory of our own, so the benchmark never meets a module that happens to run.
    char directory[] = "/tmp/lumeridan-bench-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    endpointDirectory = directory;
    if (argc == 3 && std::strcmp(argv[1], "--standin") == 0) {
        standinProgram = argv[2];
        benchmark::RegisterBenchmark("BM_FsuipcPollStandinProcess", BM_FsuipcPollStandinProcess)
            ->UseRealTime();
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--standin PROGRAM] [benchmark flags]\n", argv[0]);
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(directory);
    return 0;
}
