#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/options/OptionTable.h"
#include "core/DataFileSource.h"
#include "core/loader/NumberConversion.h"
#include "tools/data/DataCommands.h"
#include "tools/data/FileRules.h"
#include "tools/data/Landmark.h"
#include "tools/data/LandmarkSet.h"
#include "tools/data/LineReader.h"
#include "tools/data/TextRules.h"

namespace lumeridan {

namespace {

namespace fs = std::filesystem;

// What the programs' line buffer holds of a line.
constexpr std::size_t kLongestLine = 1023;

std::string_view TrimTrailing(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// What the C library's conversions (as the loader reads a field) make of a field, and whether
// the whole field was the number.
bool WholeInteger(std::string_view field) {
    const std::string text(field);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && errno == 0 && value >= INT32_MIN &&
           value <= INT32_MAX;
}

std::optional<double> WholeDecimal(std::string_view field) {
    const std::string text(field);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

std::optional<LandmarkKind> KindOfFile(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    for (int k = 0; k < kLandmarkKinds; ++k) {
        if (name == LandmarkFileName(static_cast<LandmarkKind>(k))) {
            return static_cast<LandmarkKind>(k);
        }
    }
    return std::nullopt;
}

struct FileCount {
    std::size_t landmarks = 0;
    std::size_t problems = 0;
    std::size_t duplicates = 0;
};

class Checker {
  public:
    explicit Checker(std::ostream& out) : out_(out) {}

    // Returns false when a line would not load as a landmark as intended.
    bool CheckFile(const std::string& path) {
        if (const std::optional<std::string> reason = UnreadableReason(path)) {
            return Fail(path, *reason);
        }
        const std::unique_ptr<ByteSource> source = OpenDataFile(path);
        if (!source) {
            return Fail(path, "cannot be opened");
        }
        const std::optional<LandmarkKind> kind = KindOfFile(path);
        // Duplicates are looked for among the landmarks of the file itself.
        LandmarkSet seen;
        FileCount count;
        LineReader lines(*source);
        std::string_view line;
        while (lines.Next(line)) {
            path_ = &path;
            lineNumber_ = lines.LineNumber();
            CheckLine(line, kind.value_or(LandmarkKind::Other), seen, count);
        }
        if (!lines.Problem().empty()) {
            out_ << FileLine(path, lines.ProblemLine()) << ": " << lines.Problem()
                 << "; the rest of the file was not checked\n";
            ++count.problems;
        }
        out_ << path << ": "
             << (kind ? LandmarkCount(count.landmarks, *kind)
                      : Counted(count.landmarks, "landmark", "landmarks"))
             << ", " << Counted(count.problems, "line", "lines") << " with problems, "
             << Counted(count.duplicates, "duplicate", "duplicates") << "\n";
        return count.problems == 0;
    }

  private:
    bool Fail(const std::string& path, const std::string& why) {
        out_ << path << ": " << why << "\n";
        return false;
    }

    void Report(const std::string& what) {
        out_ << FileLine(*path_, lineNumber_) << ": " << what << "\n";
    }

    void CheckLine(std::string_view line, LandmarkKind kind, LandmarkSet& seen, FileCount& count) {
        if (line.empty() || line.front() == '#') {
            return;
        }
        bool problem = false;
        const auto report = [this, &problem](const std::string& what) {
            Report(what);
            problem = true;
        };
        if (line.size() > kLongestLine) {
            report("longer than 1023 characters: only the first 1023 are read");
            line = line.substr(0, kLongestLine);
        }
        // The fields as the loader cuts them: the first four commas separate, the region is
        // the rest.
        std::array<std::string_view, 5> fields;
        std::size_t found = 0;
        std::string_view rest = line;
        for (; found < 4; ++found) {
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos) {
                break;
            }
            fields[found] = rest.substr(0, comma);
            rest.remove_prefix(comma + 1);
        }
        fields[found] = rest;
        if (found < 4) {
            report(Counted(found + 1, "field", "fields") +
                   " where 5 are needed (name,value,latitude,longitude,region); read as a " +
                   "landmark at 0,0 with the missing fields empty");
        }
        if (line.find('\r') != std::string_view::npos) {
            report(
                "a carriage return inside the line (line ends of CR alone?): the programs read "
                "what follows it as part of this line");
        }
        const std::string_view name = TrimTrailing(fields[0]);
        const std::string_view region = TrimTrailing(fields[4]);
        if (name.find_first_not_of(" \t") == std::string_view::npos) {
            report("empty name");
        } else if (name.front() == ' ' || name.front() == '\t') {
            report("the name starts with a blank, which the programs keep");
        }
        if (!IsValidUtf8(name) || !IsValidUtf8(region)) {
            report("the name or region is not valid UTF-8");
        }
        if (found >= 1 && !WholeInteger(TrimTrailing(fields[1]))) {
            report("value \"" + std::string(TrimTrailing(fields[1])) +
                   "\" is not a whole 32-bit number; the programs read " +
                   std::to_string(ConvertInteger(fields[1])));
        }
        std::optional<double> latitude;
        std::optional<double> longitude;
        if (found >= 2) {
            latitude = WholeDecimal(TrimTrailing(fields[2]));
            if (!latitude) {
                report("latitude \"" + std::string(TrimTrailing(fields[2])) +
                       "\" is not a decimal number");
            } else if (!(*latitude >= -90.0 && *latitude <= 90.0)) {
                report("latitude " + std::string(TrimTrailing(fields[2])) + " out of range");
            }
        }
        if (found >= 3) {
            longitude = WholeDecimal(TrimTrailing(fields[3]));
            if (!longitude) {
                report("longitude \"" + std::string(TrimTrailing(fields[3])) +
                       "\" is not a decimal number");
            } else if (!(*longitude >= -180.0 && *longitude <= 180.0)) {
                report("longitude " + std::string(TrimTrailing(fields[3])) + " out of range");
            }
        }
        if (problem) {
            ++count.problems;
            return;
        }
        ++count.landmarks;
        Landmark landmark;
        landmark.kind = kind;
        landmark.name = name;
        landmark.latitude = *latitude;
        landmark.longitude = *longitude;
        if (!seen.Add(std::move(landmark))) {
            Report("duplicate: \"" + std::string(name) + "\" again within " +
                   std::to_string(static_cast<int>(kMergeDistanceNm)) + " NM");
            ++count.duplicates;
        }
    }

    std::ostream& out_;
    const std::string* path_ = nullptr;
    std::uint64_t lineNumber_ = 0;
};

OptionTable MakeTable(bool& help) {
    OptionTable table;
    table.Flag("help", "show this help", [&help] { help = true; });
    return table;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    bool help = false;
    std::vector<std::string> files;
    if (std::optional<std::string> refusal = MakeTable(help).Parse(arguments, &files)) {
        err << Refusal("check", *refusal);
        return 2;
    }
    if (help) {
        out << CheckUsage();
        return 0;
    }
    if (files.empty()) {
        err << Refusal("check", "FILE: missing");
        return 2;
    }
    Checker checker(out);
    bool clean = true;
    for (const std::string& file : files) {
        clean = checker.CheckFile(file) && clean;
    }
    return clean ? 0 : 1;
}

std::string CheckUsage() {
    bool unused = false;
    return "usage: lumeridan-data check FILE... [options]\n" + MakeTable(unused).Help() +
           "Prints file:line: reason for each line the programs will not read as intended,\n"
           "each duplicate (same name within 2 NM), and a count per file. The exit status is 1\n"
           "when any line has a problem.\n";
}

}  // namespace lumeridan
