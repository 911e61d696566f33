#!/usr/bin/env bash
# The README's table of what each command of build.sh installs must be what
# build.sh installs: every package in its row, every command in its column.
set -u
source_dir=$1
readme=$source_dir/README.md
commands=(run test package bench)
fail=0

# The table's rows, as "command package" pairs.
table=$(awk -v all="${commands[*]}" '
    /^\| package \| what for \| installed by \|/ { inside = 1; next }
    inside && !/^\|/ { exit }
    inside && /^\|---/ { next }
    inside {
        n = split($0, cell, "|")
        names = cell[2]; by = cell[n - 1]
        gsub(/`/, "", names)
        gsub(/^ +| +$/, "", by)
        if (by == "every command") by = all
        gsub(/, */, " ", by)
        np = split(names, pkg, ",")
        nc = split(by, cmd, " ")
        for (i = 1; i <= np; i++) {
            gsub(/^ +| +$/, "", pkg[i])
            for (j = 1; j <= nc; j++) print cmd[j], pkg[i]
        }
    }' "$readme" | sort -u)
[ -n "$table" ] || { echo "FAIL: no table \"| package | what for | installed by |\" in README.md"; exit 1; }

for command in "${commands[@]}"; do
    listed=$(bash "$source_dir/build.sh" --list "$command") || { echo "FAIL: build.sh --list $command"; exit 1; }
    expected=$(sort -u <<<"$listed")
    documented=$(awk -v c="$command" '$1 == c { print $2 }' <<<"$table" | sort -u)
    if [ "$expected" != "$documented" ]; then
        echo "FAIL ($command): build.sh and the README differ (< build.sh only, > README only):"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$documented") | grep '^[<>]'
        fail=1
    else
        echo "ok ($command): $(wc -l <<<"$expected") packages, the same in both"
    fi
done
exit $fail
