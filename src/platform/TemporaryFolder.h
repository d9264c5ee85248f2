#pragma once

#include <QString>

// The folder for the program's temporary files and folders: $TMPDIR when it
// names an existing folder by an absolute path, else /tmp, as the
// freedesktop.org rules and POSIX have it. QDir::tempPath() gives an empty
// path for a $TMPDIR that does not exist, and the folders made in it then
// land in the current folder (or, for root, in "/").
QString TemporaryFolder();
