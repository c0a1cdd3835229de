#!/usr/bin/env bash
# Runs a command on a private session bus of its own, where the stand-in portal
# (stand_in_portal.py) owns the desktop portal's name, and returns its exit code.
#
#   with_portal_bus.sh <command> [args...]
#
# The bus activates nothing: no real portal can answer in the stand-in's place.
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
portal_pid=
cmd_pid=

# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    for pid in "$cmd_pid" "$portal_pid" "$bus_pid"; do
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

/usr/bin/python3 "$here/stand_in_portal.py" "$tmp/portal-ready" >"$tmp/portal.log" 2>&1 </dev/null &
portal_pid=$!
for _ in $(seq 200); do
    [[ -e $tmp/portal-ready ]] && break
    kill -0 "$portal_pid" 2>/dev/null || break
    sleep 0.05
done
if [[ ! -e $tmp/portal-ready ]]; then
    echo "with_portal_bus.sh: the stand-in portal did not start; its log:" >&2
    cat "$tmp/portal.log" >&2
    exit 1
fi

"$@" <&0 &
cmd_pid=$!
rc=0
wait "$cmd_pid" || rc=$?
cmd_pid=
if ((rc != 0)) && [[ -s $tmp/portal.log ]]; then
    echo "with_portal_bus.sh: the stand-in portal's log:" >&2
    cat "$tmp/portal.log" >&2
fi
exit "$rc"
