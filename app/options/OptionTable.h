#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumeridan {

// The command line of every program: a table of --options, each a flag or one value (as the next
// argument or after '='), read in one way and described in one --help format. Each program keeps
// its own bounds in the takers it adds.
class OptionTable {
  public:
    // Takes an option's value; returns why it is refused, or nothing.
    using ValueTaker = std::function<std::optional<std::string>(const std::string& value)>;

    // --name: runs set.
    void Flag(std::string name, std::string help, std::function<void()> set);
    // Whether an option takes "" as its value: most cannot mean anything by it, and a value left
    // empty by a shell variable that was never set is better refused than read as the default.
    enum class Empty { Refused, Taken };

    // --name VALUE: hands VALUE to take. valueName says what it is in --help ("NM", "FILE").
    // A VALUE that begins with "--" is another option, so this one lacks its value; a value that
    // really begins so is given after '=' ("--name=--odd").
    void Value(std::string name, std::string valueName, std::string help, ValueTaker take,
               Empty empty = Empty::Refused);

    // Reads arguments (without the program's name). Arguments that are no option go to
    // positional when given, and are refused otherwise. Returns the first problem, beginning
    // with the option's name ("--range: ..."), or nothing.
    std::optional<std::string> Parse(const std::vector<std::string>& arguments,
                                     std::vector<std::string>* positional = nullptr) const;

    // One line per option, in the order they were added: "  --name VALUE  help".
    std::string Help() const;

  private:
    struct Entry {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
        std::function<void()> set;
        ValueTaker take;
        Empty empty = Empty::Refused;
    };

    const Entry* Find(const std::string& name) const;

    std::vector<Entry> entries_;
};

// Reads text as a whole decimal number within [minimum, maximum] into value; returns why it is
// refused, or nothing.
std::optional<std::string> ReadWholeNumber(const std::string& text, std::int64_t minimum,
                                           std::int64_t maximum, std::int64_t& value);

}  // namespace lumeridan
