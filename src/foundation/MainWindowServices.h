#pragma once

#include "foundation/ApplicationRunState.h"
#include "foundation/WindowServices.h"

#include <QRgb>
#include <QString>

class IccProfile;
class LabColor;
class QMenuBar;
struct ColourSettings;

// What the main window needs of the application object: all that the other
// windows get (WindowServices, with the stored settings), the run's state
// (inherited, under the names the application object gives it) and the few
// operations of the application the window starts. The application object
// implements it and hands itself to the window when it makes it; the window
// keeps no other road to it, so mainwindow/ builds below app/.
class MainWindowServices : public WindowServices, public ApplicationRunState
{
public:
    // --- Commands the window starts -------------------------------------------
    // The quit after a failure the run cannot go on from (a file it needs is
    // missing): as DoQuit, but the process ends with a failure status, so
    // that whoever started it sees that it failed.
    virtual void DoQuitAfterFailure() = 0;
    // Runs the Preferences window; its OK writes the settings itself.
    virtual void DoPrefs() = 0;
    // Reads the reference measurement file into the main window's chart
    // records; `ok` tells whether the pipeline can go on.
    virtual bool DoLoadMeasurements(bool askUser, bool& ok) = 0;
    // Asks for a name and writes the preset of the chosen kind; true once the
    // file is written.
    virtual bool DoSavePreset() = 0;
    // Shows the help page of that name, or tells the user it is missing.
    virtual void DisplayHelpFile(const QString& pageName) = 0;
    // Told the display profile after every move of the window.
    virtual void DoUpdateDisplayProfileDisplay(const IccProfile& profile) = 0;
    // The application's menu bar, put on the window when it is built, or
    // nullptr for none. It stays the application's: the window gives it back
    // when it goes.
    virtual QMenuBar* MainMenuBar() = 0;

    // --- Texts -----------------------------------------------------------------
    virtual QString GetVersionString(const QString& prefix, bool withStageWord) const = 0;
    virtual QString ReformatString(const QString& text) const = 0;

    // --- Presets and colour ------------------------------------------------------
    virtual bool UseLRPresetFile() const = 0;
    virtual bool UseACRPresetFile() const = 0;
    // Lab to an 8-bit Adobe RGB (1998) colour; false (and the colour
    // untouched) when there is no transform.
    virtual bool DoMatchLabToRGB(const LabColor& lab, QRgb& colour) = 0;
    // The working-space profiles and transforms of the run.
    virtual const ColourSettings& Colour() const = 0;
};
