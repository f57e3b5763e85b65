#!/usr/bin/env bash
# The bash completion, sourced into this shell and asked as bash asks it
# (COMP_WORDS split at "=" as bash's default COMP_WORDBREAKS does): options
# from --help, encoding names from the program itself, values, file names.
# With a build directory, also that CMake installs it where bash looks.
# Usage: completion_test.sh COMPLETION_FILE DUOSCOPE_HEADLESS [BUILD_DIR]
set -u
completion=$1
bin=$2
build=${3:-}
failures=0

check() { # description, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

# shellcheck source=/dev/null
source "$completion"
complete -p duoscope > /dev/null 2>&1; check "registered for duoscope" 0 $?

# The words of a command line, the last one being completed.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _duoscope
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# Every option --help names is offered after "--".
all=" $(offered duoscope --) "
for option in $("$bin" --help | grep -oE '^  (--[a-z-]+)(, --[a-z-]+)?' | grep -oE -- '--[a-z-]+'); do
    case $all in
    *" $option "*) ;;
    *) check "option $option offered" "$option" "" ;;
    esac
done
check "a prefix" "--text-encoding" "$(offered duoscope --print --te)"
check "three options" "--pages --patch --print" "$(offered duoscope --p)"

# The encoding names are the program's own, as its message lists them.
names=$("$bin" --print --text-encoding=none x 2>&1 | sed -n "s/.*is not one of \(.*\) (see.*/\1/p" | tr -d ',' |
    tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')
check "the program names its encodings" 1 "$([ -n "$names" ] && echo 1)"
check "--text-encoding NAME" "$names" "$(offered duoscope --print --text-encoding '')"
check "--text-encoding=NAME" "$names" "$(offered duoscope --print --text-encoding = '')"
check "--text-encoding=UTF-1" "UTF-16BE UTF-16LE" "$(offered duoscope --print --text-encoding = UTF-1)"
check "--text-encoding U" "UTF-16BE UTF-16LE UTF-8" "$(offered duoscope --print --text-encoding U)"
check "--encoding=" "cp932 utf-8" "$(offered duoscope --print --encoding = '')"
check "--color=a" "always auto" "$(offered duoscope --print --color = a)"
check "--pages a" "all" "$(offered duoscope --print --pages a)"
check "--patch FORMAT" "bps ips vcdiff" "$(offered duoscope --patch '')"
check "--patch=v" "vcdiff" "$(offered duoscope --patch = v)"
check "--ap" "--apply" "$(offered duoscope --ap)"
check "--offset takes a number" "" "$(offered duoscope --print --offset '')"
check "--find takes a pattern" "" "$(offered duoscope --find '')"

# File names, spaces and all; after "--" even those that look like options.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/old file.bin" "$dir/new.bin" "$dir/--print"
cd "$dir" || exit 1
check "file names" "--print new.bin old file.bin" "$(offered duoscope --diff '')"
check "a file after the options" "old file.bin" "$(offered duoscope --diff new.bin o)"
check "a name like an option after --" "--print" "$(offered duoscope --diff -- --p)"
check "--color FILE stays a file" "new.bin" "$(offered duoscope --print --color n)"
cd - > /dev/null || exit 1

if [ -n "$build" ]; then
    rules="$build/packaging/cmake_install.cmake"
    grep -q 'share/bash-completion/completions' "$rules" && grep -q 'duoscope.bash' "$rules"
    check "installed to share/bash-completion/completions" 0 $?
    grep -q 'RENAME "duoscope"' "$rules"; check "installed as duoscope" 0 $?
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all completion checks passed"
