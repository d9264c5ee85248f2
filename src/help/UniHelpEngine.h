#pragma once

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class HelpWindow;

// The help engine: the settings of the help window and the one operation
// that shows a page in it. The application makes one engine at start-up,
// gives it the settings of its own help, and leaves it in
// UniHelpGlobals::UniHelp for the rest of the run. A new engine holds the
// defaults below and no help folder.
//
// At most one help window exists: Run closes the one that is open and opens
// a new one. Help windows are not modal.
class UniHelpEngine
{
public:
    UniHelpEngine();
    ~UniHelpEngine();
    UniHelpEngine(const UniHelpEngine&) = delete;
    UniHelpEngine& operator=(const UniHelpEngine&) = delete;

    // Closes the open help window, if any, and opens a new one showing the
    // page at this POSIX path; returns at once.
    void Run(const QString& pagePath);

    // The open help window, or null.
    HelpWindow* Window() const;

    // The font of the contents, index and search lists: FontName when it is
    // installed, else AltFont, FontSize pixels high (the size is in Mac
    // points, which are pixels at 72 dpi).
    QFont ListFont() const;

    // --- Settings -----------------------------------------------------------
    // False: each help window opens at the place and size kept in
    // UniHelpGlobals; true: only the size is taken and the system places it.
    bool AutoSet = true;
    QIcon IconCategory;
    QIcon IconCategoryOpen;
    QIcon IconPage;
    QString FontName;
    QString AltFont;
    int FontSize = 12;
    bool UseFullTextSearch = false;
    bool ShowSearchHighlights = false;
    bool ShowPrintButton = false;
    QPointer<QObject> ScriptObject;
    // Pages always come from the plain folder; a packed volume is not read.
    bool UseVirtualVolume = false;
    QString HelpFolder;
    QString HomePage;
    QString HelpTitle;
    // Not used: the page is saved as PDF, with no printer settings to keep.
    QString PrintSettings;

private:
    QPointer<HelpWindow> fWindow;
};

// What the help keeps for the whole run beside the engine: the engine itself
// and the place and size of the help window, which a closing, moved, resized
// or deactivated help window updates and the next one opens at. Nothing of
// this is stored across runs.
namespace UniHelpGlobals {

extern std::unique_ptr<UniHelpEngine> UniHelp;
extern int UHelpWidth;
extern int UHelpHeight;
extern int UHelpTop;
extern int UHelpLeft;

} // namespace UniHelpGlobals
