// The help's page of menus and keys keeps in step with the menu bar: every
// key of a menu command is written in the row of that command.
#include "app/Menu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

// The rows of the page's tables as plain text, cells joined by " | ".
QStringList TableRows(const QString& html)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QStringList rows;
    for (const QRegularExpressionMatch& match : row.globalMatch(html)) {
        QString cells = match.captured(1);
        cells.replace(QRegularExpression(QStringLiteral("</t[dh]>\\s*<t[dh]>")), QStringLiteral(" | "));
        rows << QTextDocumentFragment::fromHtml(cells).toPlainText().simplified();
    }
    return rows;
}

TEST(HelpKeysPage, EveryMenuKeyIsWrittenInTheRowOfItsCommand)
{
    QFile page(QStringLiteral(KT_BUILD_SUPPORT_DIR "/Help Files/ENU/MenusAndKeys.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QStringList rows = TableRows(QString::fromUtf8(page.readAll()));
    ASSERT_GT(rows.size(), 5);

    int keys = 0;
    for (QAction* top : Menu::Instance()->actions()) {
        const QMenu* menu = top->menu();
        for (const QAction* entry : menu ? menu->actions() : QList<QAction*>{}) {
            for (const QKeySequence& key : entry->shortcuts()) {
                const QString caption = QString(entry->text()).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
                const QString written = key.toString(QKeySequence::PortableText);
                SCOPED_TRACE((caption + QStringLiteral(": ") + written).toStdString());
                ++keys;
                const auto inRow = [&](const QString& row) {
                    const QString command = row.section(QStringLiteral(" | "), 0, -2);
                    const QString keyCell = row.section(QStringLiteral(" | "), -1);
                    return command.contains(caption.section(QLatin1Char(' '), 0, 1))
                           && keyCell.split(QStringLiteral(", ")).contains(written);
                };
                EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), inRow)) << rows.join('\n').toStdString();
            }
        }
    }
    // Open, the three folders, Quit, Cut, Copy, Paste, Preferences, Help.
    EXPECT_GE(keys, 10);
}

} // namespace
