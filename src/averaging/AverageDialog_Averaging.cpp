// OK of the averaging window: naming each averaged preset and writing it.
#include "averaging/AverageDialog.h"

#include "averaging/PresetLineAveraging.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/NameUtilities.h"
#include "foundation/TarnixStringsExtra.h"
#include "foundation/TextReplace.h"
#include "foundation/WindowServices.h"
#include "presets/PresetFileWriter.h"
#include "presets/PresetKinds.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace {

bool EndsWithNoCase(const QString& text, const QString& ending)
{
    return text.size() >= ending.size() && text.endsWith(ending, Qt::CaseInsensitive);
}

// The name suffix of each weight index: the first preset counts low, half
// or high.
QString WeightSuffix(qint64 weight)
{
    switch (weight) {
    case 0:
        return QStringLiteral("low");
    case 1:
        return QStringLiteral("med");
    case 2:
        return QStringLiteral("hi");
    default:
        return {};
    }
}

// The preset file of a popup row; empty when the row has none.
QString PresetFileAt(const std::vector<XMPPopupItem>& list, qint64 index)
{
    if (index < 0 || index >= qint64(list.size()))
        return {};
    const QFileInfo& item = list[std::size_t(index)].fFolderItem;
    return item.filePath().isEmpty() ? QString() : item.absoluteFilePath();
}

// A preset that is still there to be read. Only plain files count: a pipe
// put in a preset's place would block the read.
bool IsPresentFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() <= AverageDialog::kLargestPreset;
}

} // namespace

bool AverageDialog::ReadLines(QTextStream* first, QTextStream* second, QString& line1, QString& line2, bool strip)
{
    return PresetLineAveraging::ReadLines(first, second, line1, line2, strip);
}

bool AverageDialog::DoAverage(qint64 weight)
{
    WindowServices& application = CheckedWindowServices();
    // The window is disabled without a folder; nothing could be written.
    if (fFolder1.isEmpty())
        return false;

    const QString firstPreset = PresetFileAt(fFile1List, fFile1Index);
    const QString firstName = QFileInfo(firstPreset).fileName();
    QString name = firstName.left(firstName.size() - fExtension.size()) + QStringLiteral("_avg_") +
                   WeightSuffix(weight);

    if (application.DoTextPrompt(CheckerStrings::k11AverageToPrompt(), name, false) || name.isEmpty())
        return false;
    // A prompt that failed hands back the proposal as if it were accepted.
    if (application.Quitting())
        return false;

    if (!EndsWithNoCase(name, fExtension))
        name += fExtension;
    if (application.DoStripIllegalChars(name))
        application.DoAlert(CheckerStrings::kErrBadFileNameChars(), false, false);
    if (!NameUtilities::IsUsableFileName(name))
        return false;
    const QString presetName = EndsWithNoCase(name, fExtension) ? name.left(name.size() - fExtension.size()) : name;

    if (QFileInfo::exists(QDir(fFolder1).filePath(name))) {
        const QString question = ReplaceFirst(CheckerStrings::k11FileWarningExists(), QStringLiteral("#1"), name);
        if (application.DoAlert(question, false, true))
            return false;
    }

    // A quit that came while a question was open ends the run here: the
    // question's closing is no answer, least of all leave to replace a file.
    if (application.Quitting())
        return false;

    qint64 code = 0;
    if (fExtension.compare(PresetKinds::kExtensionLRTemplate(), Qt::CaseInsensitive) == 0)
        code = DoAverageLR(name, presetName, weight);
    else if (fKind == PresetLineAveraging::kCameraRaw)
        code = DoAverageACR(name, presetName, weight);
    else
        code = DoAveragePhocus(name, presetName, weight);
    if (code == 0)
        return true;

    application.DoAlert(CheckerStrings::kErrDuringAverage().replace(QStringLiteral("#1"), QString::number(code)),
                        false, false);
    return false;
}

qint64 AverageDialog::DoAverageLR(const QString& fileName, const QString& presetName, qint64 weight)
{
    return AverageInto(PresetLineAveraging::kLightroom, fileName, presetName, weight);
}

qint64 AverageDialog::DoAverageACR(const QString& fileName, const QString& presetName, qint64 weight)
{
    return AverageInto(PresetLineAveraging::kCameraRaw, fileName, presetName, weight);
}

qint64 AverageDialog::DoAveragePhocus(const QString& fileName, const QString& presetName, qint64 weight)
{
    return AverageInto(PresetLineAveraging::kPhocus, fileName, presetName, weight);
}

qint64 AverageDialog::AverageInto(qint64 kind, const QString& fileName, const QString& presetName, qint64 weight)
{
    WindowServices& application = CheckedWindowServices();

    const QString firstPreset = PresetFileAt(fFile1List, fFile1Index);
    if (!IsPresentFile(firstPreset))
        return -1;
    const QString secondPreset = PresetFileAt(fFile2List, fFile2Index);
    if (!IsPresentFile(secondPreset))
        return -2;

    // Both presets are read in full before the new file takes its place, so
    // a new preset may carry the name of one it is made from.
    std::optional<QByteArray> firstBytes = ReadPresetFile(firstPreset);
    std::optional<QByteArray> secondBytes = ReadPresetFile(secondPreset);
    if (!firstBytes || !secondBytes)
        return -1;
    QBuffer first(&*firstBytes);
    QBuffer second(&*secondBytes);
    if (!first.open(QIODevice::ReadOnly | QIODevice::Text) || !second.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const PresetLineAveraging::Result result = PresetLineAveraging::Average(
        kind, first, second, presetName, weight, [&application] { return application.GetUUID(); });
    first.close();
    second.close();
    if (!result.Succeeded()) {
        application.DoAlert(TarnixStringsExtra::kErrReadingPreset(), false, false);
        return -1;
    }

    const QString target = QDir(fFolder1).filePath(fileName);
    QString error;
    if (!PresetFileWriter::Write(target, result.bytes, &error)) {
        application.DoAlert(FillPlaceholders(kErrCantSaveAverage(), {{QStringLiteral("#1"), Globals::ShownPathOf(target)},
                                                                     {QStringLiteral("#2"), error}}),
                            false, false);
        return -9;
    }
    return 0;
}
