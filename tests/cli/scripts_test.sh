#!/usr/bin/env bash
# scripts/test with its tools stubbed (setup, cmake, ctest): it runs the
# sanitized suite, then the normal one, and its last line says whether both
# passed; a failed build skips that suite's tests (an older build's tests
# must not stand in for it); what failed, and what passed only when run
# again, is named at the end with what it printed; the exit status agrees
# with the last line.
# Usage: scripts_test.sh SCRIPTS_TEST
set -u
script=$1
failures=0

check() { # description, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/tree/scripts" "$dir/bin"
cp "$script" "$dir/tree/scripts/test"
printf '#!/bin/sh\nexit 0\n' > "$dir/tree/scripts/setup"
# cmake: makes the build folder; fails the build of the one named in $FAIL_BUILD.
cat > "$dir/bin/cmake" <<'STUB'
#!/bin/sh
while [ $# -gt 1 ] && [ "$1" != -B ] && [ "$1" != --build ]; do shift; done
[ "$1" = -B ] && mkdir -p "$2"
if [ "$1" = --build ]; then
  echo "build $2" >> "$LOG"
  [ "$2" != "$FAIL_BUILD" ]
fi
STUB
# ctest: leaves its log as ctest does. In the folder named in $FAIL_TESTS a
# test fails twice, another fails once and then passes, a third passes; in
# the one named in $UNSTEADY only the one that passes when run again fails.
cat > "$dir/bin/ctest" <<'STUB'
#!/bin/sh
here=$(basename "$PWD")
echo "ctest $here" >> "$LOG"
mkdir -p Testing/Temporary
run() { # name, Passed or Failed, lines printed
  printf '1/3 Testing: %s\n1/3 Test: %s\nCommand: "x"\nOutput:\n----------\n' "$1" "$1"
  seq 1 "$3" | sed "s/^/$1 line /"
  printf '<end of output>\nTest time = 0.1 sec\n----------\nTest %s.\n"%s" end time: now\n' "$2" "$1"
}
case $here in
  "$FAIL_TESTS")
    { run Good.Case Passed 1; run Broken.Case Failed 50; run Flaky.Case Failed 3
      run Flaky.Case Passed 1; run Broken.Case Failed 50; } > Testing/Temporary/LastTest.log
    echo "the failure, printed mid-run"; exit 8 ;;
  "$UNSTEADY") { run Flaky.Case Failed 3; run Flaky.Case Passed 1; } > Testing/Temporary/LastTest.log ;;
  *) run Good.Case Passed 1 > Testing/Temporary/LastTest.log ;;
esac
STUB
chmod +x "$dir/tree/scripts/test" "$dir/tree/scripts/setup" "$dir/bin/cmake" "$dir/bin/ctest"

# build failing, tests failing, the log of calls, the status, the last line
run_case() {
    : > "$dir/log"
    out=$(env PATH="$dir/bin:$PATH" LOG="$dir/log" FAIL_BUILD="$1" FAIL_TESTS="$2" UNSTEADY="${3-}" "$dir/tree/scripts/test" 2>&1)
    status=$?
    last=$(printf '%s\n' "$out" | tail -n 1)
    calls=$(tr '\n' ';' < "$dir/log")
}

run_case "" ""
check "all pass: status" 0 "$status"
check "all pass: sanitized first" "build build-sanitize;ctest build-sanitize;build build;ctest build;" "$calls"
check "all pass: last line" "scripts/test: both suites passed (sanitized in build-sanitize/, normal in build/)" "$last"

run_case "" build-sanitize
check "sanitized tests fail: status" 1 "$status"
check "sanitized tests fail: the normal suite still runs" "build build-sanitize;ctest build-sanitize;build build;ctest build;" "$calls"
check "sanitized tests fail: last line" \
    "scripts/test: FAILED: the sanitized suite (build-sanitize/) FAILED, the normal suite (build/) passed" "$last"

report=$(printf '%s\n' "$out" | sed -n '/^$/,$p' | sed 1d)
check "sanitized tests fail: what failed comes at the end, with its last 40 lines" \
    "$(echo "scripts/test: in build-sanitize/, these tests failed once and passed when run again (unsteady):"
       echo "--- Flaky.Case (0.1 s), the last of what it printed when it failed:"
       printf -- '----------\n'; seq 1 3 | sed 's/^/Flaky.Case line /'
       echo
       echo "scripts/test: in build-sanitize/, these tests failed:"
       echo "--- Broken.Case (0.1 s), the last of what it printed when it failed:"
       seq 11 50 | sed 's/^/Broken.Case line /'
       printf '%s\n' "$last")" "$report"

run_case "" "" build
check "a test passing when run again: status" 0 "$status"
check "a test passing when run again: last line" \
    "scripts/test: both suites passed (sanitized in build-sanitize/, normal in build/); some tests only when run again, named above" "$last"
check "a test passing when run again: named" "--- Flaky.Case (0.1 s), the last of what it printed when it failed:" \
    "$(printf '%s\n' "$out" | grep -- '^--- ')"

run_case build ""
check "normal build fails: status" 1 "$status"
check "normal build fails: its tests do not run" "build build-sanitize;ctest build-sanitize;build build;" "$calls"
check "normal build fails: last line" \
    "scripts/test: FAILED: the sanitized suite (build-sanitize/) passed, the normal suite (build/) FAILED" "$last"
check "normal build fails: the build's last lines come at the end" \
    "scripts/test: in build/, the build failed; the last of what it printed:" \
    "$(printf '%s\n' "$out" | grep -A1 -x "" | grep '^scripts/test: in')"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all scripts/test checks passed"
