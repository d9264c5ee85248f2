// The help pages' colours under a light and a dark palette, measured as
// they are painted: the body text and the links against what they sit on.
#include "help/HelpBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Link, QColor(0x7a, 0xb4, 0xff));
    return dark;
}

// A dark palette as a person may put it together from a light theme: its
// link colour stays the light theme's.
QPalette DarkPaletteWithTheLightLink()
{
    QPalette dark = DarkPalette();
    dark.setColor(QPalette::Link, QApplication::palette().color(QPalette::Link));
    return dark;
}

// The colours of a dark scheme people choose for Qt programs (qt6ct's
// "darker"): its link colour stands 2.8:1 from its page and 1.7:1 from its
// shade.
QPalette DarkerSchemePalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    dark.setColor(QPalette::AlternateBase, QColor(0x5c, 0x5b, 0x5a));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x09, 0x86, 0xd3));
    return dark;
}

// A light palette with a pale link colour, made for dark backgrounds.
QPalette LightPaletteWithAPaleLink()
{
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    return light;
}

const QString kShippedHelp = QStringLiteral(KT_BUILD_SUPPORT_DIR "/Help Files/ENU");

// Where a link's text is painted in the view: the rectangle of each line it
// takes, with the link's text.
struct LinkPlace
{
    QString text;
    QRect rect;
};

std::vector<LinkPlace> LinkPlaces(const HelpBrowser& browser)
{
    std::vector<LinkPlace> places;
    QAbstractTextDocumentLayout* layout = browser.document()->documentLayout();
    for (QTextBlock block = browser.document()->firstBlock(); block.isValid(); block = block.next()) {
        const QPointF blockAt = layout->blockBoundingRect(block).topLeft();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref().isEmpty())
                continue;
            const int first = fragment.position() - block.position();
            const int end = first + fragment.length();
            for (int at = first; at < end;) {
                const QTextLine line = block.layout()->lineForTextPosition(at);
                if (!line.isValid())
                    break;
                const int lineEnd = std::min(end, line.textStart() + line.textLength());
                const qreal left = line.cursorToX(at);
                const qreal right = line.cursorToX(lineEnd);
                places.push_back({fragment.text(), QRectF(blockAt.x() + left, blockAt.y() + line.y(), right - left,
                                                          line.height())
                                                       .toAlignedRect()});
                at = std::max(lineEnd, at + 1);
            }
        }
    }
    return places;
}

// The colour most of `rect` shows: what the text there is painted on.
QRgb BackgroundIn(const QImage& shot, const QRect& rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[shot.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// How far the ink in `rect` stands out from `background`: the pixel that
// stands out most (the middle of a stroke or the underline).
double InkContrastIn(const QImage& shot, const QRect& rect, QRgb background)
{
    double best = 1.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            best = std::max(best, Contrast(shot.pixel(x, y), background));
    return best;
}

} // namespace

// Under a dark palette as under a light one, every shipped page is painted
// in the palette's own text colour on its own background: the ink of the
// body text stands out from the page by a readable contrast, and the
// headings take the palette's link colour.
TEST(HelpPagesTest, ShippedPagesFollowTheLightOrDarkPalette)
{
    const QString folder = kShippedHelp;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark palette" : "light palette");
        HelpBrowser browser(folder);
        const QPalette palette = dark ? DarkPalette() : QApplication::palette();
        browser.setPalette(palette);
        browser.resize(640, 900);
        const QRgb background = palette.color(QPalette::Base).rgb();
        for (const QString& page : QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            SCOPED_TRACE(page.toStdString());
            browser.setSource(QUrl::fromLocalFile(QDir(folder).filePath(page)));
            const QTextBlock heading = browser.document()->firstBlock();
            EXPECT_EQ(heading.charFormat().foreground().color(), palette.color(QPalette::Link))
                << heading.text().toStdString();

            // The ink of the first paragraph of body text, where it is
            // painted, stands out from the page's background.
            const QImage shot = browser.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shot.pixel(shot.width() - 3, shot.height() - 3), background) << "the page's own background";
            QRect paragraph;
            for (QTextBlock block = heading.next(); block.isValid() && paragraph.isEmpty(); block = block.next())
                if (!block.text().trimmed().isEmpty() && block.blockFormat().headingLevel() == 0
                    && !browser.document()->frameAt(block.position())->parentFrame())
                    paragraph = browser.document()->documentLayout()->blockBoundingRect(block).toAlignedRect();
            ASSERT_FALSE(paragraph.isEmpty());
            paragraph &= shot.rect();
            double best = 1.0;
            for (int y = paragraph.top(); y <= paragraph.bottom(); ++y)
                for (int x = paragraph.left(); x <= paragraph.right(); ++x)
                    best = std::max(best, Contrast(shot.pixel(x, y), background));
            EXPECT_GE(best, 7.0) << "in " << paragraph.x() << "," << paragraph.y() << " " << paragraph.width() << "x"
                                 << paragraph.height();
            // No block of the page sets a colour of its own on its text.
            for (QTextBlock block = browser.document()->firstBlock(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat format = it.fragment().charFormat();
                    if (format.isAnchor() || block == heading || block.blockFormat().headingLevel() > 0)
                        continue;
                    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                        ADD_FAILURE() << "coloured text: " << it.fragment().text().toStdString();
                        break;
                    }
                }
        }
    }
}

// Every link of every shipped page, in body text and in a shaded note, is
// painted at least 4.5:1 against what it sits on, whatever link colour the
// palette brings: the palette's own where it reads, a readable one of the
// same hue where it does not.
TEST(HelpPagesTest, LinksReadAgainstWhatTheySitOn)
{
    const struct
    {
        const char* name;
        QPalette palette;
    } palettes[] = {
        {"dark palette", DarkPalette()},
        {"dark palette with the light theme's link", DarkPaletteWithTheLightLink()},
        {"dark scheme with a dim link", DarkerSchemePalette()},
        {"light palette", QApplication::palette()},
        {"light palette with a pale link", LightPaletteWithAPaleLink()},
    };
    for (const auto& p : palettes) {
        SCOPED_TRACE(p.name);
        HelpBrowser browser(kShippedHelp);
        browser.setPalette(p.palette);
        browser.resize(640, 2400);
        const QRgb page = p.palette.color(QPalette::Base).rgb();
        const QRgb shade = p.palette.color(QPalette::AlternateBase).rgb();
        int onPage = 0;
        int onShade = 0;
        for (const QString& file : QDir(kShippedHelp).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            SCOPED_TRACE(file.toStdString());
            browser.setSource(QUrl::fromLocalFile(QDir(kShippedHelp).filePath(file)));
            const QImage shot = browser.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const LinkPlace& link : LinkPlaces(browser)) {
                const QRect rect = link.rect & shot.rect();
                ASSERT_EQ(rect, link.rect) << "the view shows the whole page";
                const QRgb background = BackgroundIn(shot, rect);
                onPage += background == page ? 1 : 0;
                onShade += background == shade ? 1 : 0;
                EXPECT_GE(InkContrastIn(shot, rect, background), 4.5)
                    << '"' << link.text.toStdString() << "\" on " << QColor(background).name().toStdString();
            }
        }
        EXPECT_GT(onPage, 10) << "links in the body text were measured";
        EXPECT_GT(onShade, 0) << "a link in a shaded note was measured";
    }
}

// The colour the pages' links and headings take: for any background, one
// that reads (4.5:1), the palette's own link colour whenever that reads
// already, else the same hue.
TEST(HelpPagesTest, AReadableLinkColourForAnyBackground)
{
    const QColor links[] = {QColor(0x00, 0x00, 0xff), QColor(0x2a, 0x82, 0xda), QColor(0x7a, 0xb4, 0xff),
                            QColor(0xff, 0xa0, 0x00), QColor(0x80, 0x80, 0x80), QColor(0x00, 0x00, 0x00)};
    for (int grey = 0; grey <= 255; grey += 15) {
        for (const QColor& background : {QColor(grey, grey, grey), QColor(grey, 255 - grey, 128)}) {
            for (const QColor& link : links) {
                SCOPED_TRACE(link.name().toStdString() + " on " + background.name().toStdString());
                const QColor readable = HelpBrowser::ReadableOn(link, background);
                EXPECT_GE(Contrast(readable.rgb(), background.rgb()), 4.5);
                if (Contrast(link.rgb(), background.rgb()) >= 4.5) {
                    EXPECT_EQ(readable, link);
                } else if (link.hslSaturation() > 0 && readable.lightness() > 40 && readable.lightness() < 215) {
                    EXPECT_NEAR(readable.hslHue(), link.hslHue(), 3);
                }
            }
        }
    }
}
