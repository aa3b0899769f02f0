#!/usr/bin/env bash
# Sets up and builds Vexilo, then opens the desktop program on the bundled demo project; with
# no display to open a window on, analyses the demo with vexilo-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/vexilo examples/demo/DEMO.MAK
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the Vexilo window cannot" \
     "open; analysing the demo project with vexilo-cli instead."
exec ./build/bin/vexilo-cli analyze examples/demo/DEMO.MAK
