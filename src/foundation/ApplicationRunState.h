#pragma once

#include <QString>

#include <memory>

class CCurveMan;

// The application's state for one run, beside its stored settings
// (PreferenceProperties): what start-up found and what the run has done so
// far. Nothing here is written to the preferences file. The application
// object inherits it, so these are its own fields; the main window reads and
// sets them through MainWindowServices (the open-file dialog flag, the last
// photo folder, the reference values' lightness range, the tooltip switch).
struct ApplicationRunState
{
    QString fAppName;
    // True from the moment the quit was asked for: no new modal run starts.
    bool fQuitting = false;
    // The master tone curve of the adjusted picture; made at start-up.
    std::shared_ptr<CCurveMan> fCurveMan;

    // What the measurement file gave the last pipeline run: whether it
    // loaded, and the lightness range the photo's values were stretched by.
    bool fLabsLoaded = false;
    double fPhotoLabBlackL = 0;
    double fPhotoLabUpOffset = 0;
    double fPhotoLabUpStretch = 0;

    // Launch flags and display settings.
    bool fShowTestControls = false;
    bool fShowColorCoords = true;
    bool fShowTooltips = false;
    // Set while an open-file dialog runs: documents handed over meanwhile are
    // dropped.
    bool fIsDoingOpenDialog = false;
    // The folder of the photo opened last, by any road; the Open Image
    // dialog starts there. Empty until a photo opened.
    QString fLastPhotoFolder;

    // Folders, as POSIX paths; empty until start-up finds them.
    QString fWorkingSpacesFolder;
    QString fPreferencesFolder;
    // The preset last written and its name without extension.
    QString fPresetFile;
    QString fPresetFileName;
};
