#include "links/fsuipc/LocalChannel_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "links/fsuipc/RequestBlock.h"

namespace lumeridan {

namespace posix_channel {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string EndpointDirectory() {
    const std::string chosen = EnvironmentValue(kDirectoryVariable);
    if (!chosen.empty()) {
        return chosen;
    }
    const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        return runtime + "/lumeridan";
    }
    return "/tmp/lumeridan-" + std::to_string(geteuid());
}

bool IsPrivateDirectory(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

bool PreparePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return IsPrivateDirectory(path);
}

std::string EndpointPath(const std::string& directory, const std::string& className) {
    return directory + "/" + className;
}

std::uint32_t MessageNumber(const std::string& name) {
    // FNV-1a folded into the range Windows uses for registered messages, 0xC000 to 0xFFFF.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return 0xC000u | (hash & 0x3FFFu);
}

std::string SharedMemoryName(const std::string& blockName) {
    return "/" + blockName;
}

std::string EncodeRequest(const Request& request) {
    std::string frame(kRequestHeaderBytes, '\0');
    auto* header = reinterpret_cast<std::uint8_t*>(frame.data());
    request_block::StoreLe32(header, request.message);
    request_block::StoreLe32(header + 4, request.firstParameter);
    request_block::StoreLe32(header + 8, request.secondParameter);
    request_block::StoreLe32(header + 12, static_cast<std::uint32_t>(request.blockName.size()));
    return frame + request.blockName;
}

std::optional<Request> DecodeRequestHeader(
    const std::array<std::uint8_t, kRequestHeaderBytes>& header, std::size_t& nameBytes) {
    nameBytes = request_block::LoadLe32(header.data() + 12);
    if (nameBytes > kMaxBlockNameBytes) {
        return std::nullopt;
    }
    Request request;
    request.message = request_block::LoadLe32(header.data());
    request.firstParameter = request_block::LoadLe32(header.data() + 4);
    request.secondParameter = request_block::LoadLe32(header.data() + 8);
    return request;
}

}  // namespace posix_channel

}  // namespace lumeridan
