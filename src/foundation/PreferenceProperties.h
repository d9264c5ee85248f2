#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

// The settings that outlive a run: everything the preferences file stores.
// The application object inherits them through WindowServices, so every part
// reads and writes them by these names: the application object as its own
// fields (fLRFilePath), the windows below it through the services they were
// given (CheckedWindowServices().fLRFilePath).
//
// The constants are the values a first start uses. The four folder and file
// paths depend on where the application and the user's folders are, so they
// stay empty until start-up fills them in.
struct PreferenceProperties
{
    // Colon paths.
    QString fMeasurementFilePath;
    QString fLRFilePath;
    QString fACRFilePath;
    QString fPhocusFilePath;

    // 0 Lightroom, 1 Camera Raw, 2 Phocus.
    qint64 fPresetType = 0;
    // The launch update check runs when either switch is on.
    bool fCheckForUpdates = true;
    bool fCheckForUpgrades = true;
    // A YYYYMMDD date or the placeholder; plain ASCII.
    QString fCheckAfter = QStringLiteral("XXXXXXXX");
    // 0 Saturation, 1 Colorimetric, 2 Portrait.
    qint64 fSatMode = 0;
    qint64 fLinMode = 1;
    // The chart in use; exactly one of the three is on.
    bool fIs24PatchVersion = false;
    bool fIs48PatchVersion = true;
    bool fIs48MiniVersion = false;
    // Show the target-modes hint at start-up.
    bool fDSATargetTypeNag = true;

    // Reserved slots of the file. Nothing uses them; they are kept as the
    // bytes that were read so that a rewrite gives them back unchanged, also
    // when a damaged file put text there that is not valid UTF-8.
    std::array<QByteArray, 4> fOldPrefsReservedStrings;
    bool fOldPrefsReservedBoolean = false;
};
