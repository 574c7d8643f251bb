#!/usr/bin/env bash
# Makes the README's two pictures from the game itself, with mirage-replay --capture on the
# generated assets and ImageMagick's convert (Debian's imagemagick, installed when missing):
#   docs/screenshot.png  the climb's summit, the camera turned to look back across the yard
#   docs/play.gif        the climb from the ground to the summit, every eighth frame at half
#                        size in 32 colours (about a megabyte)
# Usage: docs/pictures.sh [BUILD_DIR]   (default: the first of build/release and build/dev
# that holds mirage-replay and the assets)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps docs

build="${1:-}"
if [ -z "$build" ]; then
  for dir in build/release build/dev; do
    if [ -x "$dir/tools/replay/mirage-replay" ] && [ -f "$dir/assets/ColTestStage.mqo" ]; then
      build="$dir"
      break
    fi
  done
fi
replay="$build/tools/replay/mirage-replay"
if [ -z "$build" ] || [ ! -x "$replay" ]; then
  echo "docs/pictures.sh: no build with mirage-replay and the assets; build one first" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The route of the climb: the camera starts on the player's +X side, so 1 (down) runs east,
# 4 (right) north and 8 (up) west. Seed 1 keeps the wanderers out of the way.
cat >"$work/climb.txt" <<'ROUTE'
73 1
77 4
63 8
66 4
67 1
90 4
31 2 shift
4 1 shift
ROUTE
summit=436  # the frame the player stands on the summit
shot=471    # after turning the camera to look south and a little up

captures=(--capture "$shot:$work/shot.png")
for ((frame = 8; frame <= summit; frame += 8)); do
  captures+=(--capture "$frame:$(printf '%s/frame-%04d.png' "$work" "$frame")")
done
"$replay" --assets "$build/assets" --frames "$shot" --seed 1 --input "$work/climb.txt" \
  "${captures[@]}"

convert "$work/shot.png" -strip docs/screenshot.png
# Eight frames shown at 60 Hz are 2/15 s: a delay of 13 hundredths.
convert -delay 13 -loop 0 "$work"/frame-*.png -resize 50% +dither -colors 32 -layers Optimize \
  docs/play.gif
echo "docs/pictures.sh: wrote docs/screenshot.png and docs/play.gif"
