#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "links/flightgear/FlightGearEndpoint.h"
#include "tools/flightgear/FlightGearTool.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const FlightGearToolContext context{std::cout, std::cerr, RealSleeper(),
                                        [] { return interrupted != 0; },
                                        std::getenv(kFlightGearEndpointVariable)};
    return RunFlightGearTool(arguments, context);
}
