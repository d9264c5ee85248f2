// The fatal-error exit of the application object.
#include "app/ExceptionData.h"
#include "app/KorvelTarnixApp.h"
#include "foundation/CheckerStrings.h"
#include "foundation/TextReplace.h"

// Turns the two numbers into one code text and passes it to HandleException, which does the
// reporting and the quitting.
void KorvelTarnixApp::HandleExceptionByCode(const std::exception& e, qint64 moduleNumber,
                                            qint64 locationNumber, bool quit)
{
    HandleException(e, FormatCodeLocation(moduleNumber, locationNumber), quit, 0);
}

void KorvelTarnixApp::HandleException(const std::exception& e, const QString& code, bool quit, qint64)
{
    const ExceptionData data = GetExceptionData(e);
    // While a message is up, a further error arriving here opens no second one; the same holds
    // once the application is quitting. Only the message is skipped: the quit below still happens
    // if it was asked for.
    if (!data.quiet && !fQuitting && !fInErrorExit) {
        QString message = CheckerStrings::kErrExceptionNumber();
        message = ReplaceAllNoCase(message, CheckerStrings::kAppNameSub(), fAppName);
        message = ReplaceAllNoCase(message, QStringLiteral("#1"), data.name);
        message = ReplaceAllNoCase(message, QStringLiteral("#2"), code);
        fInErrorExit = true;
        DoAlert(message, false, false);
        fInErrorExit = false;
    }
    if (!quit)
        return;
    // The end-of-program exception is a way of quitting, not a failure.
    if (data.quiet)
        DoQuit();
    else
        DoQuitAfterFailure();
}

// Asks for a quit every time. An exception thrown by the handling itself is stopped here and
// turned into false, so true means the handling ran to its end.
bool KorvelTarnixApp::Event_UnhandledException(const std::exception& e)
{
    try {
        HandleExceptionByCode(e, fMyModuleNumber, 0, true);
    } catch (...) {
        return false;
    }
    return true;
}
