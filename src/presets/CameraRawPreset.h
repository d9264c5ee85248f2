#pragma once

#include "presets/PresetCorrection.h"
#include "presets/PresetToneCurve.h"

#include <QByteArray>

// The Camera Raw settings file (.xmp): one XMP document, without the packet
// wrapper, whose single rdf:Description carries develop settings in the crs
// namespace. The averaging window reads these files back by line position:
// 52 lines with the default curve, 46 + n with n points of the master curve,
// the 24 correction lines always at lines 6 to 29.
namespace CameraRawPreset {

// The XMP metadata, RDF syntax and Camera Raw develop-settings namespaces.
inline constexpr char kXmpMetaNamespace[] = "adobe:ns:meta/";
inline constexpr char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr char kCameraRawSettingsNamespace[] = "http://ns.adobe.com/camera-raw-settings/1.0/";

// The whole file, UTF-8, every line ended by a line feed. Each correction's
// key is the element name of its line, so it must be an XML name (the
// editors' setting names are); the file carries no preset name.
QByteArray Compose(const PresetCorrections& corrections, const PresetToneCurve& curve);

} // namespace CameraRawPreset
