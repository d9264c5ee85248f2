/*
 * Gives the update windows' labels, buttons and texts their common form, starting from
 * DialogLook's styling and then setting the font.
 */
#include "update/UpdateWindowLook.h"

#include "dialogs/DialogLook.h"
#include "foundation/CheckerStrings.h"

#include <QLabel>
#include <QPushButton>

namespace UpdateWindowLook {

QString WithoutLastThree(const QString& text)
{
    // QString::left returns the whole text for a negative length, so a text of two characters (2 -
    // 3 = -1) needs the clamp.
    return text.left(qMax<qsizetype>(0, text.size() - 3));
}

QString WindowTitle()
{
    return WithoutLastThree(CheckerStrings::kSRSoftwareUpdate());
}

void MakeLabel(QLabel* label, const QString& name, int pixelSize, bool bold, bool wraps)
{
    label->setObjectName(name);
    DialogLook::MakeGreyLabel(label, pixelSize, false, wraps);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setFocusPolicy(Qt::NoFocus);
}

void MakeButton(QPushButton* button, const QString& name, const QString& caption, int pixelSize)
{
    button->setObjectName(name);
    DialogLook::MakePushButton(button, caption);
    button->setFont(DialogLook::SystemFont(pixelSize));
}

QString WithLineFeeds(QString text)
{
    // CR LF goes first; otherwise it would turn into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace UpdateWindowLook
