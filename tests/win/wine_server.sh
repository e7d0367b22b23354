#!/bin/sh
# The wineserver of the Windows tests: `wine_server.sh start PREFIX` makes the
# prefix PREFIX when it is missing (about 5 s, once) and starts one server
# for it that every test's wine shares, so that each program starts in some
# 50 ms instead of half a second; `wine_server.sh stop PREFIX` ends it. A
# server left by a run that never stopped it goes 120 s after its last
# program. What wine says goes to PREFIX.log: the server and the system's
# processes outlive this script, and must not hold its caller's output open.
set -eu
action=$1
export WINEPREFIX="$2"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

log="$WINEPREFIX.log"

case $action in
start)
    : >"$log"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot --init </dev/null >>"$log" 2>&1
        wineserver -w
    fi
    wineserver -k >>"$log" 2>&1 || true
    wineserver -w
    wineserver -p120 </dev/null >>"$log" 2>&1
    # The system's own processes, which the first program would wait for.
    wineboot </dev/null >>"$log" 2>&1
    ;;
stop)
    wineserver -k >>"$log" 2>&1 || true
    ;;
*)
    echo "usage: wine_server.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
