#pragma once

#include <QDialog>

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
class SoftwareUpdateCurrent : public QDialog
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

public slots:
    // Escape: only a button marked cancel would be pushed, and none is.
    void reject() override;
    // Return or Enter pushes the first enabled default button, Escape the
    // first enabled cancel button, hidden ones included; true when one was
    // pushed.
    bool Event_KeyDown(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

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
