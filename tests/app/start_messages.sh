#!/usr/bin/env bash
# What the program says when Qt's platform plugin fails, and what it passes
# on from Qt when start-up succeeds.
set -u
bin=$1
fail=0
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# A plugin that cannot start is named with Qt's own words, in one line, with
# exit status 1, and the display (which is fine) is not blamed.
check_plugin() {
    local what=$1 plugin=$2 qt_says=$3; shift 3
    local err rc lines
    err=$(env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" DISPLAY=:0 QT_QPA_PLATFORM="$plugin" "$@" "$bin" 2>&1 >/dev/null)
    rc=$?
    lines=$(printf '%s\n' "$err" | grep -c .)
    if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || [[ $err != *"piattaforma grafica «$plugin» di Qt non si avvia"* ]] ||
        [[ $err != *"$qt_says"* ]] || [[ $err == *DISPLAY=* ]]; then
        echo "FAIL ($what): exit $rc, $lines lines:"
        printf '%s\n' "$err"
        fail=1
    else
        echo "ok ($what): $err"
    fi
}
check_plugin "a plugin Qt does not have" bogus 'Could not find the Qt platform plugin "bogus"'
# With qt6-wayland installed Qt also says why the plugin failed; without it,
# that it has no such plugin. Either way the plugin is what is named.
check_plugin "Wayland without a compositor" wayland 'Qt platform plugin "wayland"' WAYLAND_DISPLAY=luci-no-compositor

# A start that works passes Qt's warnings on as Qt writes them: no ": "
# where a message has no category. The offscreen platform needs no display;
# the program is stopped after a moment.
err=$(env XDG_RUNTIME_DIR=/nonexistent/luci-run QT_QPA_PLATFORM=offscreen timeout 3 "$bin" 2>&1 >/dev/null)
if ! grep -q "^QStandardPaths: .*/nonexistent/luci-run" <<<"$err"; then
    echo "FAIL (a warning during start-up): it is not passed on unchanged:"
    printf '%s\n' "$err"
    fail=1
else
    echo "ok (a warning during start-up): $(grep '^QStandardPaths' <<<"$err")"
fi
exit $fail
