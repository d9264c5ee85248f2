#pragma once

#include "foundation/PreferenceProperties.h"
#include "preferences/OldPreferences.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <optional>

// What the binary preferences file in `folder` holds now, read as the
// application reads it; nothing when it is missing or does not decode.
inline std::optional<PreferenceProperties> StoredPreferencesIn(const QString& folder,
                                                              const QString& appName = QStringLiteral("KorvelTarnix"))
{
    QFile file(QDir(folder).filePath(appName + QStringLiteral(" Prefs")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PreferenceProperties values;
    if (!OldPreferences::DecodePreferences(file.readAll(), values))
        return std::nullopt;
    return values;
}
