#pragma once

// An application object in a sandbox for the Preferences window and the XML
// preferences: the user's folders in a temporary place, a Support folder
// with the default measurement file, quits and pipeline runs counted, and
// every chooser and modal dialog answered by the test.

#include "app/KorvelTarnixApp.h"
#include "preferences/OldPreferences.h"
#include "preferences/PreferencesUtils.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/FileChooser.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "platform/PlainMessageBox.h"
#include "preferences/PreferencesDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Counts the beeps that the real application would play.
class BeepCountingApp : public KorvelTarnixApp
{
public:
    void DoBeep() override { ++fBeeps; }
    void RunPipeline() override
    {
        if (fPipeline)
            fPipeline();
    }
    // The application's own default when empty.
    QString DefaultPhocusFolderPath() const override
    {
        return fPhocusDefault.isEmpty() ? KorvelTarnixApp::DefaultPhocusFolderPath() : fPhocusDefault;
    }
    int fBeeps = 0;
    std::function<void()> fPipeline;
    QString fPhocusDefault;
};

class PreferencesSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        saveEnv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
        saveEnv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("data"))));

        app.fAppName = QStringLiteral("KorvelTarnix");
        app.fPreferencesFolder = PreferencesUtils::GetFolderItemForPreferencesFolder(
            CheckerStrings::kCompanyName(), app.fAppName);
        ASSERT_FALSE(app.fPreferencesFolder.isEmpty());

        supportFolder = root.filePath(QStringLiteral("Tools/Support"));
        ASSERT_TRUE(QDir().mkpath(supportFolder));
        defaultMeasurementFile = QDir(supportFolder).filePath(KorvelTarnixApp::kDefaultMeasurementFile());
        WriteTextFile(defaultMeasurementFile, "50,0,0\n");
        app.fSupportFolder = supportFolder;

        app.fMeasurementFilePath = Globals::AbsolutePathRS(defaultMeasurementFile);
        app.fLRFilePath = app.DefaultLRFolderPath();
        app.fACRFilePath = app.DefaultACRFolderPath();
        app.fPhocusFilePath = PhocusDefault();
        app.SetQuitRequest([this] { ++quits; });

        app.fPipeline = [this] { ++pipelineRuns; };
        app.fPhocusDefault = PhocusDefault();
        SetPlainMessageHandler([this](const QString& text) { plainMessages << text; });
    }

    void TearDown() override
    {
        SetPlainMessageHandler(nullptr);
        EXPECT_EQ(ModalAnswers::Pending(), 0) << "a queued answer was never used";
        EXPECT_EQ(FileChooser::PendingOpenFiles(), 0) << "a queued file was never asked for";
        EXPECT_EQ(FileChooser::PendingFolders(), 0) << "a queued folder was never asked for";
        ModalAnswers::Clear();
        FileChooser::Clear();
        for (auto it = savedEnv.rbegin(); it != savedEnv.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }

    void saveEnv(const char* name, const QString& value)
    {
        savedEnv.emplace_back(QByteArray(name), qgetenv(name));
        qputenv(name, value.toLocal8Bit());
    }

    static void WriteTextFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // A new folder (with its parents) under the sandbox; its POSIX path.
    QString MakeFolder(const QString& relative)
    {
        const QString path = root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QString PrefsFilePath() const
    {
        return QDir(app.fPreferencesFolder).filePath(app.fAppName + QStringLiteral(" Prefs"));
    }

    bool PrefsFileExists() const { return QFileInfo::exists(PrefsFilePath()); }

    // What the binary preferences file holds now; nothing when it is missing
    // or does not decode.
    std::optional<PreferenceProperties> StoredPreferences() const
    {
        QFile file(PrefsFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        PreferenceProperties values;
        if (!OldPreferences::DecodePreferences(file.readAll(), values))
            return std::nullopt;
        return values;
    }

    // Makes the preferences file impossible to write: a folder takes its name.
    void BlockPrefsFile() { ASSERT_TRUE(QDir().mkpath(PrefsFilePath())); }

    // Answers the next modal run, which must be the application's message
    // box, with OK or Cancel, noting its text.
    void AnswerNextAlert(bool pressCancel)
    {
        ModalAnswers::Push([this, pressCancel](QDialog* d) {
            auto* alert = qobject_cast<AlertDialog*>(d);
            ASSERT_NE(alert, nullptr) << "expected the message box";
            alerts << alert->AlertText()->text();
            (pressCancel ? alert->CancelButton() : alert->OKButton())->click();
        });
    }

    // A user's choice of a popup row: Qt reports it as `activated`.
    static void ChooseRow(QComboBox* popup, int row)
    {
        popup->setCurrentIndex(row);
        emit popup->activated(row);
    }

    static void PressMouseOn(QWidget* widget)
    {
        const QPointF at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    static QString PhocusDefault()
    {
        return QStringLiteral("Linux:sandbox:Phocus:Settings:User defined:Color Corrections");
    }

    QTemporaryDir root;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnv;
    BeepCountingApp app;
    QString supportFolder;
    QString defaultMeasurementFile;
    int quits = 0;
    int pipelineRuns = 0;
    QStringList alerts;
    QStringList plainMessages;
};
