#!/usr/bin/env bash
# The program's entry as a shell sees it: the headless modes never load Qt;
# without a display (or with one that does not answer) window mode says so
# in one line and ends with status 2; with a display the window program
# starts from where the program lies.
set -u
bin=$1
dir=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$dir"
}
trap cleanup EXIT
failures=0

check() { # description, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

head -c 1024 /dev/urandom > "$dir/a.bin"
head -c 1024 /dev/urandom > "$dir/b.bin"
export XDG_CONFIG_HOME="$dir/config"
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
message="duoscope: no display to open a window on; for a terminal use --print, --diff, --find or --values (see --help)"

# No display: one line, status 2, nothing on standard output.
for args in "$dir/a.bin $dir/b.bin" "$dir/a.bin" ""; do
    # shellcheck disable=SC2086
    "${no_display[@]}" "$bin" $args > "$dir/out" 2> "$dir/err"
    check "no display ($args): status" 2 $?
    check "no display ($args): message" "$message" "$(cat "$dir/err")"
    check "no display ($args): no output" "" "$(cat "$dir/out")"
done
"${no_display[@]}" QT_QPA_PLATFORM=xcb DISPLAY= "$bin" "$dir/a.bin" > /dev/null 2> "$dir/err"
check "xcb, empty DISPLAY: status" 2 $?
check "xcb, empty DISPLAY: message" "$message" "$(cat "$dir/err")"

# A display that does not answer: our one line, without Qt's lines before
# it, and status 2 (not an abort).
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
"${no_display[@]}" DISPLAY=":$n" "$bin" "$dir/a.bin" > /dev/null 2> "$dir/err"
check "silent display: status" 2 $?
check "silent display: message" \
    "duoscope: cannot open a window on this display; for a terminal use --print, --diff, --find or --values (see --help)" \
    "$(cat "$dir/err")"

# The headless modes load no Qt library, also without a display.
for args in "--version" "--help" "--diff $dir/a.bin $dir/b.bin" "--print $dir/a.bin"; do
    # shellcheck disable=SC2086
    qt=$("${no_display[@]}" LD_DEBUG=libs "$bin" $args 2>&1 >/dev/null | grep -c 'libQt6')
    check "$args: Qt libraries loaded" 0 "$qt"
done
"${no_display[@]}" "$bin" --diff "$dir/a.bin" "$dir/a.bin"; check "--diff without a display: status" 0 $?

# With a platform that needs no display, the window program starts and
# paints both panels (its start-up marks say so).
QT_QPA_PLATFORM=offscreen DUOSCOPE_STARTUP_MARKS="$dir/marks" "$bin" "$dir/a.bin" "$dir/b.bin" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 600); do
    grep -q '^painted ' "$dir/marks" 2>/dev/null && break
    sleep 0.1
done
check "window started: marks" "main exec-window window-main application window-built painted" \
    "$(cut -d' ' -f1 "$dir/marks" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
check "window started: still running" 0 "$(kill -0 "${pids[0]}" 2>/dev/null; echo $?)"

[ $failures -eq 0 ] && echo "launcher shell tests passed"
exit $((failures > 0))
