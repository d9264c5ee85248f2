#pragma once

#include "foundation/AppServices.h"
#include "foundation/PreferenceProperties.h"

#include <QString>
#include <QtGlobal>
#include <exception>

class QUrl;

// What the Preferences, averaging and update windows need of the application
// object: the stored settings (inherited, under the names the application
// object gives them), the saving of the preferences file, the shared
// messages and a few facts about the run, besides what the foundation classes
// need of it (AppServices: the error exit, the beep). The application object
// implements it and registers itself; tests register a small fake. Keeping it
// abstract lets those windows stay below app/ in the build.
class WindowServices : public AppServices, public PreferenceProperties
{
public:
    virtual ~WindowServices() = default;

    // Writes the preferences file from the settings; the first form shows a
    // failure to the user, the second hands its text back instead.
    virtual bool PrefsWrite() = 0;
    virtual bool PrefsWrite(QString* failure) = 0;

    // True when the user pressed Cancel.
    virtual bool DoAlert(const QString& text, bool showDontShow, bool withCancel) = 0;
    // In: the offered default; out: the answer ("" when cancelled). True when
    // the user cancelled.
    virtual bool DoTextPrompt(const QString& prompt, QString& text, bool unused) = 0;
    // The one orderly exit.
    virtual void DoQuit() = 0;
    // Runs the main window's pipeline again, after the measurement file or the
    // linearisation changed; nothing while there is no main window.
    virtual void RunPipeline() = 0;
    // The exit for an exception nobody caught; true when dealt with.
    virtual bool Event_UnhandledException(const std::exception& e) = 0;
    // True from the moment the quit was asked for: no new modal run starts.
    virtual bool Quitting() const = 0;
    // Hands a web page or a folder to the desktop; false when nothing opened.
    virtual bool OpenUrl(const QUrl& url) = 0;

    virtual QString GetUUID() const = 0;
    // Cleans a typed file name; true when it changed.
    virtual bool DoStripIllegalChars(QString& name) = 0;

    // The defaults of the stored paths, as colon paths.
    virtual QString DefaultMeasurementFilePath() const = 0;
    virtual QString DefaultLRFolderPath() const = 0;
    virtual QString DefaultACRFolderPath() const = 0;
    virtual QString DefaultPhocusFolderPath() const = 0;

    // The application's name as messages show it.
    virtual QString AppName() const = 0;
    // The preset kind the averaging window is opened for (0 Lightroom,
    // 1 Camera Raw, 2 Phocus).
    virtual qint64 AverageType() const = 0;
    // Set while an open-file dialog runs: documents handed over meanwhile are
    // dropped.
    virtual void SetDoingOpenDialog(bool running) = 0;

    // The running version's numbers.
    virtual int MajorVersion() const = 0;
    virtual int MinorVersion() const = 0;
    virtual int BugVersion() const = 0;
    virtual int StageCode() const = 0;
    virtual int NonReleaseVersion() const = 0;
};

// The registered application object, or nullptr before one exists.
WindowServices* windowServices();
void SetWindowServices(WindowServices* services);
// The registered application object; throws NilObjectException ("no
// application object") when there is none, which the caller's guard reports
// with its own code location.
WindowServices& CheckedWindowServices();
