#!/usr/bin/env bash
# Makes the help guide's pictures anew (help/ZIDadoza-Help/*.png): the program on the DOCLINE
# stand-in, on a virtual desktop of its own (Xvfb with openbox), as a user sees it. Run it after
# a change to the windows, look at the pictures, and commit them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${ZID_JOBS:-$(nproc)}
bash scripts/deps.sh || { echo "error: installing dependencies failed" >&2; exit 1; }
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
LOG="$BUILD_DIR/help-screenshots-build.log"
cmake --build "$BUILD_DIR" -j"$JOBS" --target zid-help-screenshots >"$LOG" 2>&1 \
  || { echo "error: the build failed; the last lines of $LOG:" >&2; tail -n 40 "$LOG" >&2; exit 1; }
export QTWEBENGINE_DISABLE_SANDBOX=1 LC_ALL=C.UTF-8
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking --disable-component-update"
"$BUILD_DIR/tests/zid-help-screenshots" help/ZIDadoza-Help 2>"$BUILD_DIR/help-screenshots.log" \
  || { echo "error: the pictures were not made; see $BUILD_DIR/help-screenshots.log" >&2; exit 1; }
