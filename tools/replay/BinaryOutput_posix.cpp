#include "tools/replay/BinaryOutput.h"

namespace lumeridan {

// POSIX streams never translate line ends.
void UseBinaryStandardOutput() {}

}  // namespace lumeridan
