#!/usr/bin/env bash
# Builds ZIDadoza and starts it against the local DOCLINE stand-in, with a demo configuration of
# its own under build/demo (the user's own settings are not touched).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "error: ZIDadoza needs a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "       Run this command in a terminal of your desktop; the tests (scripts/test.sh) need none." >&2
  exit 1
fi
bash scripts/build.sh
exec bash scripts/demo.sh "$BUILD_DIR"
