#include "tools/replay/BinaryOutput.h"

// POSIX streams never translate line ends.
void UseBinaryStandardOutput() {}
