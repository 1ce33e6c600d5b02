#pragma once

#include <string>

#include "app/settings/SavedSettings.h"

// The settings kept between runs: section [Settings] of %APPDATA%\Lumeridan\Lumeridan.ini.
// Where the folder cannot be found nothing is kept and every start shows the defaults.
class SettingsFile {
  public:
    SettingsFile();
    // Keeps them in folder\Lumeridan.ini instead (tests use a folder of their own).
    explicit SettingsFile(std::wstring folder);

    SavedSettings Read() const;
    void Write(const SavedSettings& settings) const;
    // Deletes the file: the next read gives the defaults.
    void Forget() const;

  private:
    std::wstring folder_;
    std::wstring path_;
};

// Whether the program was started with --reset-settings.
bool ResetSettingsAsked();
