#include "app/qt/KeptSettings.h"

SavedSettings ReadKeptSettings(const QSettings& store) {
    SettingsMap saved;
    for (const QString& key : store.allKeys()) {
        // A value the store reads as something other than text (a list, a variant) reads as
        // empty text here, which the settings refuse like any other damage.
        saved[key.toStdString()] = store.value(key).toString().toStdString();
    }
    return ReadSavedSettings(saved);
}

bool WriteKeptSettings(QSettings& store, const SavedSettings& settings) {
    for (const auto& [key, text] : WriteSavedSettings(settings)) {
        store.setValue(QString::fromStdString(key), QString::fromStdString(text));
    }
    store.sync();
    return store.status() == QSettings::NoError && store.isWritable();
}
