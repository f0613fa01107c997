#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

# How long to wait for another package run, such as a fresh machine's automatic updates.
LOCK_WAIT_SECONDS=300

packages=(
  build-essential cmake pkg-config
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libsdl2-dev libx11-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool xfonts-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The device and inode of a file as /proc/locks names them ("fe:00:1234"); nothing when the
# file is missing.
lock_id() {
  local device inode
  read -r device inode < <(stat -c '%d %i' "$1" 2>/dev/null) || return 0
  printf '%02x:%02x:%s' $(((device >> 8) & 0xfff)) \
    $(((device & 0xff) | ((device >> 12) & 0xfff00))) "$inode"
}

# The first of the files that a process holds a lock on (apt and dpkg take fcntl locks, which
# /proc/locks lists); nothing when none is held.
held_lock() {
  local file id
  for file in "$@"; do
    id=$(lock_id "$file")
    if [ -n "$id" ] && grep -q " $id " /proc/locks 2>/dev/null; then
      echo "$file"
      return
    fi
  done
}

# Waits while another package run holds one of the lock files, saying so, at most
# LOCK_WAIT_SECONDS; apt-get then says what still holds it.
wait_for_locks() {
  local file waited=0
  file=$(held_lock "$@")
  [ -n "$file" ] || return 0
  echo "Waiting up to $LOCK_WAIT_SECONDS s for another package run to release $file"
  while [ -n "$file" ] && [ "$waited" -lt "$LOCK_WAIT_SECONDS" ]; do
    sleep 1
    waited=$((waited + 1))
    file=$(held_lock "$@")
  done
}

# Where apt keeps its locks, from its configuration.
lists='' archives='' status=''
eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d \
  status Dir::State::status/f)"
dpkg_folder=${status%/*}

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# apt-get waits for dpkg's locks itself, silently; for the lists lock of update and the archives
# lock of install it does not, so the script waits for every lock first.
apt_get=("${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$LOCK_WAIT_SECONDS")
wait_for_locks "${lists}lock"
"${apt_get[@]}" update -qq
wait_for_locks "$dpkg_folder/lock-frontend" "$dpkg_folder/lock" "${archives}lock"
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
