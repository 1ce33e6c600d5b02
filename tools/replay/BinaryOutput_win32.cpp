#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "tools/replay/BinaryOutput.h"

namespace lumeridan {

// The C runtime opens standard output in text mode, which would turn each line feed into CR LF.
void UseBinaryStandardOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace lumeridan
