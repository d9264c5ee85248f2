#pragma once

#include <QString>
#include <QtGlobal>

// The two texts of the finish screen, filled from their localisable
// templates.
namespace FinishScreenText {

// The saved-to text: every ":" of the template becomes a blank line (two line
// feeds), then "{calibrationname}" becomes `calibrationName` and "{pathname}"
// becomes `path`, in one pass over the template, so that neither a colon of
// the path nor a placeholder written inside the name is touched.
// Placeholders match without regard to case.
QString SavedTo(const QString& templateText, const QString& calibrationName, const QString& path);

// The relaunch note: the "{appname}" placeholder (any case) becomes the name
// of the editor that reads the chosen output.
QString RelaunchNote(const QString& templateText, const QString& editorName);

// The editor that reads a preset of the given kind: "Lightroom" (0),
// "Camera RAW" (1), "Phocus" (any other kind), as localised.
QString EditorName(qint64 presetType);

} // namespace FinishScreenText
