#pragma once

#include <QString>

// The folder that holds the application's Support tree. In the build tree
// and in a portable copy the tree stands beside the executable; after
// `cmake --install` it lies in share/KorvelTarnix beside bin/. The folder
// beside the executable is the answer when neither holds the tree, so the
// missing-folder message names the place a user would look first.
QString LocateAppFolder(const QString& executableFolder, const QString& supportFolderName);
