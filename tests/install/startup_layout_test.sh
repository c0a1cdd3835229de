#!/usr/bin/env bash
# The functions a start runs lie together at the front of the executable's code
# (cmake/startup-layout.cmake), and the list of them still names the program's functions.
#
#   startup_layout_test.sh <executable> <list of functions>
set -euo pipefail

exe=$1
list=$2
fail() {
    echo "startup_layout_test: $*" >&2
    exit 1
}

# Address, size and name of every function in the executable.
symbols=$(nm --defined-only --print-size --radix=d "$exe" | awk '$3 ~ /^[tTwW]$/ {print $1, $2, $4}')
[[ -n $symbols ]] || fail "$exe has no symbol table"

# shellcheck disable=SC2016  # awk's own variables
read -r listed found span bytes < <(awk '
    NR == FNR { want[$1] = 1; listed++; next }
    ($3 in want) && !($3 in seen) {
        seen[$3] = 1; found++
        start = $1 + 0; size = $2 + 0
        if (!lo || start < lo) lo = start
        if (start + size > hi) hi = start + size
        bytes += size
    }
    END { print listed, found, hi - lo, bytes }
' "$list" <(echo "$symbols"))

# Names change with the code and with the optimisation (a clone, an inlined function): most of
# the list must still be found, or it is stale.
((found * 10 >= listed * 8)) ||
    fail "only $found of the $listed functions in $list are in $exe: run scripts/startup-functions.sh"
# Together: the span they cover is their own size, give or take alignment, not the whole code.
((span <= bytes + bytes / 4 + 4096)) ||
    fail "the $found listed functions ($bytes bytes) are spread over $span bytes: was $exe linked with the list?"
echo "startup_layout_test: $found of $listed listed functions, $bytes bytes over $span"
