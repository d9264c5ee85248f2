#pragma once

#include "foundation/VersionText.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Version numbers of the update check: the server's version string against
// the installed version, and the two texts the result windows show.
//
// A version string has up to five fields joined by ".": major, minor,
// revision, stage code (0 development, 1 alpha, 2 beta, 3 final release) and
// non-release number; "1.7.0.2.5" is beta 5 of 1.7, shown as "1.7b5".

using InstalledVersion = VersionNumbers;

// The five field texts as they stand, "" for a missing field; text after a
// fifth "." is dropped.
QStringList VersionFields(const QString& version);

// The number a field starts with (optional blanks and sign, digits, an
// optional exponent), read in the C locale; 0 when the field does not begin
// with a number. Too large a number reads as infinity of its sign.
double VersionFieldNumber(const QString& field);

// True when no update is needed, false when `version` names a newer release
// than the installed one. `newer` comes back true when the installed release
// is ahead of the one named.
//
// Major, minor and revision decide first. When they are equal, an installed
// final release, or any installed build with no non-release number, is up to
// date whatever the server's stage; an installed pre-release is behind a
// later stage or a higher non-release number of the same stage.
bool CheckVersion(const QString& version, const InstalledVersion& installed, bool& newer);

// "Latest Version:" (translated), a space, and the server's version in its
// display form, its field texts shown as the server wrote them.
QString LatestVersionText(const QString& version);

// "Installed Version:" (translated), a space, and the installed version in
// its display form, in plain decimals.
QString InstalledVersionText(const InstalledVersion& installed);
