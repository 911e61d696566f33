#!/usr/bin/env bash
# Makes the .deb and checks its control data: the libraries it needs come
# from the binary, the fonts and translations the windows use are pulled in
# (the same a source build installs), Qt's Wayland
# plugin is recommended, and the files land under /usr.
set -u
build=$1 source_dir=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/luci-presepio_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; cat "$out/cpack.log"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for needed in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -qxF "$needed" <<<"$names" || bad "Depends lacks $needed"
done
# Besides the libraries, exactly what a source build installs for the
# windows (fonts, Qt's translations), so that both look the same.
data=$(grep -v '^lib' <<<"$names" | sort)
runtime=$(grep -v -e '^#' -e '^ *$' "$source_dir/packaging/runtime-depends" | sort)
[ "$data" = "$runtime" ] || bad "Depends names $(echo $data) besides the libraries, build.sh installs $(echo $runtime)"
[ "$(dpkg-deb -f "$deb" Package)" = luci-presepio ] || bad "package name"
# Qt's Wayland plugin is recommended, not required: X11 needs none.
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland || bad "Recommends lacks qt6-wayland"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/luci-presepio ./usr/share/applications/ ./usr/share/metainfo/ \
    ./usr/share/icons/hicolor/256x256/apps/ ./usr/share/man/man1/luci-presepio.1.gz \
    ./usr/share/doc/luci-presepio/changelog.gz ./usr/share/mime/packages/ \
    ./usr/share/luci-presepio/esempio.presepio; do
    grep -q " $path" <<<"$contents" || bad "the package has no $path"
done

[ $fail -eq 0 ] && echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"
exit $fail
