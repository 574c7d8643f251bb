#!/usr/bin/env bash
# The window's place and size kept between two starts of the game, as a player does it, on the
# X server of xvfb-run with twm as the window manager:
#   window_place.sh GAME FOLDER
# runs GAME in FOLDER (its assets, its Log.txt; the player's settings under FOLDER/config),
# moves and resizes its window with xdotool, closes it, starts it again, and prints the
# drawing area's place and size on the screen (x y width height) as the player left it and
# as it came back:
#   left X Y W H
#   back X Y W H
set -euo pipefail
game=$1
cd "$2"
export XDG_CONFIG_HOME=$PWD/config
unset SDL_VIDEODRIVER

twm >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT

# The drawing area of the window on the screen.
area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                           /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
# The area once it has stood still for a second (the window manager and the game have both
# done what they do at the start), at most 20 s.
settled() {
  local last="" now same=0
  for _ in $(seq 100); do
    now=$(area "$1")
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 5 ] && break
    else
      same=0
    fi
    last=$now
    sleep 0.2
  done
  echo "$last"
}
start() {
  "$game" >>game.out 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^mirage' | head -1)
  [ -n "$window" ] || { echo "no window" >&2; exit 1; }
}
stop() {
  kill -TERM "$pid"
  wait "$pid"
}

start
settled "$window" >/dev/null
# As a player would drag it by its title bar and pull its corner.
xdotool windowmove "$window" 60 40
xdotool windowsize "$window" 700 500
echo "left $(settled "$window")"
stop
start
# The game measures where the window manager put it once it is running, and says so.
for _ in $(seq 100); do
  grep -q '^window at ' Log.txt 2>/dev/null && break
  sleep 0.2
done
echo "back $(settled "$window")"
stop
