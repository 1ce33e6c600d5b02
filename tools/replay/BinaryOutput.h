#pragma once

namespace lumeridan {

// Makes standard output write bytes as given, so that each printed line ends in a bare line feed
// on every platform, as the output format promises.
void UseBinaryStandardOutput();

}  // namespace lumeridan
