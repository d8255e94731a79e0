#!/usr/bin/env bash
# Idle cost of the desktop window: the main screen of a played save left alone under Xvfb, with
# the game's music on (SDL's dummy audio device pulls the mix as a sound card would), the
# time its threads ran (/proc schedstat) over SECONDS after a settling pause, printed
# as a percentage of one core, with the wake-ups per second (voluntary context switches of all
# its threads). Needs Xvfb (apt-get install -y xvfb).
#   bench/idle/window_idle.sh [BINARY] [SECONDS]     (defaults build/quorvel, 20)
set -euo pipefail
BIN=${1:-build/quorvel}
SECONDS_MEASURED=${2:-20}
DISPLAY_NUMBER=${DISPLAY_NUMBER:-96}
RUN=$(mktemp -d)

"$BIN" run --save "$RUN/save.db" --utc "$(date +%s)" - >/dev/null <<'END'
set nowStage 20
set coinNum 50000
restart
END

Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x900x24 >/dev/null 2>&1 &
SERVER=$!
sleep 0.5
DISPLAY=":$DISPLAY_NUMBER" XDG_DATA_HOME="$RUN" SDL_AUDIODRIVER=dummy "$BIN" --save "$RUN/save.db" &
GAME=$!
cleanup() {
  kill "$GAME" 2>/dev/null || true
  sleep 0.5
  kill "$SERVER" 2>/dev/null || true
  rm -rf "$RUN"
}
trap cleanup EXIT
sleep 3

runtime() {  # nanoseconds on a core, every thread
  cat /proc/"$GAME"/task/*/schedstat | awk '{s += $1} END {printf "%d\n", s}'
}
switches() {  # voluntary context switches of every thread
  cat /proc/"$GAME"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'
}
t0=$(runtime) s0=$(switches)
sleep "$SECONDS_MEASURED"
t1=$(runtime) s1=$(switches)
awk -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v secs="$SECONDS_MEASURED" \
  'BEGIN {printf "idle main screen: %.2f %% of a core, %.0f wake-ups a second\n", 100 * t / 1e9 / secs, s / secs}'
