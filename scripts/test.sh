#!/usr/bin/env bash
# Builds everything and runs every test (unit, window and end-to-end) headless.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/build.sh
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@" || { echo "error: tests failed" >&2; exit 1; }
