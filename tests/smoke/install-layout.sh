#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs of
# it: the program, the Support tree it finds its files in, and the launcher
# entry that offers it for JPEG and TIFF photos with the file on its command
# line. The installed program then starts and idles like the built one.
set -uo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }

fail=0
for item in bin/KorvelTarnix \
            "share/KorvelTarnix/Support/KorvelTarnix Default Measurements.txt" \
            "share/KorvelTarnix/Support/Resources/Defs/Adobe RGB (1998).icc" \
            "share/KorvelTarnix/Support/Help Files/ENU/Introduction.htm" \
            share/applications/korveltarnix.desktop \
            share/icons/hicolor/scalable/apps/korveltarnix.svg; do
  [ -e "$prefix/$item" ] || { echo "missing after install: $item"; fail=1; }
done
desktop="$prefix/share/applications/korveltarnix.desktop"
grep -qx 'Exec=KorvelTarnix %f' "$desktop" || { echo "the launcher must pass the file with %f"; fail=1; }
grep -qx 'MimeType=image/jpeg;image/tiff;' "$desktop" || { echo "the launcher must offer JPEG and TIFF"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail=1
fi
[ "$fail" -eq 0 ] || exit 1

sandbox="$prefix/sandbox"
mkdir -p "$sandbox" && mkdir -m 700 "$sandbox/runtime"
export XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" XDG_RUNTIME_DIR="$sandbox/runtime"
export QT_QPA_PLATFORM=offscreen
timeout 8 "$prefix/bin/KorvelTarnix"
status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed application ended by itself with status $status"
  exit 1
fi
