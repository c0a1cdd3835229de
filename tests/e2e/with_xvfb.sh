#!/usr/bin/env bash
# Runs a command on a private virtual X display and returns its exit code.
#
#   with_xvfb.sh <command> [args...]
#
# The display gets a free number from the X server itself (-displayfd), so parallel runs do not
# race. The command also gets its own XDG_CONFIG_HOME and XDG_RUNTIME_DIR, and no Wayland.
# TINTWELL_XVFB_SCREEN sets the screen (default 1280x1024x24).
# TINTWELL_XVFB_WM=openbox (or fluxbox) runs that window manager on the display first, as a
# desktop would.
# TINTWELL_XVFB_DPI=144 loads "Xft.dpi: 144" into the display's resources (xrdb), as a desktop's
# display-scale setting does.
set -euo pipefail

if (($# == 0)); then
    echo "usage: with_xvfb.sh <command> [args...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with_xvfb.sh: Xvfb not found; install xvfb: scripts/setup.sh" >&2
    exit 127
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-xvfb.XXXXXX")
xvfb_pid=
wm_pid=
cmd_pid=

# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    if [[ -n $cmd_pid ]] && kill -0 "$cmd_pid" 2>/dev/null; then
        kill -TERM "$cmd_pid" 2>/dev/null || true
        wait "$cmd_pid" 2>/dev/null || true
    fi
    if [[ -n $wm_pid ]]; then
        # The manager and what it started (fluxbox runs a wallpaper setter, which may put up a
        # message): its own process group, given two seconds before it is killed.
        kill -TERM -- "-$wm_pid" 2>/dev/null || true
        for _ in $(seq 20); do
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -m 0700 "$tmp/config" "$tmp/runtime"
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${TINTWELL_XVFB_SCREEN:-1280x1024x24}" \
    3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!

# Xvfb writes the display number once it accepts connections; EOF means it died first.
display=
read -r -t 30 display <"$tmp/displayfd" || true
if [[ ! $display =~ ^[0-9]+$ ]]; then
    echo "with_xvfb.sh: Xvfb did not start; its log:" >&2
    tail -n 20 "$tmp/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$display"
export XDG_CONFIG_HOME="$tmp/config"
export XDG_RUNTIME_DIR="$tmp/runtime"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

if [[ -n ${TINTWELL_XVFB_DPI:-} ]]; then
    echo "Xft.dpi: $TINTWELL_XVFB_DPI" | xrdb -merge ||
        { echo "with_xvfb.sh: xrdb failed; install x11-xserver-utils: scripts/setup.sh" >&2; exit 1; }
fi

wm=${TINTWELL_XVFB_WM:-}
case $wm in
    "") ;;
    openbox | fluxbox)
        command -v "$wm" >/dev/null 2>&1 ||
            { echo "with_xvfb.sh: $wm not found; install it: scripts/setup.sh" >&2; exit 127; }
        if [[ $wm == openbox ]]; then
            # Debian's configuration without the menus that presses on the bare desktop open:
            # the picker's tests press there, and the menu would cover the pixels they read.
            sed '/<context name="Root">/,/<\/context>/d' /etc/xdg/openbox/rc.xml >"$tmp/openbox.xml"
            setsid openbox --sm-disable --config-file "$tmp/openbox.xml" >"$tmp/wm.log" 2>&1 \
                </dev/null &
        else
            # fluxbox keeps its settings in $HOME/.fluxbox: a home of its own.
            mkdir -m 0700 "$tmp/wm-home"
            HOME=$tmp/wm-home setsid fluxbox >"$tmp/wm.log" 2>&1 </dev/null &
        fi
        wm_pid=$!
        # Managing once it names itself on the root window (_NET_SUPPORTING_WM_CHECK).
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            echo "with_xvfb.sh: $wm did not start; its log:" >&2
            tail -n 20 "$tmp/wm.log" >&2
            exit 1
        fi
        ;;
    *)
        echo "with_xvfb.sh: unknown TINTWELL_XVFB_WM '$wm' (openbox, fluxbox or empty)" >&2
        exit 2
        ;;
esac

# In the background, so that a TERM (e.g. a test timeout) is handled at once, not after it ends.
"$@" <&0 &
cmd_pid=$!
rc=0
wait "$cmd_pid" || rc=$?
cmd_pid=
exit "$rc"
