#pragma once

#include <QApplication>

// The process's QApplication. Exceptions must not cross Qt's event loop:
// any that escapes an event handler is handed to the application object's
// unhandled-exception handler here.
class KtApplication : public QApplication
{
public:
    KtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
