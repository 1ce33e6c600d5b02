#pragma once

#include <QSettings>

#include "app/settings/SavedSettings.h"

// The settings kept between runs in a QSettings store: the user's ("Lumeridan", "Lumeridan"),
// an INI file under ~/.config on Linux, or any store a caller opens (tests use a file of
// their own).
SavedSettings ReadKeptSettings(const QSettings& store);
// False when the store could not be written (a read-only file, a directory in its place).
bool WriteKeptSettings(QSettings& store, const SavedSettings& settings);
