#!/usr/bin/env bash
# Builds the program and the DOCLINE stand-in (nothing else: no tests, no benchmarks) and starts
# the program against the stand-in, with a demo configuration of its own under build/demo (the
# user's own settings are not touched). The build's own output goes to a log file, shown when the
# build fails. ZID_JOBS sets the number of build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${ZID_JOBS:-$(nproc)}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "error: ZIDadoza needs a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "       Run this command in a terminal of your desktop; the tests (scripts/test.sh) need none." >&2
  exit 1
fi
case "$JOBS" in ''|*[!0-9]*|0) echo "error: ZID_JOBS must be a number of jobs above 0" >&2; exit 1;; esac

bash scripts/deps.sh || { echo "error: installing dependencies failed" >&2; exit 1; }
mkdir -p "$BUILD_DIR"
LOG="$BUILD_DIR/run-build.log"
: >"$LOG"
fail() {
  echo "error: $1; the last lines of $LOG:" >&2
  tail -n 40 "$LOG" >&2
  exit 1
}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  echo "Configuring the build in $BUILD_DIR (first run)..."
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >>"$LOG" 2>&1 \
    || fail "cmake configure failed"
fi

echo "Building ZIDadoza and the DOCLINE stand-in ($JOBS jobs; build output in $LOG)..."
started=$(date +%s)
# Progress of the work done, in steps of a tenth; the full output stays in the log.
cmake --build "$BUILD_DIR" -j"$JOBS" --target ZIDadoza zid-standin 2>&1 | tee -a "$LOG" \
  | awk 'match($0, /^\[ *[0-9]+%\]/) && / (Building|Linking) / {
           pct = substr($0, RSTART + 1, RLENGTH - 3) + 0
           if (pct >= shown + 10) { shown = pct - pct % 10; printf "  ... %d%%\n", shown; fflush() }
         }' \
  || fail "the build failed"
echo "Built in $(( $(date +%s) - started )) s."
exec bash scripts/demo.sh "$BUILD_DIR"
