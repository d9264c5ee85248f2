/*
 * Plays the application for windows under test without showing a dialog, quitting or opening a
 * link. The object registers itself with SetWindowServices for its lifetime, so it must exist
 * before a window asks for its services and outlive that window's last call. A test sets the
 * answer fields first, runs the window, then reads the counters and lists, which keep growing
 * until the test resets them.
 */
#pragma once

#include "foundation/WindowServices.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Stands in for the application object in tests of the Preferences,
// averaging and update windows: answers from its fields and counts what the
// windows asked of it. The stored settings are the inherited fields.
class FakeWindowServices : public WindowServices
{
public:
    FakeWindowServices() { SetWindowServices(this); }
    ~FakeWindowServices() override { SetWindowServices(nullptr); }
    // A copy would not be registered, yet its destructor would clear the registration of the
    // original.
    FakeWindowServices(const FakeWindowServices&) = delete;
    FakeWindowServices& operator=(const FakeWindowServices&) = delete;

    // Goes through the other overload, so both forms are counted and fail alike.
    bool PrefsWrite() override { return PrefsWrite(nullptr); }
    bool PrefsWrite(QString* failure) override
    {
        ++prefsWrites;
        // The reason is stored only when the write is set to fail and the caller passed a place
        // for it; on success the caller's string keeps its old value.
        if (!prefsWriteFailure.isEmpty() && failure)
            *failure = prefsWriteFailure;
        return prefsWriteFailure.isEmpty();
    }
    bool DoAlert(const QString& text, bool, bool withCancel) override
    {
        alerts << text;
        // True means cancelled. An alert without a Cancel button cannot be, so alertCancels has no
        // effect on it.
        return withCancel && alertCancels;
    }
    // Hands out the queued answers in turn; with none left the prompt is
    // cancelled.
    bool DoTextPrompt(const QString& prompt, QString& text, bool) override
    {
        prompts << prompt;
        if (promptAnswers.isEmpty()) {
            // The text the caller offered as a default is lost on a cancel, so callers must go by
            // the result.
            text.clear();
            return true;
        }
        // False means the person confirmed. Each answer serves one prompt, in the order the test
        // queued them.
        text = promptAnswers.takeFirst();
        return false;
    }
    void DoBeep() override { ++beeps; }
    void DoQuit() override
    {
        ++quits;
        // From here on Quitting() answers true, until the test sets the field back.
        quitting = true;
    }
    void RunPipeline() override { ++pipelineRuns; }
    bool Event_UnhandledException(const std::exception& e) override
    {
        // Shares its list with HandleExceptionByCode, so a test finds errors from either route in
        // the order they came.
        unhandled << QString::fromUtf8(e.what());
        return true;
    }
    bool Quitting() const override { return quitting; }
    bool OpenUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QString GetUUID() const override { return QStringLiteral("00000000-0000-0000-0000-000000000001"); }
    bool DoStripIllegalChars(QString&) override { return false; }
    QString DefaultMeasurementFilePath() const override { return defaultMeasurementFile; }
    QString DefaultLRFolderPath() const override { return defaultLRFolder; }
    QString DefaultACRFolderPath() const override { return defaultACRFolder; }
    QString DefaultPhocusFolderPath() const override { return defaultPhocusFolder; }
    QString AppName() const override { return QStringLiteral("KorvelTarnix"); }
    qint64 AverageType() const override { return averageType; }
    void SetDoingOpenDialog(bool running) override { doingOpenDialog = running; }
    // What the foundation classes ask (AppServices); these windows never do.
    void HandleExceptionByCode(const std::exception& e, qint64, qint64, bool) override
    {
        unhandled << QString::fromUtf8(e.what());
    }
    bool DoMatchRGBtoLab(const QRgb&, LabColor&) override { return false; }
    bool DoOpenImage(const QString&) override { return false; }
    QStringList OpenDocuments() const override { return {}; }
    qint64 OpenDocumentsCount() const override { return 0; }
    QString ShortVersion() const override { return QStringLiteral("1.6"); }
    QString ExecutableFile() const override { return {}; }
    int MajorVersion() const override { return version[0]; }
    int MinorVersion() const override { return version[1]; }
    int BugVersion() const override { return version[2]; }
    int StageCode() const override { return version[3]; }
    int NonReleaseVersion() const override { return version[4]; }

    int prefsWrites = 0;
    // Empty: the write succeeds.
    QString prefsWriteFailure;
    QStringList alerts;
    bool alertCancels = false;
    QStringList prompts;
    QStringList promptAnswers;
    int beeps = 0;
    int quits = 0;
    bool quitting = false;
    QStringList unhandled;
    QList<QUrl> opened;
    QString defaultMeasurementFile = QStringLiteral("Linux:opt:KorvelTarnix:Support:Defaults.txt");
    QString defaultLRFolder = QStringLiteral("Linux:data:Lightroom:");
    QString defaultACRFolder = QStringLiteral("Linux:data:CameraRaw:");
    QString defaultPhocusFolder = QStringLiteral("Linux:data:Phocus:");
    int pipelineRuns = 0;
    qint64 averageType = 0;
    bool doingOpenDialog = false;
    // Major, minor, bug, stage and non-release number, in the order the getters above index them.
    int version[5] = {1, 6, 0, 3, 0};
};
