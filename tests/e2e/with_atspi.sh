#!/usr/bin/env bash
# Runs a command with an accessibility bus, as a desktop with a screen reader has one: a private
# session bus on which at-spi2-core's bus launcher (org.a11y.Bus) and registry are started on
# first use. Run it inside with_xvfb.sh, so that they share the display.
#
#   with_atspi.sh <command> [args...]
set -euo pipefail

if (($# == 0)); then
    echo "usage: with_atspi.sh <command> [args...]" >&2
    exit 2
fi
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    if [[ ! -x $(command -v "$tool" || true) ]]; then
        echo "with_atspi.sh: $tool not found; install dbus-bin and at-spi2-core: scripts/setup.sh" >&2
        exit 127
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "with_atspi.sh: python3-pyatspi missing; run scripts/setup.sh" >&2
    exit 127
fi
# Qt talks to the bus whether or not a screen reader has asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec dbus-run-session -- "$@"
