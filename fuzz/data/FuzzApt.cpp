#include "fuzz/data/FuzzInputParsers.h"

using namespace lumeridan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzParser(InputFormat::Apt, data, size);
}
