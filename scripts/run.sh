#!/usr/bin/env bash
# Builds ZIDadoza and starts it against the local DOCLINE stand-in, with a demo configuration of
# its own under build/demo (the user's own settings are not touched).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/build.sh
exec bash scripts/demo.sh "$BUILD_DIR"
