#!/usr/bin/env bash
# Starts the built program (see run.sh).
set -euo pipefail
BUILD_DIR=$1
exec "$BUILD_DIR/ZIDadoza"
