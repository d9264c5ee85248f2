#pragma once

#include <QDialog>

class QLabel;

// What the update check's three windows do alike as dialogs: keys go through
// Globals::ProcessKeyDown, Escape pushes only a button marked cancel, a close
// from anywhere ends the modal run with no button, and the background is
// DialogLook's.
class UpdateWindow : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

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

    // The modal window of the given size, centred on the main screen.
    void MakeWindow(const QSize& size);
    // The alert icon at the top left, where all three windows carry it.
    QLabel* MakeAlertCanvas();
    // The latest and the installed version side by side, where both result
    // windows show them.
    QLabel* MakeLatestLabel();
    QLabel* MakeCurrentLabel();

private:
    QLabel* MakeVersionLabel(const QString& name, const QString& text, int left);
};
