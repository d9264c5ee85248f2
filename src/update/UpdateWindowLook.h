#pragma once

#include <QString>

class QLabel;
class QPushButton;

// What the update check's three windows share besides DialogLook.
namespace UpdateWindowLook {

// The windows' title: the Software Update menu text less its last three
// characters ("Software Update..." gives "Software Update"), whatever they
// are; a shorter text gives the empty title.
QString WindowTitle();
QString WithoutLastThree(const QString& text);

// A transparent grey plain-text label named after its control.
void MakeLabel(QLabel* label, const QString& name, int pixelSize, bool bold, bool wraps);

// A push button named after its control; never the default button.
void MakeButton(QPushButton* button, const QString& name, const QString& caption, int pixelSize);

// Texts use a carriage return (or CR LF) as their line break; a label breaks
// lines at a line feed.
QString WithLineFeeds(QString text);

} // namespace UpdateWindowLook
