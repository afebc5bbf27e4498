#!/usr/bin/env bash
# stage.sh BUILD_DIR STAGE_DIR: copies the program files into STAGE_DIR.
# Never deletes anything in STAGE_DIR: it is where the user's archives live.
set -euo pipefail
BUILD="$1"
STAGE="$2"
mkdir -p "$STAGE"
install -m 0755 "$BUILD/src/tavoredo" "$STAGE/tavoredo.new"
mv -f "$STAGE/tavoredo.new" "$STAGE/tavoredo"
