#pragma once

#include <QtGlobal>

// The stored preset kind (fPresetType, fAverageType): which editor's preset
// files the application writes and averages.
namespace PresetTypes {

inline constexpr qint64 kLightroom = 0;
inline constexpr qint64 kCameraRaw = 1;
inline constexpr qint64 kPhocus = 2;

} // namespace PresetTypes
