/*
 * Composes a small Lua table that describes an external editor and stores it under a fixed name in
 * a folder given by the caller. Save checks the folder first, then the file name, and only then
 * composes the text and hands it to PresetFileWriter, so the early exits touch no file. The
 * editor's name inside the preset and the file's base name come from the same string.
 */
#include "presets/ExternalEditorPreset.h"

#include "foundation/Globals.h"
#include "presets/LuaText.h"
#include "presets/PresetFileWriter.h"
#include "presets/PresetKinds.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QByteArray ExternalEditorPreset::Compose(const QString& id, const QString& editorPath, const QString& editorName)
{
    const auto line = [](qint64 tabs, const QString& text) { return Globals::tabChar(tabs) + text; };
    const QString name = LuaText::Quoted(editorName);
    // Each entry ends in a comma, even the last one before a closing brace, which Lua allows. The
    // entries with two tabs belong to the nested value table, the others to the outer one.
    const QStringList lines = {
        line(0, QStringLiteral("s = {")),
        line(1, QLatin1String("id = ") + LuaText::Quoted(id) + QLatin1Char(',')),
        line(1, QLatin1String("internalName = ") + name + QLatin1Char(',')),
        line(1, QLatin1String("title = ") + name + QLatin1Char(',')),
        line(1, QLatin1String("type = ") + LuaText::Quoted(QStringLiteral("ExternalEditor")) + QLatin1Char(',')),
        line(1, QStringLiteral("value = {")),
        line(2, QLatin1String("externalEditingFormat = ") + LuaText::Quoted(QStringLiteral("TIFF_None_16_AdobeRGB")) +
                    QLatin1Char(',')),
        line(2, QStringLiteral("externalEditingFormat_dpi = 240,")),
        line(2, QLatin1String("externalEditorFullPath = ") + LuaText::Quoted(editorPath) + QLatin1Char(',')),
        line(1, QStringLiteral("},")),
        line(1, QStringLiteral("version = 0,")),
        line(0, QStringLiteral("}")),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString ExternalEditorPreset::FileName()
{
    return TarnixStringsExtra::kLRExternalEditorName() + PresetKinds::kExtensionLRTemplate();
}

ExternalEditorPreset::SaveResult ExternalEditorPreset::Save(const QString& folder, const QString& id,
                                                            const QString& editorPath, QString* errorString)
{
    // A path that exists but is not a directory also counts as missing. errorString is left
    // untouched on this exit, so callers must go by the result and not by the text.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return SaveResult::FolderMissing;
    // The name comes from a translation; one that would reach outside the
    // folder is refused rather than followed.
    const QString fileName = FileName();
    // A slash would turn part of the name into a directory: "A/B.lrtemplate" would point into a
    // subfolder A. A null character would end the path early in system calls that take C strings.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0))) {
        if (errorString != nullptr)
            *errorString = QStringLiteral("Not a usable file name: %1").arg(fileName);
        return SaveResult::Failed;
    }
    const QString path = QDir(folder).filePath(fileName);
    // No editorName is passed, so the default applies, which is the text FileName also starts
    // with.
    return PresetFileWriter::Write(path, Compose(id, editorPath), errorString) ? SaveResult::Written
                                                                               : SaveResult::Failed;
}
