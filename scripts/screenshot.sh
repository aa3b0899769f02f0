#!/usr/bin/env bash
# Takes docs/main-window.png: the desktop program's main window after it has analysed the
# demo project, on a virtual X display of its own (Xvfb) with a small window manager so the
# title bar shows; then the browsing windows' pictures (docs/file-details.png,
# docs/procedure-details.png, docs/variables.png, docs/call-tree.png, docs/hypertext.png,
# docs/frx-inspector.png, docs/graph-window.png).
# Installs what it needs; builds first if need be.
set -euo pipefail
cd "$(dirname "$0")/.."

OUTPUT=docs/main-window.png
SETTLE_SECONDS=${SETTLE_SECONDS:-4}

bash scripts/install-packages.sh xvfb x11-apps imagemagick openbox
# /usr/local/bin may hold other programs called convert; ImageMagick's is this one.
CONVERT=/usr/bin/convert

if [ ! -x build/bin/vexilo ] || [ ! -x build/bin/browsing-window-shots ]; then
  bash scripts/setup.sh
  bash scripts/build.sh
fi

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp -br 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# Fresh settings and runtime directory: the picture shows the window as a new user sees it.
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

if command -v openbox >/dev/null; then
  openbox >"$work/wm.log" 2>&1 &
  wm_pid=$!
  sleep 1
fi

./build/bin/vexilo examples/demo/DEMO.MAK >"$work/vexilo.log" 2>&1 &
app_pid=$!
# The demo's analysis takes well under a second; wait a few, checking the program lives.
for _ in $(seq 1 $((SETTLE_SECONDS * 4))); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    cat "$work/vexilo.log" >&2
    echo "vexilo ended before the screenshot was taken" >&2
    exit 1
  fi
  sleep 0.25
done

mkdir -p "$(dirname "$OUTPUT")"
xwd -root -silent -display "$DISPLAY" >"$work/screen.xwd"
"$CONVERT" "xwd:$work/screen.xwd" -trim +repage "$OUTPUT"
echo "Wrote $OUTPUT"

kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
./build/bin/browsing-window-shots docs/file-details.png docs/procedure-details.png \
  docs/variables.png docs/call-tree.png docs/hypertext.png docs/frx-inspector.png \
  docs/graph-window.png
