#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lumeridan {

// The local channel that stands in for the module's window on POSIX systems; both the client
// and module implementations build on these definitions (see docs/fsuipc-channel.md).
namespace posix_channel {

// Overrides where the endpoints live (a private directory, e.g. for tests).
inline constexpr const char* kDirectoryVariable = "LUMERIDAN_FSUIPC_DIR";
inline constexpr int kSendTimeoutMs = 2000;
inline constexpr std::size_t kRequestHeaderBytes = 16;
inline constexpr std::size_t kMaxBlockNameBytes = 255;
inline constexpr std::size_t kAnswerBytes = 4;

// $LUMERIDAN_FSUIPC_DIR, else $XDG_RUNTIME_DIR/lumeridan, else /tmp/lumeridan-<uid>.
std::string EndpointDirectory();
// True when path is a real directory (no symbolic link) owned by this user that nobody else may
// enter or list.
bool IsPrivateDirectory(const std::string& path);
// Creates the directory (mode 0700) when missing; true when it is then private.
bool PreparePrivateDirectory(const std::string& path);
// The socket standing in for the window of that class.
std::string EndpointPath(const std::string& directory, const std::string& className);

// The same non-zero number in every process for the same name, like a registered window message.
std::uint32_t MessageNumber(const std::string& name);
// The shared memory object behind a request block's name.
std::string SharedMemoryName(const std::string& blockName);

struct Request {
    std::uint32_t message = 0;
    std::uint32_t firstParameter = 0;   // the atom
    std::uint32_t secondParameter = 0;  // always 0
    std::string blockName;
};

// Header: message, first parameter, second parameter, name length (little-endian 32-bit each),
// then the name's bytes without a terminator.
std::string EncodeRequest(const Request& request);
// The request without its name, and the name's length; nullopt for a name longer than allowed.
std::optional<Request> DecodeRequestHeader(
    const std::array<std::uint8_t, kRequestHeaderBytes>& header, std::size_t& nameBytes);

}  // namespace posix_channel

}  // namespace lumeridan
