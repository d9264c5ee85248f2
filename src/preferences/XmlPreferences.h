#pragma once

#include "preferences/Preferences.h"

// The XML preferences store bound to the application object: a fixed table
// of keys, each tied to one of the application's settings, copied from the
// file into the settings (ReadPreferences) or from the settings into the file
// (WritePreferences).
//
//   key                  setting              kind
//   MeasurementFilePath  fMeasurementFilePath text
//   LRFilePath           fLRFilePath          text
//   ACRFilePath          fACRFilePath         text
//   PresetType           fPresetType          integer
//   CheckForUpdates      fCheckForUpdates     Boolean
//   CheckForUpgrades     fCheckForUpgrades    Boolean
//   CheckAfter           fCheckAfter          text
//   SatMode              fSatMode             integer
//   LinMode              fLinMode             integer
//
// Values are taken as they are, without range checks. A key the file lacks
// gives "", 0 or false.
class XmlPreferences : public Preferences
{
public:
    using Preferences::Preferences;

    // Sets every setting of the table from the file, one file read per key.
    // True on success; an unexpected error goes to the application's error
    // exit (which quits) and gives false, settings read until then keeping
    // their new values.
    bool ReadPreferences();
    // Stores every setting of the table in the file, one write per key and
    // one more at the end. Results as for ReadPreferences.
    bool WritePreferences();

protected:
    void SetDefaultValues() override;

private:
    qint64 fMyModuleNumber = 115;
};
