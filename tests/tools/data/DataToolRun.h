#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/data/DataCommands.h"

namespace lumeridan {

// One run of lumeridan-data as the tests make it: what it returned and printed.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// The program with arguments, on a fixed day so that the files' headers are the same each run.
inline RunResult RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    DataToolEnvironment environment;
    environment.today = "2026-01-02";
    const int status = RunDataTool(arguments, out, err, environment);
    return {status, out.str(), err.str()};
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace lumeridan
