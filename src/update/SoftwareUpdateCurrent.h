#pragma once

#include "update/UpdateWindow.h"

class QLabel;
class QPushButton;

// The answer to a Software Update command when the server offers nothing
// newer: "Your software is up to date.", an explanatory line, the installed
// and the latest version, and OK, which closes the window.
//
// Use (the update check):
//     SoftwareUpdateCurrent window;            // shows itself
//     window.mLatest()->setText(...);           // the server's version
//     window.ShowModal();                       // until OK
class SoftwareUpdateCurrent : public UpdateWindow
{
    Q_OBJECT

public:
    SoftwareUpdateCurrent();

    // Runs the window modally until OK closes it. Does nothing once the
    // application is quitting.
    void ShowModal();

    // The controls, in the order they are created.
    QLabel* StaticText1() const { return fStaticText1; }
    QLabel* mLatest() const { return fLatest; }
    QLabel* mCurrent() const { return fCurrent; }
    QLabel* DescriptionText() const { return fDescriptionText; }
    QLabel* AlertCanvas() const { return fAlertCanvas; }
    QPushButton* PB_OK1() const { return fOK; }

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    void mCurrent_Open();
    void PB_OK1_Action();
    void Event_Open();

    QLabel* fStaticText1 = nullptr;
    QLabel* fLatest = nullptr;
    QLabel* fCurrent = nullptr;
    QLabel* fDescriptionText = nullptr;
    QLabel* fAlertCanvas = nullptr;
    QPushButton* fOK = nullptr;
};
