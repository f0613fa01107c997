#!/usr/bin/env bash
# Installs what is missing, builds the game, installs its resource package into the data
# folder when it is missing or differs, and opens the game's window. Arguments are passed on
# to the program (see build/bin/brivanta --help), from the folder the command is run in, so
# that relative paths in them stay the caller's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target brivanta respackage

# The data folder, chosen as the program chooses it (a relative XDG_DATA_HOME is ignored), and
# made as the program makes it: the folders created are their user's alone.
if [ -n "${BRIVANTA_DATA_DIR:-}" ]; then
  data=$BRIVANTA_DATA_DIR
elif [[ "${XDG_DATA_HOME:-}" == /* ]]; then
  data=$XDG_DATA_HOME/Brivanta.data
else
  data=$HOME/.local/share/Brivanta.data
fi
(umask 077 && mkdir -p "$data")
package=$root/build/bin/Brivanta.res.pak
if ! cmp -s "$package" "$data/Brivanta.res.pak"; then
  cp "$package" "$data/Brivanta.res.pak.tmp"
  mv "$data/Brivanta.res.pak.tmp" "$data/Brivanta.res.pak"
fi
exec "$root/build/bin/brivanta" "$@"
