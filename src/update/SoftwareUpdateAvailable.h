#pragma once

#include "foundation/LocalizedText.h"
#include "update/UpdateWindow.h"

#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// Tells the user that the server offers a newer version: the installed and
// the latest version, and behind "More information..." the reason text. It
// only reports which button ended it; the update check acts on that.
//
// The window also carries a Later button, hidden when it opens, and a
// never-again box that lies below its bottom edge at either height, so that
// no user sees or reaches it; the update check still reads the box.
//
// Use (the update check):
//     SoftwareUpdateAvailable window;             // shows itself
//     window.mInfo()->setText(reason);
//     window.mLatest()->setText(latestText);
//     QPushButton* pressed = window.ShowModal();  // IDOK, IDCANCEL or nullptr
class SoftwareUpdateAvailable : public UpdateWindow
{
    Q_OBJECT

public:
    static constexpr int kClosedHeight = 197;
    static constexpr int kOpenHeight = 292;

    SoftwareUpdateAvailable();

    // Shown after OK when no browser could be started for the download page;
    // #1 the page's address, for the user to open by hand.
    static KT_LOCALIZED_TEXT(SoftwareUpdateAvailable, kErrCantOpenDownloadPage,
                             "No web browser could be started to show the download page. You will find it at:\n#1")

    // Runs the window modally and returns the button whose press ended the
    // run, or nullptr when the run ended otherwise (or was not run because
    // the application is quitting).
    QPushButton* ShowModal();

    // The controls, in the order they are created.
    QLabel* StaticText1() const { return fStaticText1; }
    QToolButton* DisclosureTriangle1() const { return fDisclosureTriangle1; }
    QLabel* MoreInfoText() const { return fMoreInfoText; }
    QLabel* mInfo() const { return fInfo; }
    QLabel* mLatest() const { return fLatest; }
    QLabel* mCurrent() const { return fCurrent; }
    QCheckBox* IDNEVER() const { return fNever; }
    QLabel* AlertCanvas() const { return fAlertCanvas; }
    QPushButton* IDCANCEL() const { return fCancel; }
    QPushButton* IDOK() const { return fOK; }
    QPushButton* IDLATER() const { return fLater; }
    QFrame* Separator1() const { return fSeparator1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    void DisclosureTriangle1_Action();
    bool MoreInfoText_MouseDown(int x, int y);
    void mCurrent_Open();
    void IDCANCEL_Action();
    void IDOK_Action();
    void IDLATER_Action();
    void Event_Open();

    // The three buttons end the run the same way.
    void EndWith(QPushButton* button);

    QPointer<QPushButton> rVal;

    QLabel* fStaticText1 = nullptr;
    QToolButton* fDisclosureTriangle1 = nullptr;
    QLabel* fMoreInfoText = nullptr;
    QLabel* fInfo = nullptr;
    QLabel* fLatest = nullptr;
    QLabel* fCurrent = nullptr;
    QCheckBox* fNever = nullptr;
    QLabel* fAlertCanvas = nullptr;
    QPushButton* fCancel = nullptr;
    QPushButton* fOK = nullptr;
    QPushButton* fLater = nullptr;
    QFrame* fSeparator1 = nullptr;
};
