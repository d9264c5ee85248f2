#pragma once

// A stand-in for the user at the application's message boxes: what was
// asked is kept for the test.

#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "support/MessageInk.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

// An answer that meets another window than it was written for fails the test
// and ends that window's modal run, so the test stops instead of waiting for
// a user.
inline void EndUnexpectedRun(QDialog* dialog, const char* expected)
{
    ADD_FAILURE() << "expected " << expected << ", met " << dialog->metaObject()->className();
    dialog->hide();
}

// Answers the next modal run, which must be the application's message box,
// with OK or Cancel through its button, and adds its text to `texts`.
inline void AnswerNextAlert(QStringList& texts, bool pressCancel = false)
{
    ModalAnswers::Push([&texts, pressCancel](QDialog* d) {
        auto* alert = qobject_cast<AlertDialog*>(d);
        if (!alert)
            return EndUnexpectedRun(d, "the message box");
        texts << alert->AlertText()->text();
        // Every message the tests meet must be readable whole in the box.
        EXPECT_TRUE(TextFitsLabel(alert->AlertText())) << "runs past the box: " << alert->AlertText()->text().toStdString();
        (pressCancel ? alert->CancelButton() : alert->OKButton())->click();
    });
}
