#!/usr/bin/env bash
# Builds the Release tree build/package and from it, with CPack, the Debian package
# tavoredo_<version>_<architecture>.deb in the top folder of the source, to install with
# `sudo apt install ./tavoredo_*.deb`. The package's dependencies are the libraries the program
# links, as dpkg-shlibdeps finds them, and the fonts and Qt texts it uses.
# TAVOREDO_PACKAGE_BUILD names another build folder.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TAVOREDO_PACKAGE_BUILD:-$ROOT/build/package}"

bash "$ROOT/scripts/install-deps.sh"
# Debian's own compiler and linker flags (-O2; hardening: stack protector, fortified calls,
# full RELRO, immediate binding, position-independent executables), as Debian builds its own;
# without debugging information, which the stripped package would drop anyway.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
export DEB_CXXFLAGS_MAINT_STRIP="-g"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTAVOREDO_BUILD_TESTS=OFF -DTAVOREDO_BUILD_BENCH=OFF -DTAVOREDO_PACKAGE=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build "$BUILD" -j "${TAVOREDO_JOBS:-$(nproc)}" \
    --target tavoredo tavoredo-install-password tavoredo_backup_module guida_pdf package_files
rm -f "$BUILD"/tavoredo_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb="$(cd "$BUILD" && ls tavoredo_*.deb)"
rm -f "$ROOT"/tavoredo_*.deb
cp "$BUILD/$deb" "$ROOT/$deb"
echo "Built $ROOT/$deb"
echo "Install it with: sudo apt install ./$deb"
