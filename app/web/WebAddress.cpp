#include "app/web/WebAddress.h"

#include "app/options/OptionTable.h"

namespace lumeridan {

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<std::string> ReadPort(const std::string& text, std::uint16_t& port) {
    std::int64_t value = 0;
    if (std::optional<std::string> refusal = ReadWholeNumber(text, 1, 65535, value)) {
        return "port " + *refusal;
    }
    port = static_cast<std::uint16_t>(value);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseWebAddress(const std::string& text, WebAddress& address) {
    if (text.empty()) {
        return std::string("a port or HOST:PORT is needed");
    }
    WebAddress read;
    read.port = kDefaultWebPort;
    std::string host = text;
    std::string port;
    if (AllDigits(text)) {
        host.clear();
        port = text;
    } else if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            return "no ']' after the IPv6 address: \"" + text + "\"";
        }
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return "expected ':' after ']': \"" + text + "\"";
        }
        port = rest.empty() ? "" : rest.substr(1);
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        if (text.find(':') != colon) {
            return "put an IPv6 address in brackets, as [::1]:" + std::to_string(kDefaultWebPort);
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (!host.empty()) {
        if (host.find_first_of(" /?#@") != std::string::npos) {
            return "not a host name or address: \"" + host + "\"";
        }
        read.host = host;
    }
    if (!port.empty() || text.back() == ':') {
        if (std::optional<std::string> refusal = ReadPort(port, read.port)) {
            return refusal;
        }
    }
    address = read;
    return std::nullopt;
}

std::string FormatWebAddress(const WebAddress& address) {
    const bool v6 = address.host.find(':') != std::string::npos;
    return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

}  // namespace lumeridan
