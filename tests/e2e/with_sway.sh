#!/usr/bin/env bash
# Runs a command in a headless sway session with XWayland and a private session
# bus where the stand-in portal answers (tests/support/with_portal_bus.sh), and
# returns its exit code. sway refuses to run as root, so as root the session and
# the command run as the unprivileged user tintwell-wayland, made on first use.
#
#   with_sway.sh <command> [args...]
#
# The command gets WAYLAND_DISPLAY, SWAYSOCK, DISPLAY (XWayland's, asked of sway
# with `swaymsg exec`), XDG_SESSION_TYPE=wayland, its own XDG_RUNTIME_DIR,
# XDG_CONFIG_HOME and HOME, and the private bus. The output is 1280x1024 and the
# desktop #2A6F97; the compositor's own cursor is blank, so that pictures of
# the screen hold only what the windows show. TINTWELL_PORTAL=real puts the
# real desktop portal on the bus (with_portal_bus.sh); TINTWELL_SWAY_OUTPUT=WxH
# sets another size of the output (in its pixels) and TINTWELL_SWAY_SCALE its
# scale; TINTWELL_SWAY_SECOND="WxH S" adds a second output of that size and
# scale right of the first.
set -euo pipefail

if (($# == 0)); then
    echo "usage: with_sway.sh <command> [args...]" >&2
    exit 2
fi
for tool in sway swaymsg Xwayland setpriv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with_sway.sh: $tool not found; install sway and xwayland: scripts/setup.sh" >&2
        exit 127
    fi
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
user=tintwell-wayland

if ((EUID == 0)); then
    # Parallel runs may both find the user missing.
    (
        flock 9
        id -u "$user" >/dev/null 2>&1 ||
            useradd --system --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin "$user"
    ) 9>/run/tintwell-wayland-user.lock
    # The wlr portal backend writes its pictures to this one fixed path: one
    # session with the real portal at a time, and the path the user's.
    if [[ ${TINTWELL_PORTAL:-} == real ]]; then
        exec 8>/run/tintwell-wayland-portal.lock
        flock 8
        if [[ -e /tmp/out.png && $(stat -c %U /tmp/out.png) != "$user" ]]; then
            rm -f /tmp/out.png
        fi
    fi
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-sway.XXXXXX")
    chown "$user:" "$tmp"
    chmod 0755 "$tmp"
    rc=0
    setpriv --reuid="$user" --regid="$user" --clear-groups \
        env -i PATH="$PATH" HOME="$tmp" TINTWELL_SWAY_DIR="$tmp" LANG=C.UTF-8 \
        ${TINTWELL_APP_PRELOAD:+TINTWELL_APP_PRELOAD="$TINTWELL_APP_PRELOAD"} \
        ${TINTWELL_PORTAL:+TINTWELL_PORTAL="$TINTWELL_PORTAL"} \
        ${TINTWELL_SCREENCAST:+TINTWELL_SCREENCAST="$TINTWELL_SCREENCAST"} \
        ${TINTWELL_SCREENCAST_MONITOR:+TINTWELL_SCREENCAST_MONITOR="$TINTWELL_SCREENCAST_MONITOR"} \
        ${TINTWELL_TEST_SCREEN_STREAM:+TINTWELL_TEST_SCREEN_STREAM="$TINTWELL_TEST_SCREEN_STREAM"} \
        ${TINTWELL_SWAY_OUTPUT:+TINTWELL_SWAY_OUTPUT="$TINTWELL_SWAY_OUTPUT"} \
        ${TINTWELL_SWAY_SCALE:+TINTWELL_SWAY_SCALE="$TINTWELL_SWAY_SCALE"} \
        ${TINTWELL_SWAY_SECOND:+TINTWELL_SWAY_SECOND="$TINTWELL_SWAY_SECOND"} \
        bash "$here/with_sway.sh" "$@" <&0 || rc=$?
    rm -rf "$tmp"
    exit "$rc"
fi

tmp=${TINTWELL_SWAY_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tintwell-sway.XXXXXX")}
own_tmp=${TINTWELL_SWAY_DIR:-yes}
sway_pid=
cmd_pid=

# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    for pid in "$cmd_pid" "$sway_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    [[ $own_tmp == yes ]] && rm -rf "$tmp"
    true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -m 0700 "$tmp/runtime" "$tmp/config" "$tmp/home"
# A cursor theme of one transparent pixel: one Xcursor file, under the names
# the compositor asks for.
mkdir -p "$tmp/home/.icons/blank/cursors"
python3 - "$tmp/home/.icons/blank/cursors/left_ptr" <<'PY'
import struct, sys
image = struct.pack("<9I", 36, 0xFFFD0002, 24, 1, 1, 1, 0, 0, 0) + struct.pack("<I", 0)
header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1) + struct.pack("<3I", 0xFFFD0002, 24, 28)
open(sys.argv[1], "wb").write(header + image)
PY
for name in default arrow top_left_arrow; do
    ln -s left_ptr "$tmp/home/.icons/blank/cursors/$name"
done
cat >"$tmp/sway.conf" <<CONF
xwayland enable
output HEADLESS-1 mode ${TINTWELL_SWAY_OUTPUT:-1280x1024} scale ${TINTWELL_SWAY_SCALE:-1} pos 0 0
output HEADLESS-1 bg #2A6F97 solid_color
default_border normal
seat seat0 xcursor_theme blank 24
CONF

export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config"
export HOME="$tmp/home"
export XDG_SESSION_TYPE=wayland
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK

sway --config "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 </dev/null &
sway_pid=$!
SWAYSOCK=
for _ in $(seq 200); do
    for socket in "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; do
        [[ -S $socket ]] && SWAYSOCK=$socket
    done
    [[ -n $SWAYSOCK ]] && swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1 && break
    SWAYSOCK=
    kill -0 "$sway_pid" 2>/dev/null || break
    sleep 0.05
done
if [[ -z $SWAYSOCK ]]; then
    echo "with_sway.sh: sway did not start; its log:" >&2
    tail -n 30 "$tmp/sway.log" >&2
    exit 1
fi
export SWAYSOCK
if [[ -n ${TINTWELL_SWAY_SECOND:-} ]]; then
    read -r second_mode second_scale <<<"$TINTWELL_SWAY_SECOND"
    first_width=$(swaymsg -t get_outputs -r | python3 -c \
        'import json, sys; print(json.load(sys.stdin)[0]["rect"]["width"])')
    swaymsg create_output >/dev/null
    swaymsg output HEADLESS-2 mode "$second_mode" scale "${second_scale:-1}" \
        pos "$first_width" 0 bg "#2A6F97" solid_color >/dev/null
fi
WAYLAND_DISPLAY=
for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
    [[ -S $socket ]] && WAYLAND_DISPLAY=$(basename "$socket")
done
export WAYLAND_DISPLAY

# XWayland's display as sway hands it to what it starts.
swaymsg exec "echo \"\$DISPLAY\" >'$tmp/display.part' && mv '$tmp/display.part' '$tmp/display'" \
    >/dev/null
for _ in $(seq 100); do
    [[ -s $tmp/display ]] && break
    sleep 0.05
done
DISPLAY=$(cat "$tmp/display" 2>/dev/null || true)
if [[ ! $DISPLAY =~ ^:[0-9]+$ ]]; then
    echo "with_sway.sh: sway gave no XWayland display ('$DISPLAY'); its log:" >&2
    tail -n 30 "$tmp/sway.log" >&2
    exit 1
fi
export DISPLAY

bash "$here/../support/with_portal_bus.sh" "$@" <&0 &
cmd_pid=$!
rc=0
wait "$cmd_pid" || rc=$?
cmd_pid=
if ((rc != 0)); then
    echo "with_sway.sh: the end of sway's log:" >&2
    tail -n 15 "$tmp/sway.log" >&2
fi
exit "$rc"
