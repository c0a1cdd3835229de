#!/usr/bin/env bash
# Writes app/startup_functions.txt: the tool's own functions that a start runs, up to the window
# shown and through its first seconds at rest, by their symbol names. The link puts them first in
# the executable (cmake/startup-layout.cmake), so that a start keeps few pages of code resident.
#
#   scripts/startup-functions.sh [build dir]     (default build-startup-functions)
#
# Run it after a change to what a start does; the list is sorted, so its diff shows what changed.
# Needs valgrind and the test set-up's virtual display (scripts/setup.sh --tests).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build-startup-functions}
command -v valgrind >/dev/null || {
    echo "startup-functions.sh: needs valgrind (apt-get install valgrind)" >&2
    exit 1
}
# The optimisation of the bench's build: its inlining decides which functions there are.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTINTWELL_TESTS=OFF -DTINTWELL_STARTUP_LAYOUT=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tintwell >/dev/null

profile=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-startup.XXXXXX")
trap 'rm -rf "$profile"' EXIT
# The start runs some fifty times slower under callgrind: 20 s take it past the first show,
# the packing of the pictures at rest and a few blinks of the caret.
bash tests/e2e/with_xvfb.sh bash -c '
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$2/callgrind.out" "$1/tintwell" \
        >/dev/null 2>&1 &
    sleep 20
    kill "$!"
    wait "$!" || true' _ "$build" "$profile"

# Callgrind names an object or a function once, "(id) name", and by "(id)" after that. The
# functions are those whose costs it lists under the executable's object; what has no symbol
# ("(below main)", a bare address) is left out.
awk '
    /^c?(ob|fn)=\(/ {
        key = substr($0, 1, index($0, "=") - 1)
        rest = substr($0, index($0, "(") + 1)
        id = substr(rest, 1, index(rest, ")") - 1)
        name = substr(rest, index(rest, ")") + 2)
        kind = key ~ /ob$/ ? "ob" : "fn"
        if (name != "") names[kind, id] = name
        if (key == "ob") inTool = names["ob", id] ~ /\/tintwell$/
        else if (key == "fn" && inTool) ran[names["fn", id]] = 1
    }
    END { for (f in ran) if (f ~ /^[A-Za-z_][A-Za-z0-9_.$]*$/) print f }
' "$profile/callgrind.out" | LC_ALL=C sort >app/startup_functions.txt
echo "startup-functions.sh: $(wc -l <app/startup_functions.txt) functions in app/startup_functions.txt"
