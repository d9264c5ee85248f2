/*
 * Fills a folder path or file name into localised message templates and returns the text, leaving
 * it to the caller to show it.
 */
#include "presets/PresetMessages.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/Tarnix111StringsToTranslate.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TextReplace.h"
#include "presets/PresetKinds.h"

QString PresetMessages::MissingFolderText(qint64 presetType, const QString& folderColonPath)
{
    QString text = ReplaceAllNoCase(Tarnix11StringsToTranslate::kErrMissingFolder2(), QStringLiteral("#1"),
                                    Globals::quoteChar() + Globals::ShownPath(folderColonPath) + Globals::quoteChar());
    // Added after the replacement, so a "#1" in the extra sentence would stay untouched. Camera
    // Raw and unknown kinds match neither test and get the folder message alone.
    if (PresetKinds::UseLRPresetFile(presetType))
        text += QLatin1Char(' ') + Tarnix11StringsToTranslate::kLRPrefsWarning();
    else if (PresetKinds::UsePhocusPresetFile(presetType))
        text += QLatin1Char(' ') + Tarnix111StringsToTranslate::kCreateUserPresetFolderPrompt();
    return text;
}

QString PresetMessages::OverwriteQuestion(const QString& cleanedName)
{
    return ReplaceFirst(CheckerStrings::k11FileWarningExists(), QStringLiteral("#1"), cleanedName);
}
