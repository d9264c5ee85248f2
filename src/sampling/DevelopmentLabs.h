#pragma once

#include "foundation/LabColor.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The 48-patch record that line k of a development reference file fills: the
// right half of the chart walked in a serpentine from the bottom right.
inline constexpr std::array<qint64, 24> kDevelopmentLabTable = {
    47, 39, 31, 23, 15, 7, 6, 14, 22, 30, 38, 46, 45, 37, 29, 21, 13, 5, 4, 12, 20, 28, 36, 44};

// Line of the white patch and of the black patch.
inline constexpr qint64 kDevelopmentWhiteLine = 18;
inline constexpr qint64 kDevelopmentBlackLine = 23;

// The first 24 lines of a development reference file: L, a and b are the
// first three comma-separated fields, read with the C locale; a field that is
// not a number, and a missing line or field, reads as 0.
std::array<LabColor, 24> ParseDevelopmentLabs(const QString& text);

// The stretch of the reference lightness that maps the file's black to the
// photo's black and its white to the photo's white: (tW - tB) / (fileW - fileB).
// 1 when the file's white and black carry the same lightness.
double DevelopmentStretchFactor(double photoWhiteL, double photoBlackL, double fileWhiteL, double fileBlackL);
