#!/usr/bin/env bash
# digrexsum -c against sha256sum -c and rhash -c on long checksum lists, in one run,
# taking turns, each time the best of REPEAT runs (default 3), with each program's peak
# memory (maximum resident set, from /usr/bin/time):
#   missing: ENTRIES lines (default 1000000) naming files that do not exist, --ignore-missing
#            target: digrexsum <= 1.0 x sha256sum
#   small:   ENTRIES lines over FILES small files (default 5000)
#            target: digrexsum <= 0.8 x sha256sum
#   every run of digrexsum: peak memory < 30 MB, whatever the list's length
#   start:   STARTS runs (default 200) hashing one small file, against sha256sum and xxhsum;
#            figures only: most of it is loading Qt, which a run of digrexsum cannot avoid
# The inputs are made in /dev/shm (or DIGREX_BENCH_DIR). Exits 1 when a target is missed.
#
#   bench/check_lists.sh [DIGREXSUM]
#
# DIGREXSUM defaults to build-bench/digrexsum, built there as a Release build if missing.
set -euo pipefail

. "$(dirname "$0")/bench_program.sh"
digrexsum="$(bench_program digrexsum "${1:-${DIGREXSUM:-}}")"
entries="${ENTRIES:-1000000}"
files="${FILES:-5000}"
repeat="${REPEAT:-3}"
work="$(mktemp -d "${DIGREX_BENCH_DIR:-/dev/shm}/check-lists.XXXXXX")"
trap 'rm -rf "$work"' EXIT

cd "$work"
mkdir small
for ((i = 0; i < files; ++i)); do printf 'file %d\n' "$i" > "small/f$i"; done
sha256sum small/* > small.list
awk -v n="$entries" '{ line[NR] = $0 } END { for (i = 0; i < n; ++i) print line[i % NR + 1] }' small.list > small.sha256
awk -v n="$entries" 'BEGIN { for (i = 0; i < n; ++i)
  printf "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  /nonexistent/f%d\n", i }' > missing.sha256

# Best wall time in seconds and the largest peak memory in KiB of REPEAT runs of a command.
best() {
  local seconds=999999 peak=0 out
  for ((r = 0; r < repeat; ++r)); do
    out="$(/usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1)"
    seconds="$(awk -v a="$seconds" -v b="${out% *}" 'BEGIN { print (b < a ? b : a) }')"
    peak="$(( ${out#* } > peak ? ${out#* } : peak ))"
  done
  echo "$seconds $peak"
}

status=0
race() {
  local name=$1 target=$2; shift 2
  local ours theirs rhash ratio
  ours="$(best "$digrexsum" -c "$@")"
  theirs="$(best sha256sum -c "$@")"
  rhash="n/a"
  command -v rhash >/dev/null && rhash="$(best rhash -c --skip-ok "$@")"
  ratio="$(awk -v a="${ours% *}" -v b="${theirs% *}" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-8s digrexsum %6.2f s %6d KiB   sha256sum %6.2f s %6d KiB   rhash %s   ratio %s (target <= %s)\n' \
    "$name" "${ours% *}" "${ours#* }" "${theirs% *}" "${theirs#* }" "$rhash" "$ratio" "$target"
  awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r <= t) }' || { echo "  missed: $name speed"; status=1; }
  [ "${ours#* }" -lt 30720 ] || { echo "  missed: $name memory"; status=1; }
}

# Seconds for STARTS runs of a command, one after the other.
starts() {
  local begin end
  begin="$(date +%s.%N)"
  for ((s = 0; s < ${STARTS:-200}; ++s)); do "$@" > /dev/null; done
  end="$(date +%s.%N)"
  awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

race missing 1.0 --ignore-missing missing.sha256
race small 0.8 small.sha256
printf 'start    digrexsum %s s   sha256sum %s s   xxhsum %s s   (%d runs over one small file)\n' \
  "$(starts "$digrexsum" small/f0)" "$(starts sha256sum small/f0)" \
  "$(command -v xxhsum >/dev/null && starts xxhsum small/f0 || echo n/a)" "${STARTS:-200}"
exit "$status"
