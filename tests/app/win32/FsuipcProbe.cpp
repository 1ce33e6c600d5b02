// A second FSUIPC client process for the cross-process tests: opens its own client against the
// running module stand-in, polls the position the given number of times and exits 0 when every
// poll succeeded with the module's position, 1 otherwise.
//
//   lumeridan-win32-fsuipc-probe POLLS
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/FlightSample.h"
#include "links/fsuipc/FsuipcClient.h"
#include "links/fsuipc/FsuipcLink.h"

using namespace lumeridan;

int main(int argc, char** argv) {
    const int polls = argc > 1 ? std::atoi(argv[1]) : 1;
    CFSUIPC client(ProcessIpcPlatform(), RealSleeper());
    if (!client.Open()) {
        std::fprintf(stderr, "probe: open failed with %d\n", static_cast<int>(client.resultCode()));
        return 1;
    }
    FsuipcLink link(client, std::stop_token());
    int good = 0;
    for (int i = 0; i < polls; ++i) {
        const SampleRead read = link.ReadSample();
        if (read.outcome == SampleRead::Outcome::Sample &&
            std::fabs(read.sample.latitude - 47.25) < 1e-6 &&
            std::fabs(read.sample.longitude - 8.5) < 1e-6) {
            ++good;
        }
    }
    client.Close();
    std::printf("probe: %d of %d polls\n", good, polls);
    return good == polls ? 0 : 1;
}
