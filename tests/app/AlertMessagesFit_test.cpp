// Every message that names a file by its path is readable whole in the
// message box: with a path of 250 characters the text is painted inside the
// box's text area, the words around the path are all there, and the path is
// shortened in the middle, keeping its start and its file name.
#include "app/KorvelTarnixApp.h"
#include "averaging/AverageDialog.h"
#include "dialogs/AlertDialog.h"
#include "foundation/TextReplace.h"
#include "preferences/OldPreferences.h"
#include "preferences/PreferencesDialog.h"
#include "support/MessageInk.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// 250 characters: folders, with or without blanks in their names, then the
// file.
bool gBlanks = false;

QString LongPath(const QString& fileName)
{
    QString path = QStringLiteral("/home/ann/Pictures");
    while (path.size() < 250 - fileName.size() - 1)
        path += (gBlanks ? QStringLiteral("/Colour charts %1") : QStringLiteral("/Colour_charts_%1")).arg(path.size());
    path = path.left(250 - fileName.size() - 1) + QLatin1Char('/') + fileName;
    return path;
}

QString Fill(const QString& text, const QString& path, const QString& reason)
{
    return FillPlaceholders(text, {{QStringLiteral("#1"), path}, {QStringLiteral("#2"), reason}});
}

TEST(AlertMessagesFit, MessagesNamingALongPathFitTheBox)
{
  for (const bool blanks : {false, true}) {
    SCOPED_TRACE(blanks ? "path with blanks" : "path without blanks");
    gBlanks = blanks;
    const QString reason = QStringLiteral("No space left on device");
    const QString prefs = LongPath(QStringLiteral("KorvelTarnix Prefs"));
    const QString prefsFailure = Fill(OldPreferences::kErrCantSavePrefsFile(), prefs, reason);
    const struct
    {
        const char* name;
        QString message;
        QString path;
    } cases[] = {
        {"preset not saved", Fill(KorvelTarnixApp::kErrCantSavePreset(), LongPath(QStringLiteral("Studio.xmp")), reason),
         LongPath(QStringLiteral("Studio.xmp"))},
        {"listing not saved", Fill(KorvelTarnixApp::kErrCantSaveListing(), LongPath(QStringLiteral("RGBs 1.txt")), reason),
         LongPath(QStringLiteral("RGBs 1.txt"))},
        {"averaged preset not saved",
         Fill(AverageDialog::kErrCantSaveAverage(), LongPath(QStringLiteral("a_avg_med.lrtemplate")), reason),
         LongPath(QStringLiteral("a_avg_med.lrtemplate"))},
        {"preferences not saved", prefsFailure, prefs},
        {"chart variant kept",
         ReplaceAllNoCase(PreferencesDialog::kErrCantSaveTargetSwitch(), QStringLiteral("{appname}"),
                          QStringLiteral("KorvelTarnix"))
             + QStringLiteral("\n\n") + prefsFailure,
         prefs},
        {"path too long",
         FillPlaceholders(PreferencesDialog::kErrPathTooLong(),
                          {{QStringLiteral("#1"), LongPath(QStringLiteral("Measurements.txt"))},
                           {QStringLiteral("#2"), QStringLiteral("250")},
                           {QStringLiteral("#3"), QStringLiteral("250")}}),
         LongPath(QStringLiteral("Measurements.txt"))},
        {"no file manager",
         ReplaceFirst(KorvelTarnixApp::kErrCantShowFolder(), QStringLiteral("#1"), LongPath(QStringLiteral("Settings"))),
         LongPath(QStringLiteral("Settings"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.path.size(), 250);
        AlertDialog alert(c.message, false);
        const QLabel* text = alert.AlertText();
        const QString shown = text->text();
        EXPECT_TRUE(TextFitsLabel(text)) << "painted " << PaintedTextHeight(text) << " of "
                                         << text->contentsRect().height() << ": " << shown.toStdString();

        // The words before and after the path are shown as they are.
        const qsizetype at = c.message.indexOf(c.path);
        ASSERT_GE(at, 0);
        const QString before = c.message.left(at);
        const QString after = c.message.mid(at + c.path.size());
        EXPECT_TRUE(shown.startsWith(before)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(after)) << shown.toStdString();
        // A path is shortened only when the whole message would not fit
        // (the box breaks a path between lines where it must); then it keeps
        // its start and its end, with "…" between.
        const QString shownPath = shown.mid(before.size(), shown.size() - before.size() - after.size());
        if (shownPath == c.path)
            continue;
        EXPECT_LT(shownPath.size(), c.path.size());
        EXPECT_TRUE(shownPath.contains(QChar(0x2026))) << shownPath.toStdString();
        EXPECT_TRUE(shownPath.startsWith(QStringLiteral("/home/"))) << shownPath.toStdString();
        EXPECT_EQ(shownPath.right(4), c.path.right(4));
        alert.hide();
    }
  }
}

TEST(AlertMessagesFit, AMessageThatFitsIsShownAsGiven)
{
    const QString message = Fill(KorvelTarnixApp::kErrCantSavePreset(), QStringLiteral("/home/ann/Studio.xmp"),
                                 QStringLiteral("Disk full"));
    AlertDialog alert(message, false);
    EXPECT_EQ(alert.AlertText()->text(), message);
    alert.hide();
}

} // namespace
