#!/usr/bin/env bash
# Starts the built application headless in a sandbox of user folders and
# checks that its start-up runs through to the idle main window without
# crashing or quitting: it must still be running when the time is up.
set -uo pipefail
app="$1"
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -m 700 "$sandbox/runtime"
export XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" XDG_RUNTIME_DIR="$sandbox/runtime"
export QT_QPA_PLATFORM=offscreen
timeout 10 "$app"
status=$?
if [ "$status" -ne 124 ]; then
  echo "the application ended by itself with status $status"
  exit 1
fi
test -d "$sandbox/config/Brannoway/KorvelTarnix"
