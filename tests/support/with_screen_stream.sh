#!/usr/bin/env bash
# Runs a command beside a live screen stream of its own: PipeWire, its session
# manager and a producer that shows one colour (the program
# TINTWELL_TEST_SCREEN_STREAM names, tools/test_screen_stream.cpp), on a
# runtime folder of their own. Meant to run inside with_portal_bus.sh, whose
# session bus the session manager needs. The command gets
#   TINTWELL_STREAM_NODE    the stream's node id
#   TINTWELL_STREAM_SOCKET  PipeWire's socket
#   TINTWELL_STREAM_COLOUR  the file whose RRGGBB text sets the colour
#
#   with_screen_stream.sh <width> <height> <command> [args...]
#
# TINTWELL_STREAM_RATE sets the frames a second (30 unless set).
set -euo pipefail

if (($# < 3)); then
    echo "usage: with_screen_stream.sh <width> <height> <command> [args...]" >&2
    exit 2
fi
for tool in pipewire wireplumber pw-dump; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with_screen_stream.sh: $tool not found; run scripts/setup.sh --tests" >&2
        exit 127
    fi
done
if [[ ! -x ${TINTWELL_TEST_SCREEN_STREAM:-} ]]; then
    echo "with_screen_stream.sh: set TINTWELL_TEST_SCREEN_STREAM to the built" \
        "tintwell-test-screen-stream" >&2
    exit 2
fi
width=$1 height=$2
shift 2

runtime=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-stream.XXXXXX")
chmod 0700 "$runtime"
pids=()
# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export XDG_RUNTIME_DIR=$runtime PIPEWIRE_RUNTIME_DIR=$runtime
# Only our own configuration: no user's or system's session manager settings.
export XDG_CONFIG_HOME=$runtime/config XDG_STATE_HOME=$runtime/state
start() {
    "$@" >>"$runtime/stream.log" 2>&1 </dev/null &
    pids+=("$!")
}
fail() {
    echo "with_screen_stream.sh: $1; the log:" >&2
    cat "$runtime/stream.log" >&2
    exit 1
}

start pipewire
for _ in $(seq 100); do
    [[ -S $runtime/pipewire-0 ]] && break
    sleep 0.05
done
[[ -S $runtime/pipewire-0 ]] || fail "pipewire did not start"
start wireplumber
echo 000000 >"$runtime/colour"
start "$TINTWELL_TEST_SCREEN_STREAM" "$width" "$height" "$runtime/colour" \
    "$runtime/node" "${TINTWELL_STREAM_RATE:-30}"
for _ in $(seq 200); do
    [[ -s $runtime/node ]] && break
    sleep 0.05
done
[[ -s $runtime/node ]] || fail "the stream producer did not start"

TINTWELL_STREAM_NODE=$(cat "$runtime/node")
export TINTWELL_STREAM_NODE TINTWELL_STREAM_SOCKET=$runtime/pipewire-0
export TINTWELL_STREAM_COLOUR=$runtime/colour
unset XDG_CONFIG_HOME XDG_STATE_HOME
rc=0
"$@" || rc=$?
if ((rc != 0)); then
    echo "with_screen_stream.sh: the stream's log:" >&2
    cat "$runtime/stream.log" >&2
fi
exit "$rc"
