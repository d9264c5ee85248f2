#include "app/KtApplication.h"

#include "app/DesktopIdentity.h"
#include "app/KorvelTarnixApp.h"
#include "foundation/Exceptions.h"

KtApplication::KtApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application ends only through its own quit, never because the
    // splash (or any other last window) closed.
    setQuitOnLastWindowClosed(false);
    DesktopIdentity::Apply(*this);
}

bool KtApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (KorvelTarnixApp* app = App())
            app->Event_UnhandledException(e);
    } catch (...) {
        if (KorvelTarnixApp* app = App())
            app->Event_UnhandledException(RuntimeException("unknown"));
    }
    return false;
}
