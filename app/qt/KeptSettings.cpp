#include "app/qt/KeptSettings.h"

namespace lumeridan::qt {

std::optional<std::string> QSettingsStore::Read(const std::string& key) const {
    const QString name = QString::fromStdString(key);
    if (!settings_.contains(name)) {
        return std::nullopt;
    }
    // A value the store reads as something other than text (a list, a variant) reads as empty
    // text here, which the settings refuse like any other damage.
    return settings_.value(name).toString().toStdString();
}

void QSettingsStore::Write(const std::string& key, const std::string& text) {
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(text));
}

bool QSettingsStore::Kept() {
    settings_.sync();
    return settings_.status() == QSettings::NoError && settings_.isWritable();
}

SavedSettings ReadKeptSettings(QSettings& store) {
    return ReadSavedSettings(QSettingsStore(store));
}

bool WriteKeptSettings(QSettings& store, const SavedSettings& settings) {
    QSettingsStore kept(store);
    return WriteSavedSettings(kept, settings);
}

}  // namespace lumeridan::qt
