#!/usr/bin/env bash
# cmake/wine-test on stand-ins for Wine: each case is how the successive runs of one test end,
# and what the suite must then see (exit status, runs made, retries listed). Only a run that
# Wine killed (SIGKILL) after Google Test's PASSED summary, or one that failed without printing
# a byte (Wine never started the program), is run again, at most twice; a real failure fails at
# once, even one that would pass when run again.
set -uo pipefail
runner="$1/cmake/wine-test"
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in: its Nth run ends as the Nth word of $PLAN says.
cat >"$scratch/wine" <<'EOF'
#!/usr/bin/env bash
n=$(($(cat "$COUNT") + 1))
echo "$n" >"$COUNT"
read -r -a plan <<<"$PLAN"
[ "${plan[n - 1]}" = silent ] && exit 1
echo "[ RUN      ] Suite.Case"
case "${plan[n - 1]}" in
  ok) echo "[       OK ] Suite.Case (1 ms)"; echo "[  PASSED  ] 1 test."; exit 0 ;;
  killed-after-pass) echo "[  PASSED  ] 1 test."; kill -KILL $$ ;;
  killed-before-summary) kill -KILL $$ ;;
  failed) echo "[  PASSED  ] 0 tests."; echo "[  FAILED  ] 1 test, listed below:"; exit 1 ;;
  killed-after-failure) echo "[  FAILED  ] 1 test, listed below:"; kill -KILL $$ ;;
  crash-after-pass) echo "[  PASSED  ] 1 test."; exit 5 ;;
esac
EOF
chmod +x "$scratch/wine"

# plan | exit status | runs | retries listed
cases=(
  'ok|0|1|0'
  'killed-after-pass ok|0|2|1'
  'killed-after-pass killed-after-pass ok|0|3|2'
  'killed-after-pass killed-after-pass killed-after-pass ok|137|3|2'
  'failed ok|1|1|0'
  'killed-before-summary ok|137|1|0'
  'killed-after-failure ok|137|1|0'
  'crash-after-pass ok|5|1|0'
  'silent ok|0|2|1'
  'silent killed-after-pass ok|0|3|2'
  'silent silent silent ok|1|3|2'
)
for c in "${cases[@]}"; do
  IFS='|' read -r plan want_status want_runs want_retries <<<"$c"
  echo 0 >"$scratch/count"
  : >"$scratch/retries"
  out=$(PLAN="$plan" COUNT="$scratch/count" MIRAGE_WINE_RUN="$scratch/wine" \
    MIRAGE_WINE_RETRIES="$scratch/retries" "$runner" test.exe --gtest_filter=Suite.Case \
    --gtest_also_run_disabled_tests 2>&1)
  status=$?
  runs=$(cat "$scratch/count")
  retries=$(grep -c -E '^Suite\.Case: Wine (killed the process \(SIGKILL\) after the test passed|ended the program \(exit 1\) before it printed anything); run [23] of at most 3$' \
    "$scratch/retries")
  said=$(grep -c '^wine-test: Suite\.Case: Wine ' <<<"$out")
  if [ "$status" != "$want_status" ] || [ "$runs" != "$want_runs" ] ||
    [ "$retries" != "$want_retries" ] || [ "$said" != "$want_retries" ]; then
    echo "'$plan': exit $status, $runs runs, $retries retries listed, $said said;" \
      "expected exit $want_status, $want_runs runs, $want_retries retries"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done

# A test list is passed straight through: never run again.
echo 0 >"$scratch/count"
(
  PLAN="killed-after-pass ok" COUNT="$scratch/count" MIRAGE_WINE_RUN="$scratch/wine" \
    "$runner" test.exe --gtest_list_tests
  echo $? >"$scratch/status"
) >/dev/null 2>&1
status=$(cat "$scratch/status")
if [ "$status" != 137 ] || [ "$(cat "$scratch/count")" != 1 ]; then
  echo "a test list: exit $status after $(cat "$scratch/count") runs; expected 137 after 1"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case held"
