#!/usr/bin/env bash
# The Windows build's in-process figures under Wine, on the display in $DISPLAY (with_xvfb.sh
# gives it one): a fresh Wine prefix of the build's architecture, then tintwell-bench.exe.
#
#   bench/wine_ticks.sh <build folder with tintwell-bench.exe> <win64|win32>
#
# Prints tintwell-bench's lines.
set -euo pipefail

build=$1
arch=$2
fail() {
    echo "wine_ticks.sh: $*" >&2
    exit 1
}
[[ -f $build/tintwell-bench.exe ]] || fail "no $build/tintwell-bench.exe"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-wine-bench.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ $arch == win64 ]]; then
    export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
else
    export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine WINESERVER=/usr/lib/wine/wineserver32
fi
trap '"$WINESERVER" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
"$WINELOADER" wineboot -i >"$prefix/wineboot.log" 2>&1 || fail "wineboot for $arch"
# Unmanaged windows: nothing waits for a window manager that is not there.
"$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
    fail "setting Wine's X11 driver to unmanaged windows"
"$WINESERVER" -w
"$WINELOADER" "$build/tintwell-bench.exe" | tr -d '\r'
