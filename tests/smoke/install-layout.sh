#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs of
# it: the program, the Support tree it finds its files in, the launcher entry
# that offers it for JPEG and TIFF photos with the file on its command line,
# its icon, its AppStream description and its man page, each accepted by the
# freedesktop tools. The installed program then starts and idles like the
# built one.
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
            share/applications/com.brannoway.KorvelTarnix.desktop \
            share/icons/hicolor/scalable/apps/com.brannoway.KorvelTarnix.svg \
            share/metainfo/com.brannoway.KorvelTarnix.metainfo.xml \
            share/man/man1/KorvelTarnix.1; do
  [ -e "$prefix/$item" ] || { echo "missing after install: $item"; fail=1; }
done
desktop="$prefix/share/applications/com.brannoway.KorvelTarnix.desktop"
grep -qx 'Exec=KorvelTarnix %f' "$desktop" || { echo "the launcher must pass the file with %f"; fail=1; }
grep -qx 'MimeType=image/jpeg;image/tiff;' "$desktop" || { echo "the launcher must offer JPEG and TIFF"; fail=1; }
grep -qx 'StartupWMClass=KorvelTarnix' "$desktop" || { echo "the launcher must name the window class"; fail=1; }
grep -qx 'Icon=com.brannoway.KorvelTarnix' "$desktop" || { echo "the launcher must name the installed icon"; fail=1; }
desktop-file-validate "$desktop" || fail=1
metainfo="$prefix/share/metainfo/com.brannoway.KorvelTarnix.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo"; fail=1; }
grep -q '<release version="'"$("$prefix/bin/KorvelTarnix" --version | cut -d' ' -f2)"'"' "$metainfo" \
  || { echo "the metainfo's release is not the program's version"; fail=1; }
groff -man -Tascii -P-cbou "$prefix/share/man/man1/KorvelTarnix.1" 2>&1 | grep -q '^SYNOPSIS' \
  || { echo "the man page does not format"; fail=1; }
# The files the man page names below the installation prefix are there.
named=0
while IFS= read -r item; do
  named=$((named + 1))
  [ -e "$prefix/$item" ] || { echo "the man page names $item, which the install did not put there"; fail=1; }
done < <(sed -n 's/^\.I prefix\///p' "$prefix/share/man/man1/KorvelTarnix.1")
[ "$named" -gt 0 ] || { echo "the man page names no installed file"; fail=1; }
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
