/*
 * Opens a photo under the size limit and words the error for oversized files itself.
 */
#include "sampling/PhotoFile.h"

PhotoFile::PhotoFile(const QString& path) : fFile(path, kMaxImageFileBytes), fError(fFile.Error())
{
    if (fFile.GetProblem() == RegularFile::Problem::TooLarge)
        fError = QStringLiteral("the file is larger than any photo that can be opened (%1 bytes)").arg(fFile.Size());
}
