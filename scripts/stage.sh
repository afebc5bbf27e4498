#!/usr/bin/env bash
# stage.sh BUILD_DIR STAGE_DIR: copies the program files into STAGE_DIR.
# Never deletes anything in STAGE_DIR: it is where the user's archives live.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$1"
STAGE="$2"
mkdir -p "$STAGE"
install -m 0755 "$BUILD/src/tavoredo" "$STAGE/tavoredo.new"
mv -f "$STAGE/tavoredo.new" "$STAGE/tavoredo"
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
"$STAGE/tavoredo-install-password" "$STAGE"
