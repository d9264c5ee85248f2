/*
 * Builds the finish screen's texts from templates and keeps no state. The caller picks an editor
 * number, turns it into a name and passes that on to the relaunch note, while the saved note takes
 * the calibration's name and path.
 */
#include "mainwindow/FinishScreenText.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "foundation/TextReplace.h"

#include <utility>

namespace {

// Replaces each of the tokens by its value in one left-to-right pass over the
// original text; inserted values are never searched again.
QString FillInOnePass(const QString& text, std::initializer_list<std::pair<QString, QString>> fills)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        bool filled = false;
        for (const auto& [token, value] : fills) {
            // An empty token would match everywhere without moving i on, and the loop would never
            // end.
            if (!token.isEmpty() && QStringView(text).mid(i).startsWith(token, Qt::CaseInsensitive)) {
                result += value;
                i += token.size();
                filled = true;
                break;
            }
        }
        if (!filled)
            result += text.at(i++);
    }
    return result;
}

} // namespace

namespace FinishScreenText {

QString SavedTo(const QString& templateText, const QString& calibrationName, const QString& path)
{
    QString text = templateText;
    // Done before the values go in, so that a colon in the name or path, as in "C:/Presets", is
    // not turned into line feeds.
    text.replace(QLatin1Char(':'), Globals::lineFeed(2));
    return FillInOnePass(text, {{QStringLiteral("{calibrationname}"), calibrationName},
                                {QStringLiteral("{pathname}"), path}});
}

QString RelaunchNote(const QString& templateText, const QString& editorName)
{
    return ReplaceAllNoCase(templateText, CheckerStrings::kAppNameSub(), editorName);
}

// Any number other than 0 and 1 gives the Phocus name, so there is no failing input.
QString EditorName(qint64 presetType)
{
    if (presetType == 0)
        return TarnixStringsToTranslate::kLightroom();
    if (presetType == 1)
        return TarnixStringsToTranslate::kACR();
    return Tarnix11StringsToTranslate::kPhocus();
}

} // namespace FinishScreenText
