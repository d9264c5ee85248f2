/*
 * Lets a test play the application for foundation code. Constructing the object registers it
 * through SetAppServices and destroying it clears that registration, so it has to outlive the code
 * that calls on it. Requests are written down in public fields, and the answers come from other
 * fields that the test can set beforehand.
 */
#pragma once

#include "foundation/AppServices.h"
#include "foundation/LabColor.h"

#include <QRgb>
#include <functional>
#include <string>
#include <vector>

// Stands in for the application object in foundation tests: records what the
// foundation asks of it and answers from its fields.
class FakeAppServices : public AppServices
{
public:
    struct HandledException
    {
        std::string what;
        qint64 module;
        qint64 location;
        bool quit;
    };

    FakeAppServices() { SetAppServices(this); }
    ~FakeAppServices() override { SetAppServices(nullptr); }

    void HandleExceptionByCode(const std::exception& e, qint64 module, qint64 location,
                               bool quit) override
    {
        handled.push_back({e.what(), module, location, quit});
    }

    bool DoMatchRGBtoLab(const QRgb& colour, LabColor& lab) override
    {
        // Counted before the result is chosen, so refused matches show up too; a refusal leaves
        // lab as it was.
        ++matchCalls;
        if (!matchResult)
            return false;
        // The channels are passed through unconverted, so qRgb(10, 20, 30) comes back as L 10, a
        // 20, b 30.
        lab.L = float(qRed(colour));
        lab.a = float(qGreen(colour));
        lab.b = float(qBlue(colour));
        return true;
    }

    bool DoOpenImage(const QString& path) override
    {
        // An empty path is refused and leaves no entry in openedImages.
        if (path.isEmpty())
            return false;
        openedImages.push_back(path);
        return true;
    }
    void DoBeep() override { ++beeps; }
    QStringList OpenDocuments() const override { return openDocuments; }
    qint64 OpenDocumentsCount() const override { return openDocumentsCount; }
    QString ShortVersion() const override { return shortVersion; }
    QString ExecutableFile() const override { return executableFile; }

    std::vector<HandledException> handled;
    int matchCalls = 0;
    bool matchResult = true;
    std::vector<QString> openedImages;
    int beeps = 0;
    QStringList openDocuments;
    qint64 openDocumentsCount = 0;
    QString shortVersion = QStringLiteral("1.0");
    QString executableFile = QStringLiteral("/opt/KorvelTarnix/bin/KorvelTarnix");
};
