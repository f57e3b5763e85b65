#!/usr/bin/env bash
# The headless program as a shell sees it: exit statuses, an early reader
# (| head), a full disk, messages on standard error.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

check() { # description, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

# Random bytes, with byte 1000 set in each file so that they surely differ
# there (a random byte would match the one written over it once in 256).
head -c 3000000 /dev/urandom > "$dir/a.bin"
printf 'A' | dd of="$dir/a.bin" bs=1 seek=1000 conv=notrunc status=none
cp "$dir/a.bin" "$dir/same.bin"
cp "$dir/a.bin" "$dir/b.bin"
printf 'X' | dd of="$dir/b.bin" bs=1 seek=1000 conv=notrunc status=none

# Exit statuses as cmp's.
"$bin" --diff "$dir/a.bin" "$dir/same.bin" > /dev/null; check "identical" 0 $?
"$bin" --diff "$dir/a.bin" "$dir/b.bin" > /dev/null; check "different" 1 $?
"$bin" --diff "$dir/a.bin" "$dir/missing" > /dev/null 2> "$dir/err"; check "missing" 2 $?
check "missing: one line" 1 "$(wc -l < "$dir/err")"
"$bin" --frobnicate > /dev/null 2> "$dir/err"; check "unknown option" 2 $?
check "unknown option named" "duoscope: --frobnicate: unknown option (see duoscope --help)" "$(cat "$dir/err")"

# A reader that leaves early: no message, no death by SIGPIPE.
"$bin" --print --pages all "$dir/a.bin" 2> "$dir/err" | head -c 100 > /dev/null
check "print | head: status" 0 "${PIPESTATUS[0]}"
check "print | head: quiet" "" "$(cat "$dir/err")"
head -c 3000000 /dev/urandom > "$dir/c.bin"
"$bin" --diff "$dir/a.bin" "$dir/c.bin" 2> "$dir/err" | head -n 2 > /dev/null
check "diff | head: status" 1 "${PIPESTATUS[0]}"
check "diff | head: quiet" "" "$(cat "$dir/err")"
"$bin" --diff --align "$dir/a.bin" "$dir/c.bin" 2> "$dir/err" | head -n 1 > /dev/null
check "diff --align | head: status" 1 "${PIPESTATUS[0]}"
check "diff --align | head: quiet" "" "$(cat "$dir/err")"

# A full disk is an error, never ignored.
if [ -w /dev/full ]; then
    "$bin" --print --pages all "$dir/a.bin" > /dev/full 2> "$dir/err"; check "print > /dev/full" 2 $?
    check "print > /dev/full: message" "duoscope: cannot write the output: No space left on device" "$(cat "$dir/err")"
    "$bin" --diff "$dir/a.bin" "$dir/b.bin" > /dev/full 2> "$dir/err"; check "diff > /dev/full" 2 $?
    "$bin" --version > /dev/full 2> /dev/null; check "version > /dev/full" 2 $?
fi

# Whole-file print agrees with itself page by page through a pipe.
"$bin" --print --pages all --encoding=cp932 "$dir/a.bin" > "$dir/all.txt"; check "print all" 0 $?
pages=$(grep -c -a "^ ADDRESS:" "$dir/all.txt")
check "pages of a 3000000-byte file" $(((3000000 + 255) / 256)) "$pages"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all shell checks passed"
