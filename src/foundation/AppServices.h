#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>
#include <exception>

class LabColor;

// What the foundation classes need of the application object. The application
// object implements it and registers itself; tests register a fake. Keeping it
// abstract lets foundation/ stay below app/ in the build.
class AppServices
{
public:
    virtual ~AppServices() = default;

    // The common fatal-error exit: names the exception, shows the message with
    // the "[mmm:lll]" code location, and quits when asked.
    virtual void HandleExceptionByCode(const std::exception& e, qint64 moduleNumber,
                                       qint64 locationNumber, bool quit) = 0;

    // Converts an 8-bit RGB colour (Adobe RGB (1998)) to Lab. On failure the
    // record is left unchanged and the result is false.
    virtual bool DoMatchRGBtoLab(const QRgb& colour, LabColor& lab) = 0;

    // Opens a document handed over by the system; an empty path gives false.
    virtual bool DoOpenImage(const QString& path) = 0;
    virtual void DoBeep() = 0;

    // Documents handed over before the main window existed.
    virtual QStringList OpenDocuments() const = 0;
    virtual qint64 OpenDocumentsCount() const = 0;

    // The application's short version string and its executable file.
    virtual QString ShortVersion() const = 0;
    virtual QString ExecutableFile() const = 0;
};

// The registered application object, or nullptr before one exists.
AppServices* appServices();
void SetAppServices(AppServices* services);
