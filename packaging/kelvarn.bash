# Bash completion of the kelvarn tool: its commands, the options of each command, the
# values of the options that take a few words, entry and level names and entry types read
# from the archive, files.
# A new command adds one line to _kelvarn_words (and its value options to
# _kelvarn_takes_value when they take a value).

# The words that may follow a command path ("" for the tool itself): its commands, or
# its options.
_kelvarn_words() {
    case "$1" in
        "") echo "list extract info tileset sprite level render view inspect export import-level import-tileset import-sprite diff tiled check rle rleb rlew planar pic pics rle-picture help --help --version" ;;
        list) echo "--long --help" ;;
        extract) echo "--output --all --type --help" ;;
        info) echo "--json --help" ;;
        tileset) echo "--output --help" ;;
        sprite) echo "--index --output --help" ;;
        level) echo "--level --help" ;;
        render) echo "--level --output --flags --help" ;;
        view) echo "--level --scroll --zoom --flags --filtered --inspect --levels --tiles --help-overlay --output --help" ;;
        inspect) echo "--level --help" ;;
        export) echo "--output --level --jobs --quiet --help" ;;
        import-level) echo "--output --level --help" ;;
        import-tileset) echo "--output --help" ;;
        import-sprite) echo "--index --output --help" ;;
        diff) echo "--help" ;;
        tiled) echo "--output --install-extension --read --store --help" ;;
        check) echo "--level --json --help" ;;
        rle) echo "decode encode --help" ;;
        "rle decode" | "rle encode") echo "--output --help" ;;
        rleb) echo "decode --help" ;;
        "rleb decode") echo "--flag --output --help" ;;
        rlew) echo "decode expand --help" ;;
        "rlew decode" | "rlew expand") echo "--flag --output --help" ;;
        planar) echo "decode encode --help" ;;
        "planar decode") echo "--layout --width-bytes --height --options --start --plane-size --palette --output --help" ;;
        "planar encode") echo "--layout --options --palette --output --help" ;;
        pic) echo "--palette --output --help" ;;
        pics) echo "--image --cga --base --plane-size --palette --output --help" ;;
        rle-picture) echo "--width-bytes --height --palette --output --help" ;;
        help) echo "--help" ;;
    esac
}

# Whether the option takes the next word as its value.
_kelvarn_takes_value() {
    case "$1" in
        -o | --output | --index | --level | --scroll | --zoom | --layout | --width-bytes | \
            --height | --options | --start | --plane-size | --palette | --image | --base | --flag | \
            --jobs | --type | --inspect | --tiles | --read | --store)
            return 0 ;;
    esac
    return 1
}

# The commands that have commands of their own.
_kelvarn_has_subcommands() {
    case "$1" in rle | rleb | rlew | planar) return 0 ;; esac
    return 1
}

_kelvarn() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local path="" archive="" name="" all="" positionals=0 i word
    # The command path and the positional arguments typed before the current word.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            [ "$word" = --all ] && all=1
            _kelvarn_takes_value "$word" && ((i++))
        elif [ -z "$path" ]; then
            path=$word
        elif _kelvarn_has_subcommands "$path"; then
            path="$path $word"
        else
            [ "$positionals" -eq 0 ] && archive=$word
            [ "$positionals" -eq 1 ] && name=$word
            ((positionals++))
        fi
    done

    case "$prev" in
        --zoom) mapfile -t COMPREPLY < <(compgen -W "1 2 3 4" -- "$cur"); return ;;
        --tiles) mapfile -t COMPREPLY < <(compgen -W "0 1 2" -- "$cur"); return ;;
        --palette) mapfile -t COMPREPLY < <(compgen -W "default game" -- "$cur"); return ;;
        --layout)
            if [ "$path" = "planar encode" ]; then
                mapfile -t COMPREPLY < <(compgen -W "planes interleaved" -- "$cur")
            else
                mapfile -t COMPREPLY < <(compgen -W "planes strided interleaved gapped cga-masked cga-interlaced" -- "$cur")
            fi
            return ;;
        --level) _kelvarn_levels "$archive"; return ;;
        -o | --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            # extract's -o - (standard output; with --all every entry's bytes as one stream).
            if [ "$path" = extract ] && [[ -z $cur || $cur == - ]]; then COMPREPLY+=(-); fi
            return ;;
    esac
    _kelvarn_takes_value "$prev" && return

    if [ -z "$path" ] || [[ $cur == -* ]] || { _kelvarn_has_subcommands "$path" && [[ $path != *" "* ]]; }; then
        mapfile -t COMPREPLY < <(compgen -W "$(_kelvarn_words "$path")" -- "$cur")
        return
    fi
    case "$path" in
        help) mapfile -t COMPREPLY < <(compgen -W "$(_kelvarn_words "" | tr ' ' '\n' | grep -v '^-')" -- "$cur"); return ;;
        level | render | inspect)
            # LEVEL follows ARCHIVE.
            if [ "$positionals" -eq 1 ]; then _kelvarn_levels "$archive"; return; fi ;;
        # NAME follows ARCHIVE, and TYPE follows NAME: the entries of the types the command
        # reads (extract --all takes neither).
        extract | tileset | import-tileset | sprite | import-sprite)
            [ -n "$all" ] && return
            local types=255
            case "$path" in *tileset) types="3 4 5" ;; *sprite) types=64 ;; esac
            if [ "$positionals" -eq 1 ]; then _kelvarn_entries "$archive" 4 "" $types; return; fi
            if [ "$positionals" -eq 2 ] && [[ $path == extract || $path == *tileset ]]; then
                _kelvarn_entries "$archive" 1 "$name" $types
                return
            fi ;;
    esac
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

# A column of the archive's entries as the tool lists them (4: the names, 1: the types),
# of the types given, and only of the entries named NAME when NAME is not empty.
#   _kelvarn_entries ARCHIVE COLUMN NAME TYPE...
_kelvarn_entries() {
    local cur=${COMP_WORDS[COMP_CWORD]} archive=$1 column=$2 name=$3 type
    shift 3
    [ -f "$archive" ] || return
    local IFS=$'\n'
    mapfile -t COMPREPLY < <(compgen -W "$(for type in "$@"; do
        "${COMP_WORDS[0]}" list "$archive" "$type" 2>/dev/null
    done | awk -F'\t' -v name="$name" -v column="$column" \
        'name == "" || $4 == name { if (!seen[$column]++) print $column }')" -- "$cur")
}

# The level names of the archive, as the tool lists them.
_kelvarn_levels() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    [ -f "$1" ] || return
    local IFS=$'\n'
    mapfile -t COMPREPLY < <(compgen -W "$("${COMP_WORDS[0]}" list "$1" 0 2>/dev/null | cut -f4)" -- "$cur")
}

complete -F _kelvarn kelvarn
