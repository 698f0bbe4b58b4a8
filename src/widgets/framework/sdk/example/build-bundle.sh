#!/bin/sh
# Builds the example widget and puts HelloWidget.bundle into the dock's widgets folder; the dock loads it at its
# next start. Usage: ./build-bundle.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/build"}
widgets="${XDG_DATA_HOME:-$HOME/.local/share}/VovudidaZov/Widgets"

# The dock refuses bundles that others can write to.
umask 022
mkdir -p "$widgets"
cmake -S "$here" -B "$build" -DWIDGET_BUNDLE_DIR="$widgets"
cmake --build "$build"
echo "Installed $widgets/HelloWidget.bundle"
