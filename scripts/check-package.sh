#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error and no warning (other than
# those its overrides explain), the desktop entry and the AppStream metadata validate, and the
# program unpacked into a root of its own starts offscreen, for a user with a fresh home, up to
# the login window, with its backup module found and its program folder made ready, writing
# nothing under the installation.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ID=it.tavoredo.Tavoredo

fail() {
    echo "package check failed: $*" >&2
    exit 1
}

bash "$ROOT/scripts/package.sh"
deb="$(ls "$ROOT"/tavoredo_*.deb)"

echo "-- lintian"
linted=0
said="$(lintian --fail-on error,warning --display-info "$deb" 2>&1)" || linted=$?
grep -v '^running with root privileges' <<<"$said" || true
[ "$linted" = 0 ] || fail "lintian reports errors or warnings"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unpacked="$work/root"
dpkg-deb -x "$deb" "$unpacked"

echo "-- dependencies"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libqt6svg6 libsodium23 libzip4 libssl3 fonts-liberation \
    fonts-dejavu-core fonts-urw-base35; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done
echo "Depends: $depends"

echo "-- desktop entry and AppStream metadata"
desktop-file-validate "$unpacked/usr/share/applications/$ID.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$ID.metainfo.xml" ||
    fail "appstreamcli validate"
exec_line="$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/$ID.desktop")"
[ "$exec_line" = tavoredo ] || fail "the menu entry starts '$exec_line', not tavoredo"

echo "-- installed start"
for file in usr/bin/tavoredo usr/share/tavoredo/Guida.pdf usr/share/tavoredo/Tavoredo.ini \
    usr/share/icons/hicolor/scalable/apps/tavoredo.svg \
    usr/share/icons/hicolor/48x48/apps/tavoredo.png \
    usr/share/icons/hicolor/128x128/apps/tavoredo.png usr/share/man/man1/tavoredo.1.gz; do
    [ -f "$unpacked/$file" ] || fail "the package lacks /$file"
done
find "$unpacked" -printf '%p %s %T@ %m\n' | sort >"$work/before"
home="$work/home"
mkdir -p "$home"
start() {
    # The menu's command, found on PATH as the desktop finds it, in a plain environment.
    env -i HOME="$home" PATH="$unpacked/usr/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen \
        LANG=C.UTF-8 "$@" timeout 60 "$exec_line" --self-test
}
if ! said="$(start 2>&1)"; then
    echo "$said"
    fail "the installed program did not reach the login window with its backup module"
fi
echo "$said"
folder="$home/Tavoredo"
grep -qxF "Cartella del programma: $folder" <<<"$said" || fail "program folder not $folder"
grep -qxF "Finestra di accesso: mostrata" <<<"$said" || fail "no login window"
module="$(sed -n 's/^Modulo della copia di sicurezza: //p' <<<"$said")"
[[ "$module" == "$unpacked"/usr/lib/*/tavoredo/libtavoredo-backup.so ]] ||
    fail "backup module loaded from '$module', not from the installation"
cmp -s "$folder/Tavoredo.ini" "$ROOT/config/Tavoredo.ini" || fail "no default settings in $folder"
[ -f "$folder/unins000.dll" ] || fail "no password file in $folder"
[ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not its owner's only"
find "$unpacked" -printf '%p %s %T@ %m\n' | sort >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the program wrote under its installation"

# A second start, with a changed password and edited settings, keeps both.
printf '[Installazione]\r\nPasswordIniziale=CASA\r\n' >"$folder/Tavoredo.ini"
printf '[Accesso]\r\nValore=$argon2id$scelta\r\n' >"$folder/unins000.dll"
(cd "$folder" && sha256sum Tavoredo.ini unins000.dll) >"$work/kept"
start >/dev/null 2>&1 || fail "second start"
(cd "$folder" && sha256sum -c --quiet "$work/kept") || fail "a second start changed the user's files"

# $TAVOREDO_HOME names the folder; one inside the installation is refused.
other="$work/altrove/Affitti"
said="$(start TAVOREDO_HOME="$other" 2>&1)" || fail "start with TAVOREDO_HOME"
grep -qxF "Cartella del programma: $other" <<<"$said" || fail "TAVOREDO_HOME not followed"
if start TAVOREDO_HOME="$unpacked/usr/share/tavoredo" >/dev/null 2>&1; then
    fail "a program folder inside the installation was accepted"
fi
find "$unpacked" -printf '%p %s %T@ %m\n' | sort >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the program wrote under its installation"
# The same folder staged from the source: the staged program reads the user's files the package's
# program left, and finds its module beside itself.
BUILD="${TAVOREDO_PACKAGE_BUILD:-$ROOT/build/package}"
HOME="$home" XDG_DATA_HOME="$work/data" bash "$ROOT/scripts/stage.sh" "$BUILD" "$folder" >/dev/null
said="$(env -i HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    timeout 60 "$folder/tavoredo" --self-test 2>&1)" || fail "staged start: $said"
grep -qxF "Cartella del programma: $folder" <<<"$said" || fail "staged program folder"
grep -qxF "Modulo della copia di sicurezza: $folder/libtavoredo-backup.so" <<<"$said" ||
    fail "staged backup module: $said"
(cd "$folder" && sha256sum -c --quiet "$work/kept") || fail "staging changed the user's files"
echo "package check: $(basename "$deb") passed"
