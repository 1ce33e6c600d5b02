#pragma once

#include <optional>
#include <string>

namespace lumeridan {

// Where the settings are kept from one run to the next: a QSettings store for the Qt dialog, an
// INI file for the Win32 one. Keys and texts are those of SavedSettings, whatever the store.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // The text kept under key, or nothing when the store holds none.
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const std::string& text) = 0;
    // Forgets everything kept: the next start shows the defaults.
    virtual void RemoveAll() = 0;
    // Whether what was written so far is kept (a read-only file, a directory in the file's place
    // keep nothing).
    virtual bool Kept() = 0;
    // Where the store is, for the pilot's message when it keeps nothing.
    virtual std::string Place() const = 0;
};

}  // namespace lumeridan
