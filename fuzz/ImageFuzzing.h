#pragma once

#include "FuzzApplication.h"

#include "colour/IccProfile.h"
#include "colour/PictureConversion.h"
#include "sampling/ImageLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// The photo readers take a path: each input is written to one file in a
// private folder and opened as a photo is opened in the main window, read
// straight into its preview, its embedded profile opened and described and,
// where it describes the pixels, used to convert them.
inline void FuzzPhotoFile(const uint8_t* data, size_t size, const char* fileName)
{
    StartFuzzApplication();
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QString::fromLatin1(fileName));
    static const IccProfile sRGB = IccProfile::BuiltInSRGB();

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(FuzzBytes(data, size));
    file.close();

    LoadedImage loaded = LoadPreviewImage(path, ImageFileKindOf(path), QSize(640, 480));
    if (!loaded.ok())
        return;
    if (!loaded.iccProfile.isEmpty()) {
        IccProfile::OpenMemory(loaded.iccProfile).Description();
        if (loaded.profileDescribesPicture)
            ConvertPictureToWorkingSpace(loaded.picture, loaded.iccProfile, sRGB);
    }
}
