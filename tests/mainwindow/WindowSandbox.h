#pragma once

// An application object in a sandbox for the main window: temporary user
// folders, a working-spaces folder holding the two profile files the window
// requires, a quit request that only counts, and every modal alert answered
// with OK and recorded.

#include "app/KorvelTarnixApp.h"
#include "preferences/OldPreferences.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/DisplayProfileSource.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// A main window whose pipeline only counts its runs, so the handlers that
// start it can be watched without the correction work behind it.
class CountingCheckerWindow : public CheckerWindow
{
public:
    using CheckerWindow::CheckerWindow;
    void DoEverythingToImage() override { ++pipelineRuns; }
    int pipelineRuns = 0;
};

class WindowSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        saveEnv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
        saveEnv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        defsFolder = root.filePath(QStringLiteral("Support/Resources/Defs"));
        preferencesFolder = root.filePath(QStringLiteral("config/Brannoway/KorvelTarnix"));
        ASSERT_TRUE(QDir().mkpath(defsFolder));
        ASSERT_TRUE(QDir().mkpath(preferencesFolder));
        // The window only requires that these exist; it never reads them.
        for (const char* name : {"Adobe RGB (1998).icc", "Lab.icc", "ProPhotoRGB.icc", "sRGB IEC61966-2.1.icc"})
            writeFile(QDir(defsFolder).filePath(QString::fromUtf8(name)), "profile");
        app.fWorkingSpacesFolder = defsFolder;
        app.fPreferencesFolder = preferencesFolder;
        app.fAppName = QStringLiteral("KorvelTarnix");
        app.SetVersionData(1, 6, 0, 3, 0);
        app.SetQuitRequest([this] { ++quitRequests; });
        DisplayProfileSource::SetScreensForTesting(std::vector<DisplayProfileSource::Screen>{
            {QRect(0, 0, 1920, 1200), std::nullopt}});
    }

    void TearDown() override
    {
        window.reset();
        DisplayProfileSource::SetScreensForTesting(std::nullopt);
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
        for (const auto& [name, value] : savedEnv) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

    void saveEnv(const char* name, const QString& value)
    {
        savedEnv.emplace_back(QByteArray(name), qgetenv(name));
        qputenv(name, value.toLocal8Bit());
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Answers the next modal alert with OK and keeps its message.
    void AnswerNextAlertWithOk()
    {
        ModalAnswers::Push([this](QDialog* d) {
            auto* alert = qobject_cast<AlertDialog*>(d);
            ASSERT_NE(alert, nullptr);
            messages.push_back(alert->AlertText()->text());
            alert->OKButton()->click();
        });
    }

    CountingCheckerWindow& Open(CheckerWindowServices services = {})
    {
        window = std::make_unique<CountingCheckerWindow>(std::move(services));
        return *window;
    }

    // The preferences as the file now holds them.
    PreferenceProperties StoredPreferences()
    {
        PreferenceProperties stored;
        QFile file(QDir(preferencesFolder).filePath(QStringLiteral("KorvelTarnix Prefs")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no preferences file";
        EXPECT_TRUE(OldPreferences::DecodePreferences(file.readAll(), stored));
        return stored;
    }

    bool PreferencesFileExists() const
    {
        return QFile::exists(QDir(preferencesFolder).filePath(QStringLiteral("KorvelTarnix Prefs")));
    }

    void RemovePreferencesFile() const
    {
        QFile::remove(QDir(preferencesFolder).filePath(QStringLiteral("KorvelTarnix Prefs")));
    }

    // A preview picture, as an opened photo leaves one.
    static QImage Photo(int width = 570, int height = 380)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(120, 110, 100));
        return picture;
    }

    QTemporaryDir root;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnv;
    QString defsFolder;
    QString preferencesFolder;
    KorvelTarnixApp app;
    int quitRequests = 0;
    QStringList messages;
    std::unique_ptr<CountingCheckerWindow> window;
};
