#!/usr/bin/env bash
# Fuzzes every libFuzzer target for SECONDS seconds: builds the fuzz tree as the test command
# does (build-fuzz, clang; BRIVANTA_FUZZ_BUILD names another folder), writes the seed corpora,
# then runs the targets that CTest knows (fuzz_*), as many side by side as there are cores,
# each in fork mode so that it goes on after a crash. Prints per target the inputs run and the
# crashes, timeouts and out-of-memory inputs found, with the artifacts written; the exit status
# is 1 when anything was found.
#   bash scripts/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
bash scripts/install-deps.sh

dir=${BRIVANTA_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVANTA_FUZZ=ON
cmake --build "$dir" -j "$jobs" --target brivanta_fuzzers
ctest --test-dir "$dir" --output-on-failure -R '^fuzz_seeds$'

logs="$dir/fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"
touch "$logs/.start"

# The command CTest runs for each target, with its fixed input count replaced by the time.
commands=()
while IFS= read -r line; do
  commands+=("${line#*Test command: }")
done < <(ctest --test-dir "$dir" -N -V -R '^fuzz_' | grep 'Test command: ' | grep -v fuzz_seeds)
if [[ ${#commands[@]} -eq 0 ]]; then
  echo "no fuzz targets in $dir" >&2
  exit 1
fi

fuzz() {
  local words
  eval "words=($1)"
  local target
  target=$(basename "${words[0]}")
  local arguments=()
  for word in "${words[@]:1}"; do
    case $word in
      -runs=* | -seed=*) ;;
      *) arguments+=("$word") ;;
    esac
  done
  "${words[0]}" -max_total_time="$seconds" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 "${arguments[@]}" > "$logs/$target.log" 2>&1 || true
}

running=0
for command in "${commands[@]}"; do
  if [[ $running -ge $jobs ]]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz "$command" &
  running=$((running + 1))
done
wait

# The last status line of a fork-mode run: "#INPUTS: cov: ... oom/timeout/crash: O/T/C ...".
found=0
printf '%-22s %12s %8s %8s %8s  %s\n' target inputs crashes timeouts ooms artifacts
for command in "${commands[@]}"; do
  eval "words=($command)"
  target=$(basename "${words[0]}")
  artifacts_dir=""
  for word in "${words[@]}"; do
    if [[ $word == -artifact_prefix=* ]]; then artifacts_dir=${word#-artifact_prefix=}; fi
  done
  status=$(grep -E '^#[0-9]+: cov:' "$logs/$target.log" | tail -n 1 || true)
  inputs=$(sed -E 's/^#([0-9]+):.*/\1/' <<< "$status")
  counts=$(sed -E 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|' <<< "$status")
  read -r ooms timeouts crashes <<< "${counts:-0 0 0}"
  artifacts=$(find "$artifacts_dir" -maxdepth 1 -newer "$logs/.start" \
    \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | sort)
  printf '%-22s %12s %8s %8s %8s  %s\n' "$target" "${inputs:-0}" "${crashes:-0}" \
    "${timeouts:-0}" "${ooms:-0}" "$(grep -c . <<< "$artifacts" || true)"
  if [[ -n $artifacts ]]; then
    sed 's/^/    /' <<< "$artifacts"
    found=1
  fi
  if [[ ${crashes:-0} != 0 || ${timeouts:-0} != 0 || ${ooms:-0} != 0 ]]; then found=1; fi
done
echo "logs: $logs"
exit "$found"
