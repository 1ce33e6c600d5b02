#include "app/web/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/options/OptionTable.h"

namespace lumeridan {

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A port alone, signed or not: "-1" is a port refused, not a host.
bool LooksLikePort(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    return AllDigits(text);
}

std::optional<std::string> ReadPort(const std::string& text, std::uint16_t& port) {
    std::int64_t value = 0;
    if (std::optional<std::string> refusal = ReadWholeNumber(text, 1, 65535, value)) {
        return "port " + *refusal;
    }
    port = static_cast<std::uint16_t>(value);
    return std::nullopt;
}

// Dotted decimal, four parts of 0 to 255 without leading zeros (which some read as octal).
bool IsIpv4(std::string_view text) {
    for (int parts = 1; parts <= 4; ++parts) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part.front() == '0') ||
            std::stoi(std::string(part)) > 255) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return parts == 4;
        }
        text.remove_prefix(dot + 1);
    }
    return false;
}

// How many 16-bit groups part ("1:2:ab") holds, or -1 when it is no such list; a dotted IPv4
// address may close the whole address and counts as two.
int HexGroups(std::string_view part, bool closesAddress) {
    int groups = 0;
    while (!part.empty()) {
        const std::size_t colon = part.find(':');
        const std::string_view group = part.substr(0, colon);
        if (colon == std::string_view::npos && closesAddress && IsIpv4(group)) {
            return groups + 2;
        }
        if (group.empty() || group.size() > 4 ||
            group.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos ||
            colon == part.size() - 1) {
            return -1;
        }
        ++groups;
        part.remove_prefix(colon == std::string_view::npos ? part.size() : colon + 1);
    }
    return groups;
}

// Without a zone: a link-local address is of no use in a browser's address bar.
bool IsIpv6(std::string_view text) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        return HexGroups(text, true) == 8;
    }
    if (text.find("::", gap + 1) != std::string_view::npos) {
        return false;
    }
    const int before = HexGroups(text.substr(0, gap), false);
    const int after = HexGroups(text.substr(gap + 2), true);
    return before >= 0 && after >= 0 && before + after <= 7;
}

bool IsLetterOrDigit(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Labels of letters, digits and inner hyphens; digits and dots alone are a mistyped address.
bool IsHostName(std::string_view text) {
    if (!text.empty() && text.back() == '.') {
        text.remove_suffix(1);  // a fully qualified name
    }
    if (text.empty() || text.size() > 253 ||
        text.find_first_not_of("0123456789.") == std::string_view::npos) {
        return false;
    }
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view label = text.substr(0, dot);
        const bool letterOrDigitAtEnds =
            !label.empty() && IsLetterOrDigit(label.front()) && IsLetterOrDigit(label.back());
        if (!letterOrDigitAtEnds || label.size() > 63 ||
            std::any_of(label.begin(), label.end(),
                        [](char c) { return !IsLetterOrDigit(c) && c != '-'; })) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(dot + 1);
    }
}

// The page's own URL ("http://127.0.0.1:8474/", as the program prints it) is taken as the
// address it names; any other scheme or a path is refused.
std::optional<std::string> WithoutUrl(std::string& text) {
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos) {
        return std::nullopt;
    }
    std::string name = text.substr(0, scheme);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name != "http") {
        return "give HOST:PORT without " + text.substr(0, scheme + 3);
    }
    text.erase(0, scheme + 3);
    const std::size_t path = text.find('/');
    if (path != std::string::npos && path + 1 != text.size()) {
        return "give HOST:PORT without the path " + text.substr(path);
    }
    text = text.substr(0, path);
    return std::nullopt;
}

bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1";
}

}  // namespace

std::optional<std::string> ParseWebAddress(const std::string& given, WebAddress& address) {
    std::string text = given;
    if (std::optional<std::string> refusal = WithoutUrl(text)) {
        return refusal;
    }
    if (text.empty()) {
        return std::string("a port or HOST:PORT is needed");
    }
    WebAddress read;
    read.port = kDefaultWebPort;
    std::string host = text;
    std::string port;
    bool bracketed = false;
    if (LooksLikePort(text)) {
        host.clear();
        port = text;
    } else if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            return "no ']' after the IPv6 address: \"" + text + "\"";
        }
        host = text.substr(1, close - 1);
        bracketed = true;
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
    if (bracketed && !IsIpv6(host)) {
        return "not an IPv6 address: \"" + host + "\"";
    }
    if (!bracketed && !host.empty()) {
        if (!IsIpv4(host) && !IsHostName(host)) {
            return "not a host name or address: \"" + host + "\"";
        }
    }
    if (!host.empty()) {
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

std::vector<std::string> WebPageUrls(const WebAddress& served,
                                     const std::vector<std::string>& localAddresses) {
    const auto url = [&served](const std::string& host) {
        return "http://" + FormatWebAddress({host, served.port}) + "/";
    };
    const bool everyIpv4 = served.host == "0.0.0.0";
    if (!everyIpv4 && served.host != "::") {
        return {url(served.host)};
    }
    std::vector<std::string> locals = localAddresses;
    // The addresses a tablet can reach first; this machine's own last.
    std::stable_partition(locals.begin(), locals.end(),
                          [](const std::string& local) { return !IsLoopback(local); });
    std::vector<std::string> urls;
    for (const std::string& local : locals) {
        if (!everyIpv4 || local.find(':') == std::string::npos) {
            urls.push_back(url(local));
        }
    }
    return urls;
}

}  // namespace lumeridan
