#!/usr/bin/env bash
# stage.sh BUILD_DIR STAGE_DIR: copies the program files into STAGE_DIR and puts Tavoredo in the
# desktop's menu: a tavoredo.desktop entry starting STAGE_DIR/tavoredo and its icon, under
# $XDG_DATA_HOME (by default ~/.local/share), as freedesktop.org desktops look for them.
# Ends by saying where the program folder is, what became of the menu entry and which password
# the login window takes.
# stage.sh --remove-desktop-entry: takes the entry and the icon out of the menu again.
# Never deletes anything in STAGE_DIR: it is where the user's archives live.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# A relative or empty XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
DATA_HOME="${XDG_DATA_HOME:-}"
[[ "$DATA_HOME" == /* ]] || DATA_HOME="$HOME/.local/share"
ENTRY="$DATA_HOME/applications/tavoredo.desktop"
ICON="$DATA_HOME/icons/hicolor/scalable/apps/tavoredo.svg"

if [ "${1:-}" = "--remove-desktop-entry" ]; then
    rm -f "$ENTRY" "$ICON"
    echo "Removed the desktop entry $ENTRY and its icon."
    exit 0
fi
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR STAGE_DIR | $0 --remove-desktop-entry" >&2
    exit 2
fi

BUILD="$1"
STAGE="$2"
mkdir -p "$STAGE"
install -m 0755 "$BUILD/src/tavoredo" "$STAGE/tavoredo.new"
mv -f "$STAGE/tavoredo.new" "$STAGE/tavoredo"
# The backup module, loaded by the program when a backup is made or restored.
install -m 0755 "$BUILD/src/libtavoredo-backup.so" "$STAGE/libtavoredo-backup.so.new"
mv -f "$STAGE/libtavoredo-backup.so.new" "$STAGE/libtavoredo-backup.so"
install -m 0755 "$BUILD/tools/tavoredo-install-password" "$STAGE/tavoredo-install-password.new"
mv -f "$STAGE/tavoredo-install-password.new" "$STAGE/tavoredo-install-password"
# The user guide opened from the help window; a fresh build replaces the staged copy.
install -m 0644 "$BUILD/Guida.pdf" "$STAGE/Guida.pdf.new"
mv -f "$STAGE/Guida.pdf.new" "$STAGE/Guida.pdf"

# The settings and the password file belong to the installation once they exist: the user may
# have edited the one and changed the password in the other, so neither is ever replaced.
if [ ! -e "$STAGE/Tavoredo.ini" ] && [ ! -L "$STAGE/Tavoredo.ini" ]; then
    install -m 0644 "$ROOT/config/Tavoredo.ini" "$STAGE/Tavoredo.ini.new"
    mv -n "$STAGE/Tavoredo.ini.new" "$STAGE/Tavoredo.ini"
fi
# It says which password the login window takes now: the initial one, or the one already there.
password_line="$("$STAGE/tavoredo-install-password" "$STAGE")"

# What the user needs before the first start, as the last lines of the output.
STAGE_PATH="$(cd "$STAGE" && pwd)"
summary() {
    echo
    echo "Tavoredo is staged."
    echo "  Program folder: $STAGE_PATH"
    echo "    The archives are kept here: staging again never changes or removes them."
    echo "  Menu entry: $1"
    echo "  $password_line"
}

# The desktop entry. Exec holds the program's path as one quoted argument: inside the quotes
# ", `, $ and \ take a backslash, % is doubled (it starts field codes), and then, as for every
# string value, each backslash is doubled once more.
if [[ "$STAGE_PATH" == *[[:cntrl:]]* ]]; then
    echo "No desktop entry: the folder name $STAGE_PATH holds a control character." >&2
    summary "none (the folder name holds a control character); start $STAGE_PATH/tavoredo"
    exit 0
fi
quoted="$STAGE_PATH/tavoredo"
quoted="${quoted//\\/\\\\}"
quoted="${quoted//\"/\\\"}"
quoted="${quoted//\`/\\\`}"
quoted="${quoted//\$/\\\$}"
quoted="${quoted//%/%%}"
quoted="${quoted//\\/\\\\}"
folder="${STAGE_PATH//\\/\\\\}"

mkdir -p "$(dirname "$ENTRY")" "$(dirname "$ICON")"
install -m 0644 "$ROOT/src/resources/app.svg" "$ICON.new"
mv -f "$ICON.new" "$ICON"
cat >"$ENTRY.new" <<EOF
[Desktop Entry]
Type=Application
Version=1.4
Name=Tavoredo
GenericName=Gestione affitti
Comment=Archivio immobili, ricevute d'affitto e versamenti F24 ELIDE
Keywords=affitto;affitti;locazione;ricevute;immobili;F24;
Exec="$quoted"
Path=$folder
Icon=tavoredo
Terminal=false
Categories=Office;Finance;
EOF
chmod 0644 "$ENTRY.new"
mv -f "$ENTRY.new" "$ENTRY"
summary "Tavoredo, under Office ($ENTRY)"
