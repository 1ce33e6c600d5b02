#include "app/install/StartWithSimulators.h"

namespace lumeridan {

// The simulators that keep an exe.xml run on Windows only.
std::vector<SimulatorLaunchFile> SimulatorLaunchFiles() {
    return {};
}

}  // namespace lumeridan
