#!/usr/bin/env bash
# Peak memory of the desktop window: every view opened once under Xvfb, the peak resident size
# (VmHWM) printed after each step. Needs Xvfb and xdotool (apt-get install -y xvfb xdotool).
#   bench/memory/window_every_view.sh [BINARY]     (default build/quorvel)
# SHOTS=1 presses F12 after each step (pictures in the run's folder, to check that the presses
# landed; the screenshots cost memory of their own, so the figures then read high).
# The presses are at pixels of the 720 x 1280 layout; the window is 450 x 800 (0.625 of it).
set -euo pipefail
BIN=${1:-build/quorvel}
DISPLAY_NUMBER=${DISPLAY_NUMBER:-97}
RUN=$(mktemp -d)

# A save far on, rich, with an axe worth looking at, and edited: the punishment opens first.
"$BIN" run --save "$RUN/save.db" --utc "$(date +%s)" - >/dev/null <<'END'
set nowStage 20
set coinNum 50000
set diamondNum 500
set axeLevel[0] 32
set axeProperty[0] 1105150351031602
set axeLock[0] 01
restart
tamper coinNum 99999
END

Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x900x24 >/dev/null 2>&1 &
SERVER=$!
sleep 0.5
DISPLAY=":$DISPLAY_NUMBER" XDG_DATA_HOME="$RUN" XDG_PICTURES_DIR="$RUN" SDL_AUDIODRIVER=dummy \
  "$BIN" --save "$RUN/save.db" &
GAME=$!
trap 'kill $GAME 2>/dev/null; sleep 0.5; kill $SERVER 2>/dev/null' EXIT
sleep 1.5
x() { DISPLAY=":$DISPLAY_NUMBER" xdotool "$@"; }
WINDOW=$(x search --sync --onlyvisible --class quorvel | head -1)
press() { x mousemove --window "$WINDOW" $(($1 * 5 / 8)) $(($2 * 5 / 8)) click 1; sleep "${3:-0.4}"; }
escape() { x key --window "$WINDOW" Escape; sleep 0.4; }
step() {
  if [ -n "${SHOTS:-}" ]; then x key --window "$WINDOW" F12; sleep 0.6; fi
  printf '%-16s %s\n' "$1" "$(grep VmHWM "/proc/$GAME/status" | tr -s ' \t' ' ')"
}

step start
for _ in $(seq 1 100); do press 360 930 0.03; done  # the punishment's hundred presses
step punishment
press 275 1185; press 148 500; step talents; escape; escape
press 105 1185; step axes
press 70 370; step axe_details
press 190 1193; step axe_tips; escape
press 530 1193; step axe_reroll; press 190 1193; escape; escape
press 360 1030 1; escape; step fight_quit; press 230 750
# Bare taps miss, and every miss is answered: the fight is lost.
for _ in $(seq 1 10); do press 360 640 2.5; done
step fight_lost
press 220 940 2
step main_again
