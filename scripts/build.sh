#!/usr/bin/env bash
# Configures and builds ZIDadoza, its stand-in server, tests and benchmarks into build/
# (ZID_JOBS build jobs; default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/deps.sh || { echo "error: installing dependencies failed" >&2; exit 1; }
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
  || { echo "error: cmake configure failed" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j"${ZID_JOBS:-$(nproc)}" \
  || { echo "error: build failed" >&2; exit 1; }
