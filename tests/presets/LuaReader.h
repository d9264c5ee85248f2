#pragma once

#include "PresetTestData.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// Loads a preset with the Lua interpreter, the language in which Lightroom
// reads these files, and reports what the interpreter saw. Texts come back
// in hexadecimal so that line breaks inside them survive the trip.
namespace LuaReader {

struct Result
{
    // False when lua5.4 is not installed.
    bool available = false;
    // True when the interpreter ran the file without an error.
    bool loaded = false;
    QByteArray error;
    QMap<QByteArray, QByteArray> fields;
};

inline QByteArray FromHex(const QByteArray& hex)
{
    return QByteArray::fromHex(hex);
}

// `expressions` are Lua expressions over the table `s`; each one's value
// comes back under its own text, converted with tostring.
inline Result Read(const QByteArray& preset, const QList<QByteArray>& expressions)
{
    Result result;
    QTemporaryDir dir;
    const QString presetPath = dir.filePath(QStringLiteral("preset.lrtemplate"));
    const QString scriptPath = dir.filePath(QStringLiteral("read.lua"));
    QFile presetFile(presetPath);
    if (!presetFile.open(QIODevice::WriteOnly) || presetFile.write(preset) != preset.size())
        return result;
    presetFile.close();

    QByteArray script = "dofile(arg[1])\n"
                        "local function hex(t) return (t:gsub('.', function(c) "
                        "return string.format('%02x', c:byte()) end)) end\n";
    for (const QByteArray& expression : expressions)
        script += "print(hex(tostring(" + expression + ")))\n";
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) != script.size())
        return result;
    scriptFile.close();

    const PresetTestData::ToolRun run = PresetTestData::RunTool(QStringLiteral("lua5.4"), {scriptPath, presetPath});
    result.available = run.found;
    result.loaded = run.found && run.exitCode == 0;
    result.error = run.err;
    const QList<QByteArray> lines = PresetTestData::Lines(run.out);
    for (qsizetype i = 0; i < expressions.size() && i < lines.size(); ++i)
        result.fields.insert(expressions[i], FromHex(lines[i]));
    return result;
}

} // namespace LuaReader
