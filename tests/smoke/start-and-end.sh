#!/usr/bin/env bash
# Starts the built application headless in a sandbox of user folders and
# checks that it runs its start-up and ends on its own with status 0.
set -euo pipefail
app="$1"
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -m 700 "$sandbox/runtime"
export XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" XDG_RUNTIME_DIR="$sandbox/runtime"
export QT_QPA_PLATFORM=offscreen
timeout 60 "$app"
test -d "$sandbox/config/Brannoway/KorvelTarnix"
