#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// Fitting a message into the fixed text area of a message box. The boxes
// have the size of their design, and a message naming a file by its full path
// (often longer than the rest of the message) would otherwise run past the
// bottom of the area and lose its last sentences.
namespace MessageFit {

// Whether `text`, wrapped between words as a message label wraps it, fits
// `area` in `font`.
bool Fits(const QString& text, const QFont& font, const QSize& area);

// `message` with the absolute paths in it — a quoted "/…" (which may hold
// blanks) or a word beginning with "/" — shortened in the middle
// ("/home/ann/Pict…/chart.jpg") just as much as the whole message needs to
// fit `area`. A message that fits, or holds no path, comes back as it is.
QString ShortenPaths(const QString& message, const QFont& font, const QSize& area);

} // namespace MessageFit
