#pragma once

#include <QLabel>

// A label that shows a path as plain text on as many lines as its height
// holds. A path too long for them loses its middle, which becomes "…": the
// start names the volume and the top folders, the end names the item itself,
// and both matter more than what lies between. Lines break after a ":" where
// one is near the end of the line, else anywhere.
class PathLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);

    // The whole path as stored; what is shown follows from it and the
    // label's size.
    void SetPath(const QString& path);
    QString Path() const { return fPath; }

    // The lines `path` is shown as in `width` pixels on at most `maxLines`
    // lines of `font`, joined by line feeds.
    static QString ShownText(const QString& path, const QFont& font, int width, int maxLines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateShownText();

    QString fPath;
};
