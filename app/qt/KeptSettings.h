#pragma once

#include <QSettings>

#include "app/settings/SavedSettings.h"
#include "app/settings/SettingsStore.h"

namespace lumeridan::qt {

// The settings kept between runs in a QSettings store: the user's ("Lumeridan", "Lumeridan"),
// an INI file under ~/.config on Linux, or any store a caller opens (tests use a file of
// their own).
class QSettingsStore final : public SettingsStore {
  public:
    explicit QSettingsStore(QSettings& settings) : settings_(settings) {}

    std::optional<std::string> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::string& text) override;
    void RemoveAll() override { settings_.clear(); }
    bool Kept() override;
    std::string Place() const override { return settings_.fileName().toStdString(); }

  private:
    QSettings& settings_;
};

SavedSettings ReadKeptSettings(QSettings& store);
// False when the store could not be written (a read-only file, a directory in its place).
bool WriteKeptSettings(QSettings& store, const SavedSettings& settings);

}  // namespace lumeridan::qt
