#!/usr/bin/env bash
# The include check passes on the source tree, and fails on each kind of wrong include planted
# in a small tree of its own, naming the file and the line.
set -uo pipefail
check="$1/scripts/lib/check-includes"
root="$1"
failures=0

if ! out=$("$check" "$root" 2>&1); then
  echo "the source tree breaks the include rules:"
  echo "$out"
  failures=$((failures + 1))
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each case: the files to write (path=first line|second line...), then the FILE:LINE the check
# must name.
cases=(
  'game/draw/x.cpp=#include <cmath>|#include "game/game.h"|#include "platform/gfx/gfx.h"' 'game/draw/x.cpp:3:'
  'game/x.cpp=#include "tools/common/command_line.h"' 'game/x.cpp:1:'
  'platform/core/y.cpp=// the log|#include "game/game.h"' 'platform/core/y.cpp:2:'
  'platform/gfx/z.cpp=#include "tools/replay/replay_input.h"' 'platform/gfx/z.cpp:1:'
  'platform/gfx/a.cpp=#include "platform/image/b.h"
platform/image/b.cpp=#include "platform/core/c.h"
platform/core/c.cpp=#include "platform/gfx/a.h"' 'platform/core/c.cpp:1:'
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  tree="$scratch/$i"
  mkdir -p "$tree"
  while IFS= read -r spec; do
    file="${spec%%=*}"
    mkdir -p "$tree/$(dirname "$file")"
    tr '|' '\n' <<<"${spec#*=}" >"$tree/$file"
  done <<<"${cases[i]}"
  expected="${cases[i + 1]}"
  if out=$("$check" "$tree" 2>&1); then
    echo "case $((i / 2)): the check passed a tree with a wrong include (expected $expected)"
    failures=$((failures + 1))
  elif ! grep -q "^$expected" <<<"$out"; then
    echo "case $((i / 2)): the check did not name $expected:"
    echo "$out"
    failures=$((failures + 1))
  fi
done

# A tree that keeps the rules passes.
good="$scratch/good"
mkdir -p "$good/game" "$good/platform/gfx" "$good/platform/core"
printf '#include "platform/platform.h"\n#include "game/game.h"\n' >"$good/game/a.cpp"
printf '#include "platform/core/log.h"\n' >"$good/platform/gfx/b.cpp"
if ! out=$("$check" "$good" 2>&1); then
  echo "the check failed a tree that keeps the rules:"
  echo "$out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
