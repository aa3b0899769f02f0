#!/usr/bin/env bash
# Takes docs/html-site.png: a file page of the demo's exported site (vexilo-cli export html)
# as headless Chromium draws it, scrolled to one procedure. Installs Chromium if need be;
# builds first if need be.
set -euo pipefail
cd "$(dirname "$0")/.."

OUTPUT=docs/html-site.png
PAGE=${PAGE:-9-addrbook-bas.html#proc-LoadSettings}

bash scripts/install-packages.sh chromium
if [ ! -x build/bin/vexilo-cli ]; then
  bash scripts/setup.sh
  bash scripts/build.sh
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bin/vexilo-cli export html --output "$work/site" examples/demo/DEMO.MAK >/dev/null
# A headless screenshot does not scroll to a fragment; a frame around the page does.
printf '<!DOCTYPE html><title>shot</title><body style="margin:0"><iframe src="%s" style="border:0;width:100%%;height:100vh"></iframe>' \
  "$PAGE" >"$work/site/shot.html"
sandbox=()
if [ "$(id -u)" -eq 0 ]; then sandbox=(--no-sandbox); fi
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" "${sandbox[@]}" \
  --hide-scrollbars --window-size=1100,760 --screenshot="$PWD/$OUTPUT" \
  "file://$work/site/shot.html" 2>"$work/chromium.log"
echo "Wrote $OUTPUT"
