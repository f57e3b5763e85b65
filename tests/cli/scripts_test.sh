#!/usr/bin/env bash
# scripts/test with its tools stubbed (setup, cmake, ctest): it runs the
# sanitized suite, then the normal one, and its last line says whether both
# passed; a failed build skips that suite's tests (an older build's tests
# must not stand in for it); the exit status agrees with the last line.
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
# ctest: fails in the folder named in $FAIL_TESTS.
cat > "$dir/bin/ctest" <<'STUB'
#!/bin/sh
here=$(basename "$PWD")
echo "ctest $here" >> "$LOG"
[ "$here" != "$FAIL_TESTS" ]
STUB
chmod +x "$dir/tree/scripts/test" "$dir/tree/scripts/setup" "$dir/bin/cmake" "$dir/bin/ctest"

# build failing, tests failing, the log of calls, the status, the last line
run_case() {
    : > "$dir/log"
    out=$(env PATH="$dir/bin:$PATH" LOG="$dir/log" FAIL_BUILD="$1" FAIL_TESTS="$2" "$dir/tree/scripts/test" 2>&1)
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

run_case build ""
check "normal build fails: status" 1 "$status"
check "normal build fails: its tests do not run" "build build-sanitize;ctest build-sanitize;build build;" "$calls"
check "normal build fails: last line" \
    "scripts/test: FAILED: the sanitized suite (build-sanitize/) passed, the normal suite (build/) FAILED" "$last"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all scripts/test checks passed"
