#!/usr/bin/env bash
# The executable's command line, run with no display and an empty environment: what it prints,
# on which stream, and its exit code.
#
#   command_line_test.sh <tintwell executable> <version>
set -uo pipefail

exe=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# check <expected exit code> <expected first line> <stream it is on: out|err> [arguments...]
check() {
    local code=$1 first=$2 stream=$3
    shift 3
    local rc=0
    env -i timeout 10 "$exe" "$@" >"$tmp/out" 2>"$tmp/err" || rc=$?
    local other=err
    [[ $stream == err ]] && other=out
    local problem=
    if ((rc != code)); then
        problem="exit code $rc, expected $code"
    elif [[ $(head -n 1 "$tmp/$stream") != "$first" ]]; then
        problem="first line on std$stream: '$(head -n 1 "$tmp/$stream")', expected '$first'"
    elif [[ -s $tmp/$other ]]; then
        problem="unexpected std$other: $(cat "$tmp/$other")"
    elif [[ $(tail -c 1 "$tmp/$stream") != "" ]]; then
        problem="std$stream does not end in a line break"
    fi
    if [[ -n $problem ]]; then
        echo "FAILED: tintwell $*: $problem"
        failures=$((failures + 1))
    else
        echo "ok: tintwell $*"
    fi
}

usage="Usage: tintwell [--help | --version]"
check 0 "Tintwell $version" out --version
check 0 "Tintwell $version" out -V
check 0 "Tintwell $version" out --version --help  # the first one decides
check 0 "$usage" out --help
check 0 "$usage" out -h
check 2 "tintwell: unknown option '--verbose'" err --verbose
check 2 "tintwell: unknown option '--version=1'" err --version=1
check 2 "tintwell: unknown option '-x'" err -x
check 2 "tintwell: unexpected argument 'file.txt'" err file.txt --help
check 2 "tintwell: unexpected argument ''" err ""
check 2 "tintwell: unknown option '--fünf'" err --fünf  # UTF-8 comes back as it went in

# The usage follows an unknown option's line on standard error.
env -i "$exe" --bogus 2>"$tmp/err" >/dev/null
[[ $(sed -n 2p "$tmp/err") == "$usage" ]] ||
    { echo "FAILED: no usage after the unknown option's line"; failures=$((failures + 1)); }
# Without a display, no option still means the window: it fails for want of an X server.
rc=0
env -i timeout 10 "$exe" >/dev/null 2>&1 || rc=$?
((rc == 1)) || { echo "FAILED: no arguments and no display gave exit code $rc, expected 1"; failures=$((failures + 1)); }
# A version that cannot be written is not a success.
rc=0
"$exe" --version >/dev/full 2>/dev/null || rc=$?
((rc == 1)) || { echo "FAILED: --version into a full device gave exit code $rc"; failures=$((failures + 1)); }

((failures == 0))
