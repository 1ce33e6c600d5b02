#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/TrackFile.h"
#include "links/xplane/UdpSocket.h"
#include "tools/xplane-standin/XPlaneStandin.h"
#include "tools/xplane-standin/XPlaneStandinOptions.h"

using namespace lumeridan;

namespace {

// Between passes: well below the shortest answer period a client can ask for in practice.
constexpr std::chrono::milliseconds kPassPause{2};

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) {
    stopSignalled = 1;
}

std::optional<std::vector<FlightSample>> LoadTrack(const std::string& path) {
    if (path.empty()) {
        return std::vector<FlightSample>{};
    }
    TrackParseResult parsed = ReadTrackFile(path);
    if (parsed.error) {
        std::cerr << path << ":" << parsed.error->lineNumber << ": " << parsed.error->reason
                  << "\n";
        return std::nullopt;
    }
    return std::move(parsed.samples);
}

// Opens socket on the listening address; prints the address taken, or why none was.
bool Listen(const XPlaneStandinOptions& options, UdpSocket& socket) {
    const std::optional<UdpAddress> address = ResolveUdpAddress({options.host, options.port});
    if (!address || !socket.Open(*address)) {
        std::cerr << "cannot listen on " << DescribeNetworkEndpoint({options.host, options.port})
                  << "\n";
        return false;
    }
    std::cout << "listening on "
              << DescribeNetworkEndpoint({options.host, socket.LocalAddress()->port}) << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const XPlaneStandinOptionsResult parsed =
        ParseXPlaneStandinOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error || parsed.options.help) {
        (parsed.error ? std::cerr : std::cout)
            << parsed.error.value_or("") << (parsed.error ? "\n" : "") << XPlaneStandinUsage();
        return parsed.error ? 2 : 0;
    }
    const XPlaneStandinOptions& options = parsed.options;
    std::optional<std::vector<FlightSample>> track = LoadTrack(options.trackPath);
    if (!track) {
        return 1;
    }
    const std::unique_ptr<UdpSocket> socket = MakeUdpSocket();
    const std::unique_ptr<UdpSocket> foreign = MakeUdpSocket();
    if (!Listen(options, *socket)) {
        return 1;
    }
    if (options.foreign && !foreign->Open(UdpAddress::AnyOf(socket->LocalAddress()->family))) {
        std::cerr << "cannot open the second socket of --foreign\n";
        return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    XPlaneStandin standin(options, std::move(*track), *socket, *foreign, std::cout,
                          std::chrono::steady_clock::now());
    while (stopSignalled == 0) {
        standin.Serve(std::chrono::steady_clock::now());
        std::this_thread::sleep_for(kPassPause);
    }
    return 0;
}
