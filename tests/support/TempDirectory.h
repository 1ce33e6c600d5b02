#pragma once

#include <filesystem>
#include <string>

namespace lumeridan {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes away.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes content (bytes as given) to name inside the directory and returns its full path.
    std::string WriteFile(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path path_;
};

}  // namespace lumeridan
