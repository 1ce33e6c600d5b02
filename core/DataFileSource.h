#pragma once

#include <memory>
#include <string>

#include "ByteSource.h"

namespace lumeridan {

// Opens path as a landmark data file. Only a regular file will do: the path is opened without
// waiting (a FIFO with no writer must not hang the worker) and anything that is not a regular
// file (a FIFO, a device such as /dev/zero, a directory) is refused like a missing file, as is
// a file that cannot be opened. Others may go on reading and writing the file meanwhile.
std::unique_ptr<ByteSource> OpenDataFile(const std::string& path);

}  // namespace lumeridan
