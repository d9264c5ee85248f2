/*
 * Loads 24 reference Lab colours from a text file into the 48-patch and the 24-patch records, with
 * their lightness fitted to the photo's white and black. DoLoadLabs first stores the values as
 * read, then runs a second pass that reads them back, stretches them and stores the result as the
 * measured colours, so the passes cannot change places. Afterwards it updates the controls and
 * asks the host for new averages and the start screen. The parser and the stretch function touch
 * no shared state.
 */
#include "sampling/DevelopmentLabs.h"

#include "foundation/CheckerSquare.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/MainWindowServices.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"
#include "sampling/SamplingOperations.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace {

float FieldValue(const QStringList& fields, qsizetype i)
{
    if (i >= fields.size())
        return 0.0f;
    bool ok = false;
    const double v = QLocale::c().toDouble(fields[i].trimmed(), &ok);
    // Text such as "inf" or "nan" can parse successfully, so success alone does not prove a usable
    // number.
    if (!ok || !std::isfinite(v))
        return 0.0f;
    return static_cast<float>(v);
}

void ShowAndEnable(QWidget* widget, bool visible)
{
    if (!widget)
        return;
    widget->setVisible(visible);
    widget->setEnabled(true);
}

} // namespace

std::array<LabColor, 24> ParseDevelopmentLabs(const QString& text)
{
    std::array<LabColor, 24> labs{};
    QString normalised = text;
    // Pairs must go first: replacing single carriage returns before them would turn each CRLF into
    // two line ends, and every second line would read as an empty patch.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < 24; ++k) {
        if (k >= lines.size())
            break;
        // A blank line still counts as a line and gives zeros, so the lines after it keep their
        // patch numbers.
        const QStringList fields = lines[k].split(QLatin1Char(','));
        labs[static_cast<size_t>(k)] = LabColor(FieldValue(fields, 0), FieldValue(fields, 1), FieldValue(fields, 2));
    }
    return labs;
}

double DevelopmentStretchFactor(double photoWhiteL, double photoBlackL, double fileWhiteL, double fileBlackL)
{
    const double fileRange = fileWhiteL - fileBlackL;
    // A file whose white and black share one lightness cannot be stretched;
    // it is taken as it stands.
    if (fileRange == 0.0 || !std::isfinite(fileRange))
        return 1.0;
    return (photoWhiteL - photoBlackL) / fileRange;
}

namespace Sampling {

bool DoLoadLabs(PreviewState& state, PreviewHost& host)
{
    const double photoWhiteL = state.CheckerSquareAt(4).fPhotoLabColor.L;
    const double photoBlackL = state.CheckerSquareAt(44).fPhotoLabColor.L;

    const QString path = host.ChooseTextFile();
    // Cancelling returns before any record is changed. A file that cannot be opened throws
    // instead, so false means only that no file was chosen.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw NilObjectException("the reference file cannot be read");
    // Only the first 24 lines matter, so a megabyte is plenty.
    const QString text = QString::fromUtf8(file.read(1 << 20));
    file.close();
    const std::array<LabColor, 24> labs = ParseDevelopmentLabs(text);

    QRgb colour = qRgb(0, 0, 0);
    for (size_t k = 0; k < labs.size(); ++k) {
        const LabColor& lab = labs[k];
        host.Services().DoMatchLabToRGB(lab, colour);
        state.CheckerSquareAt(kDevelopmentLabTable[k]).SetRawMeasuredColor(lab, colour);
        state.CheckerSquare24At(static_cast<qint64>(k)).SetRawMeasuredColor(lab, colour);
    }
    const double fileWhiteL = labs[kDevelopmentWhiteLine].L;
    const double fileBlackL = labs[kDevelopmentBlackLine].L;
    const double stretch = DevelopmentStretchFactor(photoWhiteL, photoBlackL, fileWhiteL, fileBlackL);

    for (size_t k = 0; k < labs.size(); ++k) {
        const LabColor& raw = state.CheckerSquareAt(kDevelopmentLabTable[k]).fRawMeasuredLabColor;
        // Only the lightness moves; a and b are kept. With photo white 90 and black 20, file white
        // 95 and black 15, the stretch is 70 / 80 = 0.875: a lightness of 75 becomes 60 * 0.875 +
        // 20 = 72.5, and the file's white becomes 90.
        const LabColor stretched(static_cast<float>((raw.L - fileBlackL) * stretch + photoBlackL), raw.a, raw.b);
        host.Services().DoMatchLabToRGB(stretched, colour);
        state.CheckerSquareAt(kDevelopmentLabTable[k]).SetMeasuredColor(stretched, colour);
        state.CheckerSquare24At(static_cast<qint64>(k)).SetMeasuredColor(stretched, colour);
    }

    const PreviewControls controls = host.Controls();
    if (QLabel* label = controls.fLabFileText)
        label->setText(Globals::ShownPathOf(path));
    if (QWidget* popup = controls.fPatchCentersPopup)
        popup->setEnabled(host.ShowCentersBoxValue());
    const bool testControls = host.Services().fShowTestControls;
    ShowAndEnable(controls.fLinearizeText, testControls);
    ShowAndEnable(controls.fLinearizeBox, testControls);
    ShowAndEnable(controls.fColorThingsText, testControls);
    ShowAndEnable(controls.fColorThingsBox, testControls);
    host.GetAverageRGBs();
    // Reached only after a successful load, so a cancelled or failed one leaves the button as it
    // was.
    if (QWidget* button = controls.fLoadLabsButton)
        button->setEnabled(false);
    host.SetPatchCentersPopupListIndex(1);
    host.SetColorThingsBoxValue(true);
    host.DoStartScreen();
    return true;
}

} // namespace Sampling
