#pragma once

#include <string>

#include "app/settings/SavedSettings.h"
#include "app/settings/SettingsStore.h"

namespace lumeridan::win32 {

// The settings kept between runs: section [Settings] of %APPDATA%\Lumeridan\Lumeridan.ini.
// Where the folder cannot be found nothing is kept and every start shows the defaults.
class SettingsFile final : public SettingsStore {
  public:
    SettingsFile();
    // Keeps them in folder\Lumeridan.ini instead (tests use a folder of their own).
    explicit SettingsFile(std::wstring folder);

    std::optional<std::string> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::string& text) override;
    // Deletes the file.
    void RemoveAll() override;
    bool Kept() override;
    std::string Place() const override;

    SavedSettings Read() const { return ReadSavedSettings(*this); }
    void Write(const SavedSettings& settings) { WriteSavedSettings(*this, settings); }
    void Forget() { RemoveAll(); }

  private:
    std::wstring folder_;
    std::wstring path_;
    bool allWritten_ = true;  // since Kept was last asked
};

// Whether the program was started with --reset-settings.
bool ResetSettingsAsked();

}  // namespace lumeridan::win32
