#pragma once

#include <QTextBrowser>

// The page view of the help window. Every page it shows and every picture or
// style sheet a page pulls in passes HelpLinkPolicy: only files inside the
// help folder are read, and only .htm/.html files become pages. Links are
// not followed here; the window decides what a click does.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QString helpFolder, QWidget* parent = nullptr);

    const QString& HelpFolder() const { return fHelpFolder; }

    QVariant loadResource(int type, const QUrl& name) override;

    // `colour` when it stands out from `background` by the contrast body text
    // needs (4.5:1), else the colour of the same hue and saturation with the
    // nearest lightness that does (HelpBrowser_Colours.cpp).
    static QColor ReadableOn(const QColor& colour, const QColor& background);

    // Files larger than this are not read.
    static constexpr qint64 kMaxResourceSize = 16 * 1024 * 1024;

signals:
    // A page was asked for that lies outside the folder, is not a page or
    // does not exist; the view kept what it showed.
    void PageRefused(const QUrl& url);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void changeEvent(QEvent* event) override;

private:
    // The pages' colours come from the palette, light or dark: the text and
    // the background are the palette's own (help.css sets neither), and the
    // headings, links and shaded cells take theirs from the document's
    // default style sheet, made here from the palette.
    void ApplyPaletteColours();

    QString fHelpFolder;
};
