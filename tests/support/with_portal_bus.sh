#!/usr/bin/env bash
# Runs a command on a private session bus of its own, where the stand-in portal
# (stand_in_portal.py) owns the desktop portal's name, and returns its exit code.
#
#   with_portal_bus.sh <command> [args...]
#
# The bus activates nothing: no real portal can answer in the stand-in's place.
# With TINTWELL_PORTAL=real (in a Wayland session: with_sway.sh) the real
# portal answers instead: xdg-desktop-portal with the wlr backend's Screenshot
# (through grim; no slurp on its path, so its PickColor fails) and the
# stand-in Access dialog of stand_in_access.py. There, TINTWELL_SCREENCAST=WxH
# adds a live screen: a PipeWire stream of that many pixels (the program
# TINTWELL_TEST_SCREEN_STREAM names, tools/test_screen_stream.cpp, with
# WirePlumber) granted by the stand-in ScreenCast backend of
# stand_in_screencast.py for a monitor of TINTWELL_SCREENCAST_MONITOR=WxH at
# (0, 0), by default the stream's size. The command then gets
# TINTWELL_STREAM_COLOUR (the file whose RRGGBB text sets the stream's
# colour) and TINTWELL_CAST_STATUS (the backend's status file).
set -euo pipefail

if (($# == 0)); then
    echo "usage: with_portal_bus.sh <command> [args...]" >&2
    exit 2
fi
for tool in dbus-daemon /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with_portal_bus.sh: $tool not found; install dbus and python3: scripts/setup.sh" >&2
        exit 127
    fi
done
if ! /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null; then
    echo "with_portal_bus.sh: python3-dbus or python3-gi missing; run scripts/setup.sh" >&2
    exit 127
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tintwell-bus.XXXXXX")
chmod 0755 "$tmp"  # the command may run as another user (with_sway.sh)
bus_pid=
cmd_pid=

# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    for pid in "$cmd_pid" "$bus_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Anyone on this machine may connect: the command may run as another user.
cat >"$tmp/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$tmp/bus</listen>
  <auth>EXTERNAL</auth>
  <allow_anonymous/>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$tmp/bus.conf" --nofork --nopidfile >"$tmp/bus.log" 2>&1 </dev/null &
bus_pid=$!
for _ in $(seq 100); do
    [[ -S $tmp/bus ]] && break
    sleep 0.05
done
if [[ ! -S $tmp/bus ]]; then
    echo "with_portal_bus.sh: dbus-daemon did not start; its log:" >&2
    cat "$tmp/bus.log" >&2
    exit 1
fi
chmod 0666 "$tmp/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"

# Starts a helper on the bus with its output in the portal log.
background() {
    "$@" >>"$tmp/portal.log" 2>&1 </dev/null &
    helpers+=("$!")
}
helpers=()
# shellcheck disable=SC2317  # called from the EXIT trap
stop_helpers() {
    for pid in "${helpers[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap 'stop_helpers; cleanup' EXIT

wait_for() {
    local what=$1 check=$2
    for _ in $(seq 200); do
        eval "$check" && return 0
        sleep 0.05
    done
    echo "with_portal_bus.sh: $what did not start; the portal log:" >&2
    cat "$tmp/portal.log" >&2
    exit 1
}

# shellcheck disable=SC2317  # called through wait_for's eval
has_owner() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

if [[ ${TINTWELL_PORTAL:-} == real ]]; then
    for tool in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr \
        /usr/libexec/xdg-permission-store grim pipewire; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "with_portal_bus.sh: $tool not found; run scripts/setup.sh --tests" >&2
            exit 127
        fi
    done
    # Only our backends: wlr for the picture, the stand-in for the dialog.
    mkdir "$tmp/portals" "$tmp/bin"
    printf '%s\n' '[portal]' 'DBusName=org.freedesktop.impl.portal.desktop.wlr' \
        'Interfaces=org.freedesktop.impl.portal.Screenshot;' 'UseIn=sway;' \
        >"$tmp/portals/wlr.portal"
    printf '%s\n' '[portal]' 'DBusName=org.freedesktop.impl.portal.desktop.tintwell' \
        'Interfaces=org.freedesktop.impl.portal.Access;' 'UseIn=sway;' \
        >"$tmp/portals/tintwell.portal"
    ln -s "$(command -v grim)" "$tmp/bin/grim"
    export XDG_CURRENT_DESKTOP=sway XDG_DESKTOP_PORTAL_DIR="$tmp/portals"
    # The wlr backend will not start without PipeWire, for its screen casts.
    background pipewire
    wait_for "pipewire" "[[ -S \${XDG_RUNTIME_DIR:-/nonexistent}/pipewire-0 ]]"
    if [[ -n ${TINTWELL_SCREENCAST:-} ]]; then
        if [[ ! -x ${TINTWELL_TEST_SCREEN_STREAM:-} ]]; then
            echo "with_portal_bus.sh: set TINTWELL_TEST_SCREEN_STREAM to the built" \
                "tintwell-test-screen-stream" >&2
            exit 2
        fi
        stream=${TINTWELL_SCREENCAST/x/ }
        monitor=${TINTWELL_SCREENCAST_MONITOR:-$TINTWELL_SCREENCAST}
        monitor=${monitor/x/ }
        background wireplumber
        echo 000000 >"$tmp/colour"
        # shellcheck disable=SC2086  # width and height as two arguments
        background "$TINTWELL_TEST_SCREEN_STREAM" $stream "$tmp/colour" "$tmp/node"
        wait_for "the test's screen stream" "[[ -s $tmp/node ]]"
        # shellcheck disable=SC2086
        background /usr/bin/python3 "$here/stand_in_screencast.py" "$(cat "$tmp/node")" \
            $monitor "$tmp/cast-status" "$tmp/cast-ready"
        wait_for "the stand-in ScreenCast backend" "[[ -e $tmp/cast-ready ]]"
        printf '%s\n' '[portal]' 'DBusName=org.freedesktop.impl.portal.desktop.tintwellcast' \
            'Interfaces=org.freedesktop.impl.portal.ScreenCast;' 'UseIn=sway;' \
            >"$tmp/portals/tintwellcast.portal"
        export TINTWELL_STREAM_COLOUR=$tmp/colour TINTWELL_CAST_STATUS=$tmp/cast-status
    fi
    background /usr/libexec/xdg-permission-store --replace
    wait_for "the permission store" "has_owner org.freedesktop.impl.portal.PermissionStore"
    background /usr/bin/python3 "$here/stand_in_access.py" "$tmp/access-ready"
    wait_for "the stand-in Access dialog" "[[ -e $tmp/access-ready ]]"
    background env PATH="$tmp/bin" /usr/libexec/xdg-desktop-portal-wlr
    wait_for "xdg-desktop-portal-wlr" "has_owner org.freedesktop.impl.portal.desktop.wlr"
    background /usr/libexec/xdg-desktop-portal --replace
    wait_for "xdg-desktop-portal" "has_owner org.freedesktop.portal.Desktop"
else
    background /usr/bin/python3 "$here/stand_in_portal.py" "$tmp/portal-ready"
    wait_for "the stand-in portal" "[[ -e $tmp/portal-ready ]]"
fi

"$@" <&0 &
cmd_pid=$!
rc=0
wait "$cmd_pid" || rc=$?
cmd_pid=
if ((rc != 0)) && [[ -s $tmp/portal.log ]]; then
    echo "with_portal_bus.sh: the portal's log:" >&2
    cat "$tmp/portal.log" >&2
fi
exit "$rc"
