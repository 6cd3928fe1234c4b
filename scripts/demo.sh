#!/usr/bin/env bash
# Starts the local DOCLINE stand-in and runs ZIDadoza against it with a demo configuration of its
# own under $BUILD_DIR/demo (program folder, settings, data root, record of saves); the user's
# own settings are not touched. Usage: demo.sh BUILD_DIR   (port: ZID_STANDIN_PORT, default 8471)
set -euo pipefail

# A desktop program: without a desktop session there is nothing to show it on.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "error: ZIDadoza needs a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "       Run this command in a terminal of your desktop; the tests (scripts/test.sh) need none." >&2
  exit 1
fi

BUILD_DIR=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)
PORT=${ZID_STANDIN_PORT:-8471}
STANDIN="$BUILD_DIR/zid-standin"
PROGRAM="$BUILD_DIR/ZIDadoza"
DEMO="$BUILD_DIR/demo"
BIN="$DEMO/bin"
CONFIG="$DEMO/config"
DATA="$DEMO/data"

for f in "$STANDIN" "$PROGRAM"; do
  [ -x "$f" ] || { echo "error: $f is missing; build first (scripts/build.sh)" >&2; exit 1; }
done
case "$PORT" in ''|*[!0-9]*) echo "error: ZID_STANDIN_PORT must be a port number" >&2; exit 1;; esac

mkdir -p "$BIN" "$CONFIG" "$DATA"

# The stand-in, stopped whenever this script ends.
STANDIN_LOG="$DEMO/standin.log"
"$STANDIN" --port "$PORT" >"$STANDIN_LOG" 2>&1 &
STANDIN_PID=$!
stop_standin() { kill "$STANDIN_PID" 2>/dev/null || true; wait "$STANDIN_PID" 2>/dev/null || true; }
trap stop_standin EXIT
for _ in $(seq 100); do
  grep -q '^standin listening ' "$STANDIN_LOG" 2>/dev/null && break
  kill -0 "$STANDIN_PID" 2>/dev/null || { echo "error: the stand-in did not start:" >&2; cat "$STANDIN_LOG" >&2; exit 1; }
  sleep 0.1
done
grep -q '^standin listening ' "$STANDIN_LOG" \
  || { echo "error: the stand-in gave no sign of listening on port $PORT" >&2; exit 1; }
BASE="http://127.0.0.1:$PORT"
echo "DOCLINE stand-in at $BASE"

# The program takes its folder from its own path, so it runs from a copy in the demo folder,
# with the help guide beside it.
cp -f "$PROGRAM" "$BIN/ZIDadoza"
HELP=$(cd "$(dirname "$0")/../help" && pwd)
cp -Rf "$HELP/." "$BIN/"

# Page-address list: the stand-in's log-on and home pages, then the default fragments (CR LF).
# Written anew each run, since the port may have changed.
{
  printf '%s\r\n' \
    "$BASE/docline/index.cfm" \
    "$BASE/docline/home/home.cfm" \
    "status.cfm?Type=receipt&Program=Bor&req_seq=" \
    "createJournalTransaction" \
    "buildTransaction.cfm" \
    "receipt/receiptFrame.cfm?Program=Doc" \
    "receipt/receiptFrame.cfm?Program=LD" \
    "updateRequests.cfm?lend_TYPE=ill" \
    "updateRequests2.cfm?lend_TYPE=ill" \
    "updateRequests.cfm?lend_TYPE=ld" \
    "updateRequests2.cfm?lend_TYPE=ld"
} >"$BIN/CFTitles.Lst"

# A few patrons; kept when present, since the program adds the patrons it meets.
if [ ! -e "$BIN/SVPPats.txt" ]; then
  printf '%s\r\n' "Doe, Jane [1001]" "Roe, Richard [2002]" "Public, John Q [1003]" >"$BIN/SVPPats.txt"
fi

# Settings of the host product (the demo's own configuration folder), pointing at the stand-in.
# Written anew each run so that DOCLINE_HTTP follows the port; a plain password is accepted.
# ZID_DEMO_FRESH=1 starts with no DOCLINE settings at all, as on a first run: the program then
# opens its setup screen.
if [ "${ZID_DEMO_FRESH:-0}" = 1 ]; then
  rm -f "$CONFIG/ZIDadoza.key"
  cat >"$CONFIG/Solvenna.ini" <<EOF
[Initialization]
CDrive=$DATA/
EOF
else
  cat >"$CONFIG/Solvenna.ini" <<EOF
[Initialization]
CDrive=$DATA/

[NLM]
UserID=DEMO1
Password=demo
LIBID=DEMOLB
NNADays=21
DOCLINE_HTTP=$BASE/docline/index.cfm
DefaultRP=OTHRLB
SendPatronNumberOnly=False
EOF
fi

export XDG_CONFIG_HOME="$CONFIG"
export XDG_STATE_HOME="$DEMO/state"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$DEMO/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi

if [ "${ZID_DEMO_FRESH:-0}" = 1 ]; then
  cat <<EOF
First run: the setup screen opens. Type, leaving each field with Tab:
  DOCLINE Userid        DEMO1
  DOCLINE Password      demo
  New DOCLINE LIBID     DEMOLB
  Verify DOCLINE Addr   $BASE/docline/index.cfm
                        (in place of the address the field offers)
then press Finished: the main window opens and logs on to the stand-in.
EOF
fi
cat <<EOF
Exchange files:  $DATA/DIVizera and $DATA/ZUVudo
Patron list:     $BIN/SVPPats.txt
Record of saves: $XDG_STATE_HOME/ZIDadoza/saves.log
Engine messages: $DEMO/program.log
EOF

# The engine's start-up diagnostics go to the log, not to this terminal.
status=0
"$BIN/ZIDadoza" >"$DEMO/program.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || echo "ZIDadoza ended with status $status; see $DEMO/program.log" >&2
exit "$status"
