#pragma once

// An application object in a sandbox for the averaging window: the three
// preset folders in a temporary place, beeps and quits counted, and every
// name prompt and message box answered by the test.

#include "support/PresetFixtures.h"

#include "app/KorvelTarnixApp.h"
#include "averaging/AverageDialog.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "dialogs/TextPromptWindowModal.h"
#include "foundation/Globals.h"
#include "support/Files.h"
#include "support/BeepCountingApp.h"
#include "support/Recorders.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

class AveragingSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        app.fAppName = QStringLiteral("KorvelTarnix");
        app.SetQuitRequest([this] { ++quits; });
        for (const qint64 kind : {PresetLineAveraging::kLightroom, PresetLineAveraging::kCameraRaw,
                                  PresetLineAveraging::kPhocus})
            ASSERT_TRUE(QDir().mkpath(Folder(kind)));
        app.fLRFilePath = Globals::AbsolutePathRS(Folder(PresetLineAveraging::kLightroom));
        app.fACRFilePath = Globals::AbsolutePathRS(Folder(PresetLineAveraging::kCameraRaw));
        app.fPhocusFilePath = Globals::AbsolutePathRS(Folder(PresetLineAveraging::kPhocus));
    }

    void TearDown() override
    {
        EXPECT_EQ(ModalAnswers::Pending(), 0) << "a queued answer was never used";
        ModalAnswers::Clear();
    }

    QString Folder(qint64 kind) const
    {
        static const char* const kFolders[] = {"presets/Lightroom", "presets/Camera Raw", "presets/Phocus"};
        return root.filePath(QString::fromLatin1(kFolders[kind]));
    }

    static QString ExtensionOf(qint64 kind)
    {
        static const char* const kExtensions[] = {".lrtemplate", ".xmp", ".xml"};
        return QString::fromLatin1(kExtensions[kind]);
    }

    QString PathIn(qint64 kind, const QString& fileName) const { return QDir(Folder(kind)).filePath(fileName); }

    static void WriteFile(const QString& path, const QByteArray& bytes) { TestFiles::Write(path, bytes); }
    static QByteArray ReadFile(const QString& path) { return TestFiles::Read(path); }

    // A preset named `name` (without extension) of the kind, every correction
    // set to `value`.
    void WritePreset(qint64 kind, const QString& name, qint64 value)
    {
        WriteFile(PathIn(kind, name + ExtensionOf(kind)), PresetFixtures::Preset(kind, value));
    }

    // The window as the Tools commands open it.
    std::unique_ptr<AverageDialog> Open(qint64 kind)
    {
        app.fAverageType = kind;
        return std::make_unique<AverageDialog>();
    }

    QStringList FilesIn(qint64 kind) const
    {
        return QDir(Folder(kind)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QStringList Rows(const QComboBox* popup)
    {
        QStringList rows;
        for (int i = 0; i < popup->count(); ++i)
            rows << popup->itemText(i);
        return rows;
    }

    // Answers the next name prompt with `reply` (OK) or, without one, with
    // Cancel; notes the name it offered.
    void AnswerPrompt(std::optional<QString> reply)
    {
        ModalAnswers::Push([this, reply](QDialog* d) {
            auto* prompt = qobject_cast<TextPromptWindowModal*>(d);
            if (!prompt)
                return EndUnexpectedRun(d, "the name prompt");
            offered << prompt->ProfileNameText()->text();
            if (reply) {
                prompt->ProfileNameText()->setText(*reply);
                prompt->OKButton()->click();
            } else {
                prompt->CancelButton()->click();
            }
        });
    }

    // Accepts the offered name.
    void AcceptPrompt()
    {
        ModalAnswers::Push([this](QDialog* d) {
            auto* prompt = qobject_cast<TextPromptWindowModal*>(d);
            if (!prompt)
                return EndUnexpectedRun(d, "the name prompt");
            offered << prompt->ProfileNameText()->text();
            prompt->OKButton()->click();
        });
    }

    // Answers the next message box with OK or Cancel, noting its text.
    void AnswerAlert(bool pressCancel = false) { AnswerNextAlert(alerts, pressCancel); }


    static void ChooseRow(QComboBox* popup, int row) { UserInput::ChooseRow(popup, row); }

    QTemporaryDir root;
    BeepCountingApp app;
    int quits = 0;
    QStringList offered;
    QStringList alerts;
};
