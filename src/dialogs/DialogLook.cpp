/*
 * Gives the common dialogs one appearance, from window flags and background to labels, buttons and
 * the lozenge picture. Each function works on the widget passed in and keeps no state of its own.
 * Window and opaque labels are filled with the same colour, so the labels blend in.
 */
#include "dialogs/DialogLook.h"

#include "dialogs/KeyboardFocus.h"
#include "foundation/InterfacePictures.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace DialogLook {

QFont SystemFont(int pixelSize)
{
    // A copy of the application's font, so the family and style stay and only the size changes.
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

void MakeModalWindow(QDialog* window, const QSize& size)
{
    // CustomizeWindowHint switches off the default title-bar buttons, leaving just the title.
    // Changing flags hides a visible window, so this belongs before show().
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Modal from the start: the windows show themselves before their modal
    // run, and a visible window does not change its modality.
    window->setWindowModality(Qt::ApplicationModal);
    window->setFixedSize(size);
    KeyboardFocus::Install(window);
}

void CentreOnMainScreen(QWidget* window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A 540 x 230 window in a 1920 x 1040 area at the origin goes to (690, 405).
    const QRect area = screen->availableGeometry();
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

void PaintBackground(QWidget* window)
{
    QPainter painter(window);
    painter.fillRect(QRect(0, 0, window->width() + 1, window->height() + 1), QColor(kBackground));
}

void MakeGreyLabel(QLabel* label, int pixelSize, bool opaque, bool wraps)
{
    // Keeps text that looks like markup, such as "<b>", from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(SystemFont(pixelSize));
    label->setWordWrap(wraps);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(kGreyText));
    palette.setColor(QPalette::Window, QColor(kBackground));
    label->setPalette(palette);
    label->setAutoFillBackground(opaque);
}

void MakePushButton(QPushButton* button, const QString& caption)
{
    button->setText(caption);
    button->setFont(SystemFont(13));
    // Buttons inside a QDialog are auto-default unless told otherwise, and Return would then press
    // whichever has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
}

void MakeLozengeCanvas(QLabel* canvas)
{
    canvas->setPixmap(QPixmap::fromImage(TarnixLozenge()));
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setFocusPolicy(Qt::NoFocus);
}

} // namespace DialogLook
