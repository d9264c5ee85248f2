// The openers of the common modal windows. Each creates a fresh window, runs
// it modally and releases it before returning.
#include "app/HelpDisplay.h"
#include "app/KorvelTarnixApp.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/SplashScreen.h"
#include "dialogs/TextPromptWindowModal.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Guarded.h"
#include "mainwindow/CheckerWindow.h"
#include "averaging/AverageDialog.h"
#include "preferences/PreferencesDialog.h"

#include <memory>

namespace {
constexpr qint64 kAlertLocation = 5;
constexpr qint64 kTextPromptLocation = 15;
constexpr qint64 kAboutLocation = 4;
constexpr qint64 kSplashMillisecondsAtStartUp = 3000;
constexpr qint64 kSplashMillisecondsFromMenu = 15000;
} // namespace

// True means only that the dialog ran and the user cancelled it. A confirmed dialog, a message
// that was merely counted and a run that RunGuarded reports as failed all give false, so false
// does not prove that the user saw the text.
bool KorvelTarnixApp::DoAlert(const QString& text, bool showDontShow, bool withCancel)
{
    // Event_DocumentsHandedOver sets the flag while it opens a batch, then shows one message
    // itself. Three photos that each raise this text add 3 to the counter and open no dialog here.
    // The whole text must match; other messages still appear, and fUserCancel keeps its earlier
    // value.
    if (fCollectingOpenFailures && text == CheckerStrings::kErrCouldntOpenImage()) {
        ++fOpenFailuresCollected;
        return false;
    }
    bool cancelled = false;
    const bool ran = RunGuarded(fMyModuleNumber, kAlertLocation, [&] {
        auto dialog = showDontShow ? std::make_unique<AlertDialog>(text, false, withCancel)
                                   : std::make_unique<AlertDialog>(text, withCancel);
        dialog->ShowModal();
        fUserCancel = dialog->DidCancel();
        // fDSA is written only when the choice was offered; after other alerts it still holds an
        // older answer.
        if (showDontShow)
            fDSA = dialog->DontShow();
        cancelled = fUserCancel;
    });
    return ran && cancelled;
}

// The text goes in as the dialog's starting value and comes back as the reply. As with DoAlert,
// true means cancelled, not success.
bool KorvelTarnixApp::DoTextPrompt(const QString& prompt, QString& text, bool)
{
    bool cancelled = false;
    const bool ran = RunGuarded(fMyModuleNumber, kTextPromptLocation, [&] {
        auto dialog = std::make_unique<TextPromptWindowModal>(prompt, text);
        dialog->ShowModal();
        fUserCancel = dialog->DidCancel();
        // Cancelling empties the caller's string, so a caller that needs the old text afterwards
        // must keep a copy.
        text = fUserCancel ? QString() : dialog->Reply();
        cancelled = fUserCancel;
    });
    return ran && cancelled;
}

void KorvelTarnixApp::DoAbout(bool onStartup, bool showUserName)
{
    RunGuarded(fMyModuleNumber, kAboutLocation, [&] {
        const qint64 delay = onStartup ? kSplashMillisecondsAtStartUp : kSplashMillisecondsFromMenu;
        auto splash = std::make_unique<SplashScreen>(
            onStartup, showUserName, delay, SplashScreen::AboutTitle(fAppName),
            GetVersionString(CheckerStrings::kAboutVersionText(), false));
        splash->ShowModal();
    });
}

void KorvelTarnixApp::DoPrefs()
{
    // Not guarded: an error here passes to the caller.
    auto window = std::make_unique<PreferencesDialog>();
    window->ShowModal();
}

void KorvelTarnixApp::RunPipeline()
{
    // Without a main window the call does nothing, rather than throwing as the colour set-up does.
    if (fCheckerDialog)
        fCheckerDialog->DoEverythingToImage();
}

void KorvelTarnixApp::DoToolsAverage(qint64 kind)
{
    constexpr qint64 kToolsAverageLocation = 50;
    // The window reads the kind while it is built.
    fAverageType = kind;
    RunGuarded(fMyModuleNumber, kToolsAverageLocation, [&] {
        auto window = std::make_unique<AverageDialog>();
        window->ShowModal();
        window->close();
    });
}

void KorvelTarnixApp::DisplayHelpFile(const QString& pageName)
{
    ::DisplayHelpFile(fHelpFolder, pageName, [this](const QString& text) { DoAlert(text, false, false); });
}
