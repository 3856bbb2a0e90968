#!/usr/bin/env bash
# Sourced by the test scripts, not run on its own.
#
# have_tools TOOL...: true when every tool is on the path. Otherwise it says which are missing and returns
# false, so that the caller skips what needs them; in CI (CI=true) it stops the script with a failure instead,
# since a check skipped there would pass without having run.
have_tools() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    all_present "${missing[@]}"
}

# have_python_modules MODULE...: as have_tools, for modules of Debian's own Python (/usr/bin/python3).
have_python_modules() {
    local missing=() module
    for module in "$@"; do
        /usr/bin/python3 -c "import $module" 2>/dev/null || missing+=("python3 module $module")
    done
    all_present "${missing[@]}"
}

# all_present [MISSING...]: true when nothing is missing; otherwise the note or the failure described above.
all_present() {
    local missing=("$@")
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "${CI:-}" = true ]; then
        echo "$(basename "$0"): ${missing[*]} not installed, and CI=true: failing rather than skipping" >&2
        exit 1
    fi
    echo "$(basename "$0"): ${missing[*]} not installed; skipping what needs it (scripts/setup installs it)"
    return 1
}

# wait_for SECONDS COMMAND...: runs the command every tenth of a second until it succeeds, for at most
# SECONDS; false when it never did. The bound is generous: it only keeps a hung check from running forever.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            return 1
        fi
        sleep 0.1
    done
}

# mikropic_window_caption: prints the caption of mikropic's window shown on $DISPLAY (a top-level window of
# class mikropic, mapped and viewable, its caption set), or returns false while there is none.
mikropic_window_caption() {
    local id name
    for id in $(xwininfo -root -children | grep -F '("mikropic" "mikropic")' | awk '{ print $1 }'); do
        if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
            name=$(xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p')
            # A window mapped before its caption is set is not shown yet.
            if [ -n "$name" ]; then
                printf '%s\n' "$name"
                return 0
            fi
        fi
    done
    return 1
}
