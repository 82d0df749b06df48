#!/usr/bin/env bash
# digrexsum --audit against digrexsum -c on the same list, and against hashdeep's
# audit (hashdeep -r -a -k LIST) of the same folder, in one run, taking turns, each
# time the best of REPEAT runs (default 5).
# The folder: SMALL small files (default 20000) in 100 folders and BIG files of BIG_MIB
# MiB (default 8 x 128); after the lists were made, 1 % of the small files changed,
# 1 % moved to a new folder, 1 % missing, and as many new files.
# Targets: --audit <= 1.15 x -c; --audit <= 0.6 x hashdeep.
# The inputs are made in /dev/shm (or DIGREX_BENCH_DIR). Exits 1 when a target is missed.
#
#   bench/audit.sh [DIGREXSUM]
#
# DIGREXSUM defaults to build-bench/digrexsum, built there as a Release build if missing.
set -euo pipefail

. "$(dirname "$0")/bench_program.sh"
digrexsum="$(bench_program digrexsum "${1:-${DIGREXSUM:-}}")"
small="${SMALL:-20000}"
big="${BIG:-8}"
big_mib="${BIG_MIB:-128}"
repeat="${REPEAT:-5}"
command -v hashdeep >/dev/null || { echo "audit.sh: hashdeep is not installed (apt-get install hashdeep)" >&2; exit 2; }
work="$(mktemp -d "${DIGREX_BENCH_DIR:-/dev/shm}/audit.XXXXXX")"
trap 'rm -rf "$work"' EXIT

mkdir "$work/root"
cd "$work/root"
for ((d = 0; d < 100; ++d)); do mkdir "d$d"; done
for ((i = 0; i < small; ++i)); do printf 'small file %d\n' "$i" > "d$((i % 100))/f$i"; done
for ((i = 0; i < big; ++i)); do head -c "$((big_mib << 20))" /dev/urandom > "big$i.bin"; done
find . -type f -printf '%P\0' | xargs -0 sha256sum > ../SHA256SUMS
mv ../SHA256SUMS .
hashdeep -c sha256 -r -l . > ../hashdeep.list

# 1 % each: changed, moved into a new folder, missing, new.
step=100
mkdir moved
for ((i = 0; i < small; i += step)); do
  echo changed >> "d$((i % 100))/f$i"
  mv "d$(((i + 1) % 100))/f$((i + 1))" moved/
  rm "d$(((i + 2) % 100))/f$((i + 2))"
  printf 'new file %d\n' "$i" > "d$((i % 100))/new$i"
done

# The three commands take turns, REPEAT rounds, so that a change in the machine's
# load touches all alike; each keeps its best wall time in seconds (run from the
# audited folder).
declare -A best=()
commands=("$digrexsum --audit --quiet SHA256SUMS" "$digrexsum -c --quiet SHA256SUMS" "hashdeep -r -a -k ../hashdeep.list .")
for ((r = 0; r < repeat; ++r)); do
  for command in "${commands[@]}"; do
    read -r -a argv <<<"$command"
    start=$(date +%s%N)
    "${argv[@]}" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
    best[$command]=$(awk -v a="${best[$command]:-999999}" -v b="$seconds" 'BEGIN { print (b < a ? b : a) }')
  done
done
audit="${best[${commands[0]}]}"
check="${best[${commands[1]}]}"
peer="${best[${commands[2]}]}"
"$digrexsum" --audit --quiet SHA256SUMS 2>&1 >/dev/null | tail -n 1 || true

status=0
verdict() {
  local name=$1 ours=$2 theirs=$3 target=$4 ratio
  ratio="$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-26s %6.3f s vs %6.3f s   ratio %s (target <= %s)\n' "$name" "$ours" "$theirs" "$ratio" "$target"
  awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r <= t) }' || { echo "  missed: $name"; status=1; }
}
verdict "--audit vs -c" "$audit" "$check" 1.15
verdict "--audit vs hashdeep -a" "$audit" "$peer" 0.6
exit "$status"
