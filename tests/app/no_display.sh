#!/usr/bin/env bash
# Without a reachable display the program must say so in one line and exit 1,
# not abort with Qt's multi-line plugin message.
set -u
bin=$1
fail=0
check() {
    local what=$1; shift
    local err rc lines
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$bin" 2>&1 >/dev/null)
    rc=$?
    lines=$(printf '%s\n' "$err" | grep -c .)
    if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ]; then
        echo "FAIL ($what): exit $rc, $lines lines:"
        printf '%s\n' "$err"
        fail=1
    else
        echo "ok ($what): $err"
    fi
}
check "no DISPLAY"
check "DISPLAY that does not answer" DISPLAY=:97
check "xcb asked for, no DISPLAY" QT_QPA_PLATFORM=xcb
exit $fail
