# Bash completion for duoscope: its options, the values of those that take
# a word from a list (--text-encoding, --encoding, --color, --pages, --patch),
# and file names. Installed as share/bash-completion/completions/duoscope; it needs
# nothing of the bash-completion package, so it can also be sourced alone.

_duoscope()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local options="--print --diff --find --offset --pages --encoding --text-encoding --color --count --first
                   --align --shift --hex --ignore-case --json --quiet --no-progress --values --big-endian
                   --little-endian --patch --apply --output --help --version"
    local encodings="CP932 UTF-8 EUC-JP UTF-16LE UTF-16BE WINDOWS-1252 ASCII"
    local option="" prefix=""

    COMPREPLY=()
    # After "--" every word is a file.
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            _duoscope_files "$cur"
            return
        fi
    done

    # "--name=value": bash splits it at "=" unless COMP_WORDBREAKS lacks it.
    if [[ $cur == = ]]; then
        option=$prev cur=""
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} prefix="${cur%%=*}=" cur=${cur#*=}
    else
        case $prev in
        # --color takes its value only after "=": "--color FILE" is a file.
        --text-encoding | --encoding | --pages | --offset | --shift | --find | --values | --patch) option=$prev ;;
        esac
    fi

    local values=""
    case $option in
    "") ;;
    --text-encoding) values=$encodings ;;
    --encoding) values="utf-8 cp932" ;;
    --color | --colour) values="auto always never" ;;
    --pages) values="all" ;;
    --patch) values="vcdiff bps ips" ;;
    *) return ;; # a number or a pattern: nothing to offer
    esac
    if [[ -n $option ]]; then
        COMPREPLY=($(compgen -P "$prefix" -W "$values" -- "$cur"))
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options -h -o" -- "$cur"))
        return
    fi
    _duoscope_files "$cur"
}

# File names, spaces and all.
_duoscope_files()
{
    compopt -o filenames 2> /dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$1"))
}

complete -F _duoscope duoscope
