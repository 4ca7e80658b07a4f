#!/usr/bin/env bash
# Installs what building, running and testing Clutchcast needs on Debian 12.
# Needs root; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev libqt6svg6 nlohmann-json3-dev libgmp-dev libsqlite3-dev libunistring-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils locales fonts-liberation2
  clang libclang-rt-14-dev clang-tidy-22 clang-format cppcheck valgrind
  dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing packages (${missing[*]}); run as root" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Locales for the tests of the percentage's separator: a decimal comma
# (German), and one where the C library and Qt disagree (Persian).
for wanted in de_DE fa_IR; do
  if ! locale -a 2>/dev/null | grep -qi "^${wanted}\.utf-\?8$"; then
    if [[ $(id -u) -eq 0 ]]; then
      sed -i "s/^# *\(${wanted}.UTF-8 UTF-8\)/\1/" /etc/locale.gen
      grep -q "^${wanted}.UTF-8 UTF-8" /etc/locale.gen || echo "${wanted}.UTF-8 UTF-8" >> /etc/locale.gen
      locale-gen >/dev/null
    fi
  fi
done
