#pragma once

// The Preferences window shown again after its OK gave the pipeline a
// reference file it cannot use: the answers a person gives on the way.
// Header-only: it needs the Preferences window, which only the modules above
// preferences/ link.
#include "dialogs/FileChooser.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/Globals.h"
#include "preferences/PathLabel.h"
#include "preferences/PreferencesDialog.h"
#include "support/Recorders.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

// A text file that is no measurement file; its POSIX path.
inline QString WriteRefusedReferenceFile(const QTemporaryDir& root)
{
    const QString path = root.filePath(QStringLiteral("notes.txt"));
    QFile notes(path);
    EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Shopping: bread, milk\n");
    return path;
}

// The Preferences windows on screen, as the application counts them.
inline int PreferencesWindowsShown()
{
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        shown += qobject_cast<PreferencesDialog*>(window) && window->isVisible() ? 1 : 0;
    return shown;
}

// Queues the answers for the next Preferences window: it chooses `refused`
// and presses OK; the loader's message is answered OK (its text goes to
// `messages`); the Preferences window shown again is handed to `meanwhile`
// along with the first one, then chooses `good` (a POSIX path) and presses OK.
inline void AnswerRefusedThenGoodReferenceFile(const QString& refused, const QString& good, QStringList& messages,
                                               std::function<void(PreferencesDialog* first, PreferencesDialog* again)>
                                                   meanwhile)
{
    auto first = std::make_shared<QPointer<PreferencesDialog>>();
    ModalAnswers::Push([first, refused](QDialog* d) {
        *first = qobject_cast<PreferencesDialog*>(d);
        ASSERT_NE(first->data(), nullptr) << "expected the Preferences window";
        FileChooser::SetNextOpenFile(refused);
        (*first)->ChooseMeasurementsButton()->click();
        (*first)->OKButton()->click();
    });
    AnswerNextAlert(messages); // why the file was refused
    ModalAnswers::Push([first, refused, good, meanwhile](QDialog* d) {
        auto* again = qobject_cast<PreferencesDialog*>(d);
        ASSERT_NE(again, nullptr) << "expected the Preferences window again";
        EXPECT_EQ(again->MeasurementFilePath()->Path(), Globals::AbsolutePathRS(refused));
        meanwhile(first->data(), again);
        FileChooser::SetNextOpenFile(good);
        again->ChooseMeasurementsButton()->click();
        again->OKButton()->click();
    });
}
