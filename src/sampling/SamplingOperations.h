#pragma once

#include <QString>
#include <QtGlobal>

class PreviewHost;
struct PreviewState;

// The main window's operations on the target photo and its patches. The
// window's methods of the same names call these with itself.
namespace Sampling {

// CheckerWindow.DoOpenImage: reads the file, fits it to the preview, places
// the canvas, handles and labels, converts a tagged preview into the working
// space (the picture that is sampled) and from there to the display profile
// (the picture that is shown), resets the grid frame and the orientation,
// shows the start screen and runs the pipeline. A file that gives no picture
// shows "Couldn't open the image!" and leaves the window exactly as it was. An
// exception is passed to the common error exit (location 29) and gives false.
bool DoOpenImage(PreviewState& state, PreviewHost& host, const QString& path, bool unused);

// CheckerWindow.TagProfileAbsolutePath: the colon path of the transient "Tag
// Profile" file in the preferences folder.
QString TagProfileAbsolutePath(const PreviewHost& host);
// The same file as a POSIX path.
QString TagProfilePath(const PreviewHost& host);

// CheckerWindow.GetAverageRGBs: places (and in "Averaged Photo" samples and
// colours) the markers of the chart set in use. Every sampling also judges
// the chart's orientation on the grid as it now lies, from the whole chart
// against the reference lightness (DecideOrientation); a grid that fits the
// chart neither way (on the background, before the grid is fitted) keeps the
// last decision unless its two ends clearly differ.
void GetAverageRGBs(PreviewState& state, PreviewHost& host);

// CheckerWindow.ShowPatchCenters.
void ShowPatchCenters(PreviewState& state, PreviewHost& host, bool show);

// CheckerWindow.DoLoadLabs: the development loader of 24 reference colours.
bool DoLoadLabs(PreviewState& state, PreviewHost& host);

} // namespace Sampling
