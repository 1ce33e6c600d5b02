#include "app/options/OptionTable.h"

#include <algorithm>
#include <charconv>

namespace lumeridan {

namespace {

constexpr std::size_t kHelpColumn = 28;
constexpr std::size_t kLineWidth = 79;

// Breaks text into lines that fit beside the help column, on spaces.
std::string Wrapped(const std::string& text) {
    std::string wrapped;
    std::size_t lineLength = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        if (lineLength > 0 && kHelpColumn + lineLength + 1 + word.size() > kLineWidth) {
            wrapped += '\n';
            wrapped.append(kHelpColumn, ' ');
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
        start = end + 1;
    }
    return wrapped;
}

bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

}  // namespace

void OptionTable::Flag(std::string name, std::string help, std::function<void()> set) {
    entries_.push_back({std::move(name), {}, std::move(help), std::move(set), {}});
}

void OptionTable::Value(std::string name, std::string valueName, std::string help, ValueTaker take,
                        Empty empty) {
    entries_.push_back(
        {std::move(name), std::move(valueName), std::move(help), {}, std::move(take), empty});
}

const OptionTable::Entry* OptionTable::Find(const std::string& name) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&name](const Entry& entry) {
        return "--" + entry.name == name;
    });
    return found != entries_.end() ? &*found : nullptr;
}

std::optional<std::string> OptionTable::Parse(const std::vector<std::string>& arguments,
                                              std::vector<std::string>* positional) const {
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        const std::size_t equals = argument.find('=');
        const bool inlineValue = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        const std::string name = inlineValue ? argument.substr(0, equals) : argument;
        const Entry* entry = Find(name);
        if (entry == nullptr) {
            if (LooksLikeOption(argument)) {
                return name + ": unknown option";
            }
            if (positional == nullptr) {
                return argument + ": unexpected argument";
            }
            positional->push_back(argument);
            continue;
        }
        if (entry->take == nullptr) {
            if (inlineValue) {
                return name + ": takes no value";
            }
            entry->set();
            continue;
        }
        if (!inlineValue && (at + 1 == arguments.size() || arguments[at + 1].rfind("--", 0) == 0)) {
            return name + ": missing value";
        }
        const std::string value = inlineValue ? argument.substr(equals + 1) : arguments[++at];
        if (value.empty() && entry->empty == Empty::Refused) {
            return name + ": empty value";
        }
        if (std::optional<std::string> refusal = entry->take(value)) {
            return name + ": " + *refusal;
        }
    }
    return std::nullopt;
}

std::string OptionTable::Help() const {
    std::string help;
    for (const Entry& entry : entries_) {
        std::string head = "  --" + entry.name;
        if (!entry.valueName.empty()) {
            head += " " + entry.valueName;
        }
        help += head;
        if (head.size() + 2 <= kHelpColumn) {
            help.append(kHelpColumn - head.size(), ' ');
        } else {
            help += '\n';
            help.append(kHelpColumn, ' ');
        }
        help += Wrapped(entry.help) + "\n";
    }
    return help;
}

std::optional<std::string> ReadWholeNumber(const std::string& text, std::int64_t minimum,
                                           std::int64_t maximum, std::int64_t& value) {
    std::int64_t read = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, read, 10);
    if (text.empty() || error != std::errc() || stop != end || read < minimum || read > maximum) {
        return "not a whole number from " + std::to_string(minimum) + " to " +
               std::to_string(maximum) + ": \"" + text + "\"";
    }
    value = read;
    return std::nullopt;
}

}  // namespace lumeridan
