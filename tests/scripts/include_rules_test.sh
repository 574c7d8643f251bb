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
  'tools/replay/x.cpp=#include "platform/platform_tools.h"|#include "platform/gfx/gfx_state.h"' 'tools/replay/x.cpp:2:'
  'bench/x.cpp=#include "platform/device/script/script_device.h"' 'bench/x.cpp:1:'
  'web/x.cpp=#include "platform/device/web/dom_keys.h"' 'web/x.cpp:1:'
  'platform/model/m.h=// a record
tests/game/x.cpp=#include "platform/platform.h"||#include "platform/model/m.h"' 'tests/game/x.cpp:3:'
  'platform/model/m.h=// a record
tests/support/x.cpp=#include "platform/model/m.h"' 'tests/support/x.cpp:1:'
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  tree="$scratch/$i"
  mkdir -p "$tree"
  while IFS= read -r entry; do
    file="${entry%%=*}"
    mkdir -p "$tree/$(dirname "$file")"
    tr '|' '\n' <<<"${entry#*=}" >"$tree/$file"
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

# A tree that keeps the rules passes: a tool through the two doors, a suite of the platform's
# own looking inside it, and platform parts that include the tools' door (which gathers headers
# of several parts) without that tying them into a cycle.
good="$scratch/good"
mkdir -p "$good/game" "$good/platform/gfx" "$good/platform/core" "$good/tools/replay" \
  "$good/tests/gfx"
printf '#include "platform/platform.h"\n#include "game/game.h"\n' >"$good/game/a.cpp"
printf '#include "platform/core/log.h"\n' >"$good/platform/gfx/b.cpp"
printf '#include "platform/gfx/gfx.h"\n#include "platform/core/log.h"\n' \
  >"$good/platform/platform_tools.h"
printf '#include "platform/platform_tools.h"\n' >"$good/platform/core/c.cpp"
printf '#include "platform/platform.h"\n#include "platform/platform_tools.h"\n' \
  >"$good/tools/replay/r.cpp"
printf '#include "platform/gfx/gfx.h"\n#include "platform/core/log.h"\n' >"$good/tests/gfx/t.cpp"
if ! out=$("$check" "$good" 2>&1); then
  echo "the check failed a tree that keeps the rules:"
  echo "$out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
