#!/usr/bin/env bash
# scripts/setup with the system's tools stubbed (dpkg-query, apt-get, id,
# locale): nothing to do when every package is there; otherwise apt-get
# updates and installs just the missing ones, each call waiting for the dpkg
# lock that another apt-get or unattended-upgrades may hold, and a failure
# of apt-get stops the script with its status.
# Usage: setup_test.sh SCRIPTS_SETUP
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
mkdir -p "$dir/bin"
# dpkg-query -W -f=... PACKAGE: installed unless named in $MISSING.
cat > "$dir/bin/dpkg-query" <<'STUB'
#!/bin/sh
for p in $MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'install ok installed'
STUB
# apt-get: logs its arguments; fails with $APT_STATUS when set.
cat > "$dir/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >> "$LOG"
exit "${APT_STATUS:-0}"
STUB
printf '#!/bin/sh\necho 0\n' > "$dir/bin/id"                   # root: no sudo
printf '#!/bin/sh\necho C; echo ja_JP.utf8\n' > "$dir/bin/locale" # the locale is there
chmod +x "$dir/bin/"*

run_case() { # missing packages, apt-get's status
    : > "$dir/log"
    out=$(env PATH="$dir/bin:$PATH" LOG="$dir/log" MISSING="$1" APT_STATUS="$2" bash "$script" 2>&1)
    status=$?
    calls=$(tr '\n' ';' < "$dir/log")
}

run_case "" 0
check "all installed: status" 0 "$status"
check "all installed: no apt-get" "" "$calls"
check "all installed: says nothing" "" "$out"

run_case "xxd file" 0
check "two missing: status" 0 "$status"
check "two missing: both calls wait for the lock, only the missing installed" \
    "apt-get -o DPkg::Lock::Timeout=600 update -q;apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends xxd file;" \
    "$calls"

run_case "xxd" 100
check "apt-get fails: its status" 100 "$status"
check "apt-get fails: stops after it" "apt-get -o DPkg::Lock::Timeout=600 update -q;" "$calls"

if [ $failures -gt 0 ]; then
    echo "setup_test: $failures failed"
    exit 1
fi
echo "setup_test: all passed"
