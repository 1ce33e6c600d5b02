#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumeridan {

// The three landmark files the programs read, one per kind.
enum class LandmarkKind { City, Mountain, Other };
constexpr int kLandmarkKinds = 3;

// The file a kind is written to and read from: "Lumeridan_Cities.csv" and so on.
const char* LandmarkFileName(LandmarkKind kind);
// "1 city", "2 cities", "1 mountain", "1 other" and so on.
std::string LandmarkCount(std::size_t count, LandmarkKind kind);

// One landmark as an input gives it, before its texts are cleaned for the data file.
struct Landmark {
    LandmarkKind kind = LandmarkKind::Other;
    std::string name;
    std::int32_t value = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::string region;
    // ISO 3166 alpha-2 code when the source gives one, for the country filter.
    std::string country;
    // A simulator's airport code (apt.dat): an airport of the same code from a later file
    // replaces this one, as a custom airport replaces the global one in the simulator.
    std::string ident;
    // False for such an airport that is not to be written (a type not chosen, no position): it
    // only replaces.
    bool taken = true;
};

// Where an input's landmarks go; the parser keeps nothing of them.
using LandmarkSink = std::function<void(Landmark&&)>;

// A problem with an input, said as "line N: what" by whoever knows the file's name.
struct InputProblem {
    std::uint64_t line = 0;  // 0: the file as a whole
    std::string what;
};

}  // namespace lumeridan
