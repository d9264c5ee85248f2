// The preset-line averaging reader. Input layout: one byte for the preset
// kind, one for the weight, then the first preset, a NUL byte and the second
// preset (a missing NUL leaves the second empty).
#include "FuzzApplication.h"

#include "averaging/PresetLineAveraging.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 2)
        return 0;
    const qint64 kind = data[0] % 4; // 3 is no kind at all
    const qint64 weight = data[1] % 4;
    const QByteArray rest = FuzzBytes(data + 2, size - 2);
    const qsizetype split = rest.indexOf('\0');
    QByteArray firstBytes = split < 0 ? rest : rest.left(split);
    QByteArray secondBytes = split < 0 ? QByteArray() : rest.mid(split + 1);

    QBuffer first(&firstBytes);
    QBuffer second(&secondBytes);
    first.open(QIODevice::ReadOnly);
    second.open(QIODevice::ReadOnly);
    // The dialog counts the lines of both before averaging.
    PresetLineAveraging::CountLines(first, PresetLineAveraging::LineCount(kind));
    PresetLineAveraging::CountLines(second, PresetLineAveraging::LineCount(kind));
    first.seek(0);
    second.seek(0);
    int uuids = 0;
    PresetLineAveraging::Average(kind, first, second, QStringLiteral("Averaged"), weight,
                                 [&uuids] { return QStringLiteral("UUID%1").arg(++uuids); });
    return 0;
}
