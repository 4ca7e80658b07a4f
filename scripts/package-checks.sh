#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB from a Release build with Debian's
# hardening flags) and checks it: the desktop entry and the AppStream
# metadata validate, lintian reports no errors, every file is in place, and
# the packaged programs, unpacked into a temporary folder, run.
# PACKAGE_BUILD_DIR names the build (build-package by default);
# PACKAGE_WITH_TESTS=ON keeps the tests and benchmarks in it, as the test
# script does when it packages the build it has just tested.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/release_config.sh
dir=${PACKAGE_BUILD_DIR:-build-package}
jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON

echo "== package: Release build and cpack -G DEB"
release_configure "$dir" "${PACKAGE_WITH_TESTS:-OFF}" "$werror"
cmake --build "$dir" -j "$jobs"
rm -f "$dir"/clutchcast_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
debs=("$dir"/clutchcast_*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || { echo "package-checks: cpack made no package" >&2; exit 1; }
echo "made $deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
failed=()

echo "== files"
app_id=$(sed -n 's/^CLUTCHCAST_APP_ID:STRING=//p' "$dir/CMakeCache.txt")
for file in usr/bin/clutchcast usr/bin/clutchcast-cli \
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
  usr/share/icons/hicolor/scalable/apps/clutchcast.svg \
  usr/share/man/man1/clutchcast-cli.1.gz usr/share/man/man1/clutchcast.1.gz \
  usr/share/doc/clutchcast/copyright usr/share/doc/clutchcast/changelog.gz; do
  if [[ ! -f "$unpacked/$file" ]]; then
    echo "missing: /$file"
    failed+=(files)
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* && "$depends" == *libqt6svg6* ]] || failed+=(depends)

echo "== desktop-file-validate"
desktop-file-validate "$unpacked/usr/share/applications/$app_id.desktop" || failed+=(desktop-file-validate)

echo "== appstreamcli validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$app_id.metainfo.xml" || failed+=(appstreamcli)

echo "== lintian"
lintian --allow-root --fail-on error "$deb" || failed+=(lintian)

echo "== the packaged programs"
expected='Female is :  Amel  het. Caramel
Male is   :  Hypo 
Offspring is predicted :
1/2  het. Amel, het. Hypo
1/2  het. Amel, het. Caramel, het. Hypo'
actual=$(env -i LC_ALL=C "$unpacked/usr/bin/clutchcast-cli" --female "Amel, het Caramel" --male Hypo) || true
if [[ "$actual" != "$expected" ]]; then
  printf 'the packaged clutchcast-cli printed:\n%s\n' "$actual"
  failed+=(clutchcast-cli)
fi
version=$(env -i "$unpacked/usr/bin/clutchcast" --version) || true
[[ "$version" == "clutchcast $(dpkg-deb -f "$deb" Version)" ]] || { echo "clutchcast --version: $version"; failed+=(clutchcast); }

if ((${#failed[@]})); then
  echo "package-checks: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "package-checks: all passed"
