// The tests that need a real display: each test process starts its own Xvfb
// server and runs one QApplication on Qt's xcb platform against it.
#include "dialogs/ModalAnswers.h"
#include "support/XvfbServer.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    XvfbServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(server.ErrorString()));
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ModalAnswers::SetUnansweredRunHandler(20000, [](QDialog* dialog) {
        ADD_FAILURE() << "a modal " << dialog->metaObject()->className() << " ran with no answer queued";
        dialog->hide();
    });
    return RUN_ALL_TESTS();
}
