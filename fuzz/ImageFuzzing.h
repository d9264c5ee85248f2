#pragma once

#include "FuzzApplication.h"
#include "FuzzScratch.h"

#include "colour/IccProfile.h"
#include "sampling/ImageLoader.h"

// The photo readers take a path: each input is written to one file of the
// scratch folder and opened as a photo is opened in the main window, read
// straight into its preview. The embedded profile goes where the window's
// goes, to the reader's own thread while the pixels decode, and is opened,
// checked for the role and described there.
//
// The preview's conversion into the working space is left out: it turns a
// picture of a fixed size through a transform, the same work whatever the
// file, and took nine tenths of the time under instrumentation. The
// conversion of pictures through outside profiles is fuzzed by the ICC
// profile target.
inline void FuzzPhotoFile(const uint8_t* data, size_t size, const char* fileName)
{
    StartFuzzApplication();
    const FuzzScratch scratch;
    const QString path = scratch.Write(QString::fromLatin1(fileName), FuzzBytes(data, size));

    const auto profileSeen = [](const QByteArray& iccProfile, bool) {
        if (iccProfile.isEmpty())
            return;
        const IccProfile profile = IccProfile::OpenMemory(iccProfile);
        if (!profile)
            return;
        profile.IsUsableAsRGBSpace();
        profile.Description();
    };
    LoadPreviewImage(path, ImageFileKindOf(path), QSize(640, 480), profileSeen);
}
