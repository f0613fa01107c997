#!/usr/bin/env bash
# Installs what is missing, builds the game, installs its resource package into the data
# folder when it is missing or differs, and opens the game's window. Arguments are passed on
# to the program (see build/bin/brivanta --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target brivanta respackage

# The data folder, chosen as the program chooses it.
if [ -n "${BRIVANTA_DATA_DIR:-}" ]; then
  data=$BRIVANTA_DATA_DIR
elif [ -n "${XDG_DATA_HOME:-}" ]; then
  data=$XDG_DATA_HOME/Brivanta.data
else
  data=$HOME/.local/share/Brivanta.data
fi
mkdir -p "$data"
if ! cmp -s build/bin/Brivanta.res.pak "$data/Brivanta.res.pak"; then
  cp build/bin/Brivanta.res.pak "$data/Brivanta.res.pak.tmp"
  mv "$data/Brivanta.res.pak.tmp" "$data/Brivanta.res.pak"
fi
exec build/bin/brivanta "$@"
