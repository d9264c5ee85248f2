// One QApplication for the whole test process, so widget classes can be
// exercised headless (each test runs with QT_QPA_PLATFORM=offscreen).
#ifdef KT_TEST_ANSWERS_MODAL_RUNS
#include "dialogs/ModalAnswers.h"

#include <QDialog>
#include <QLabel>
#endif

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KT_TEST_ANSWERS_MODAL_RUNS
    // A dialog nobody answers would otherwise wait for a user until ctest's
    // time-out: fail the test with what the dialog showed, and close it.
    ModalAnswers::SetUnansweredRunHandler(20000, [](QDialog* dialog) {
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        ADD_FAILURE() << "a modal " << dialog->metaObject()->className() << " (\""
                      << dialog->windowTitle().toStdString() << "\") ran with no answer queued: "
                      << texts.join(QStringLiteral(" | ")).toStdString();
        dialog->hide();
    });
#endif
    return RUN_ALL_TESTS();
}
