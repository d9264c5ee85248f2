// The two exports of the target's state for inspection.
#include "foundation/FileTypes.h"
#include "app/KorvelTarnixApp.h"
#include "colour/TargetExports.h"
#include "dialogs/FileChooser.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/TextReplace.h"
#include "foundation/PatchRectangle.h"
#include "mainwindow/CheckerWindow.h"

namespace {

// Both exports call this first, so a missing window throws before a file chooser opens.
CheckerWindow& MainWindowOf(const KorvelTarnixApp& app)
{
    if (!app.CheckerDialog())
        throw NilObjectException("no main window to export from");
    return *app.CheckerDialog();
}

} // namespace

void KorvelTarnixApp::DoSave()
{
    CheckerWindow& window = MainWindowOf(*this);
    const QString path =
        FileChooser::ChooseSaveFile({}, FileTypes::NameFilter({&FileTypes::ImageTiff()}),
                                    PreviewTiffFileName(window.GetPreviewPictureName(), fSavedPictureCount));
    if (path.isEmpty())
        return;
    const QImage* picture = window.PictureToDraw();
    // With no picture to draw, a null QImage is passed on and SavePreviewTiff decides the result.
    // Only WriteFailed is reported to the user; any other result ends without a message.
    const PreviewTiffResult result = SavePreviewTiff(path, picture ? *picture : QImage());
    if (result == PreviewTiffResult::WriteFailed)
        DoAlert(CantWriteImageFileMessage(path), false, false);
}

void KorvelTarnixApp::DoSaveRGBs()
{
    CheckerWindow& window = MainWindowOf(*this);
    const QString path = FileChooser::ChooseSaveFile({}, FileTypes::NameFilter({&FileTypes::TextTeachText()}),
                                                     RGBLabListingFileName(fSavedRGBsCount));
    if (path.isEmpty())
        return;
    ListedSquares squares;
    // The same index addresses the window's square and its entry in the listing, so the listing
    // keeps the window's order.
    for (qint64 k = 0; k < qint64(squares.size()); ++k) {
        const CheckerSquare& square = window.CheckerSquareAt(k);
        ListedSquare& listed = squares[size_t(k)];
        // A square without a rectangle keeps the entry's initial fill colour, but its Lab value is
        // still listed.
        if (square.fRectangle)
            listed.fillColor = square.fRectangle->FillColor();
        listed.photoLab = square.fPhotoLabColor;
    }
    // A listing that cannot be written is said so, and the count stays; it is
    // no reason to end the application.
    QString error;
    if (!WriteRGBLabListing(path, squares, &error)) {
        DoAlert(FillPlaceholders(kErrCantSaveListing(), {{QStringLiteral("#1"), Globals::ShownPathOf(path)},
                                                          {QStringLiteral("#2"), error}}),
                false, false);
        return;
    }
    // The count feeds the next proposed file name and moves on only after a successful write.
    // Starting from 2, a cancelled or failed export leaves 2, and a written one makes it 3.
    ++fSavedRGBsCount;
}
