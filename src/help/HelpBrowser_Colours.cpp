// The help pages' colours, made from the palette, light or dark.
#include "help/HelpBrowser.h"

#include <QPalette>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2.x: normal-size text needs 4.5:1 against what it is drawn on
// (success criterion 1.4.3, level AA).
constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour, WCAG 2.x.
double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour at `lightness`, as the page draws it: eight bits a channel.
QColor AtLightness(float hue, float saturation, float lightness)
{
    return QColor(QColor::fromHslF(hue, saturation, std::clamp(lightness, 0.0f, 1.0f)).rgb());
}

} // namespace

QColor HelpBrowser::ReadableOn(const QColor& colour, const QColor& background)
{
    const QColor wanted(colour.rgb());
    if (ContrastRatio(wanted, background) >= kReadableContrast)
        return wanted;
    // Lighter on a dark background, darker on a light one: towards white or
    // black, whichever stands out more from the background. One of them
    // always reaches 4.5:1 (at worst about 4.6:1, on a middle grey).
    const double backgroundLuminance = RelativeLuminance(background);
    const bool lighten = (1.05 / (backgroundLuminance + 0.05)) >= ((backgroundLuminance + 0.05) / 0.05);
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    wanted.getHslF(&hue, &saturation, &lightness);
    // The nearest lightness that reads, so the colour stays as much the
    // palette's link colour as it can: lightness moves the luminance one way
    // only, so halving the step finds it.
    float reads = lighten ? 1.0f : 0.0f;
    float fails = lightness;
    for (int step = 0; step < 24; ++step) {
        const float middle = (reads + fails) / 2;
        if (ContrastRatio(AtLightness(hue, saturation, middle), background) >= kReadableContrast)
            reads = middle;
        else
            fails = middle;
    }
    const QColor found = AtLightness(hue, saturation, reads);
    if (ContrastRatio(found, background) >= kReadableContrast)
        return found;
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

void HelpBrowser::ApplyPaletteColours()
{
    // Links and headings take the palette's link colour where it reads on
    // the page, and the nearest colour that does where it does not; links in
    // a shaded cell or note are measured against the shade.
    const QPalette colours = palette();
    const QColor link = colours.color(QPalette::Link);
    const QColor page = colours.color(QPalette::Base);
    const QColor shade = colours.color(QPalette::AlternateBase);
    document()->setDefaultStyleSheet(
        QStringLiteral("h1, h2, a { color: %1; } th, code, .key, .note { background-color: %2; } "
                       "th a, code a, .key a, .note a { color: %3; }")
            .arg(ReadableOn(link, page).name(), shade.name(), ReadableOn(link, shade).name()));
}
