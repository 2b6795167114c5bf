#!/usr/bin/env bash
# Checks the Debian package of a release build tree without installing it (no root needed):
# makes it with cpack, unpacks it with dpkg-deb into a temporary folder and starts the unpacked
# program with --check-start on an empty user data folder. It must start on the demo database
# and leave the user's copies of the settings and demo databases in that folder.
#   bash scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! made=$(cd "$build" && cpack -G DEB -B "$work/package" 2>&1); then
  echo "$made" >&2
  exit 1
fi
deb=$(echo "$work"/package/tavrix_*.deb)
echo "package: $(basename "$deb")"
echo "depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/tavrix usr/bin/tavrix-sql usr/share/tavrix/tavrix.hlp \
    usr/share/tavrix/tavrix.mdb usr/share/tavrix/demo.mdb \
    usr/share/applications/tavrix.desktop usr/share/icons/hicolor/scalable/apps/tavrix.svg; do
  [ -f "$work/root/$file" ] || { echo "the package holds no $file" >&2; exit 1; }
done

mkdir -p "$work/home"
user_data="$work/data/tavrix"
HOME="$work/home" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen \
  "$work/root/usr/bin/tavrix" --check-start
for file in tavrix.mdb demo.mdb; do
  [ -f "$user_data/$file" ] || { echo "the first start left no $user_data/$file" >&2; exit 1; }
done
last_db=$("$work/root/usr/bin/tavrix-sql" "$user_data/tavrix.mdb" --csv --run qd_select_last_db)
if ! grep -qxF "$user_data/demo.mdb" <<<"$last_db"; then
  echo "the user's settings database names another last database: $last_db" >&2
  exit 1
fi
echo "the packaged program starts and keeps its settings in the user's data folder"
