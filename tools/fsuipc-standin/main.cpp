#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "core/TrackFile.h"
#include "links/fsuipc/LocalChannel_posix.h"
#include "protocol/fsuipc/ModuleServer.h"
#include "tools/fsuipc-standin/FsuipcStandin.h"
#include "tools/fsuipc-standin/StandinOptions.h"

using namespace lumeridan;

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) {
    stopSignalled = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        ParseStandinOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << error << "\n" << kStandinUsage;
        return 2;
    }
    std::vector<FlightSample> track;
    if (!options->trackPath.empty()) {
        TrackParseResult parsed = ReadTrackFile(options->trackPath);
        if (parsed.error) {
            std::cerr << DescribeTrackError(options->trackPath, *parsed.error) << "\n";
            return 2;
        }
        track = std::move(parsed.samples);
    }
    FsuipcStandin standin(*options, std::move(track), std::cout);
    ModuleServer server(posix_channel::EndpointDirectory(), options->className,
                        [&standin](std::uint8_t* block, std::size_t blockSize) {
                            return standin.Serve(block, blockSize);
                        });
    if (!server.Listen(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::cerr << "serving as " << options->className << " in " << posix_channel::EndpointDirectory()
              << std::endl;
    server.Run([] { return stopSignalled != 0; });
    server.Close();
    return 0;
}
