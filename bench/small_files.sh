#!/usr/bin/env bash
# Many small files: digrexsum and the window against `rhash -r`, page-cached, in one run.
#
#   bench/small_files.sh [DIGREXSUM [BENCH_APP]]
#
# A tree of FILES files of 100 bytes (default 100000) in folders of FILES/100 files;
# MILLION=1 makes it 1,000,000 files in 1,000 folders of 1,000. Each time is the best of
# REPEAT runs (default 2), the commands taking turns. Rows, each with its target:
#  - rhash's eight types (CRC32, MD4, MD5, SHA1, SHA256, SHA512, RIPEMD160, ED2K):
#    digrexsum default at most 0.6 x `rhash -r` with the same types;
#  - all ten: digrexsum default at most 0.8 x rhash's eight-type time; -j 1 at most
#    2.2 x digrexsum default;
#  - SHA256: digrexsum default against `rhash -r --sha256` (shown);
#  - all ten with a CPU-bound program on another core: -j 1 at most 1.6 x its quiet time;
#  - the window (bench_app's Folder/Tree: the tree dropped on the main window, log viewer
#    open, until every file is logged), all ten, SHA256 and rhash's eight: at most 1.25 x
#    digrexsum default, the two taking turns; its peak memory with all ten at most
#    60 MB + 0.6 KB per file;
#  - eight files of 512 MiB, SHA256: the window at most 1.15 x digrexsum default
#    (LARGE=0 leaves this row out).
# The window runs on Qt's offscreen platform; WINDOW=0 leaves its rows out. Each row gives
# wall seconds, and user+sys CPU seconds (the least of the runs) after them. Exits 1 when a
# target is missed.
# DIGREXSUM and BENCH_APP default to build-bench/, built there as a Release build if missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
repeat="${REPEAT:-2}"
files="${FILES:-100000}"
[ "${MILLION:-0}" = 1 ] && files=1000000
per_folder=$((files >= 1000000 ? 1000 : files / 100))
[ "$per_folder" -ge 1 ] || per_folder=1

. "$root/bench/bench_program.sh"
digrexsum="$(bench_program digrexsum "${1:-${DIGREXSUM:-}}")"
bench_app=""
[ "${WINDOW:-1}" = 0 ] || bench_app="$(bench_program bench_app "${2:-${BENCH_APP:-}}")"
command -v rhash >/dev/null || { echo "small_files.sh: rhash is missing (make bench installs it)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/digrex-small.XXXXXX")"
busy_pid=""
cleanup() {
  [ -z "$busy_pid" ] || kill "$busy_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "Preparing $files files of 100 bytes, $per_folder per folder, in $work"
python3 - "$work/tree" "$files" "$per_folder" <<'PY'
import os, sys
top, count, per = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for i in range(count):
    if i % per == 0:
        sub = os.path.join(top, "d%04d" % (i // per))
        os.makedirs(sub)
    with open(os.path.join(sub, "f%07d" % i), "wb") as f:
        f.write(os.urandom(100))
PY
tree="$work/tree"

eight_rhash="--crc32 --md4 --md5 --sha1 --sha256 --sha512 --ripemd160 --ed2k"
eight_ours="CRC32,MD4,MD5,SHA1,SHA256,SHA512,RipeMD160,ED2K"
all_ten="CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K"

# "wall cpu": elapsed seconds, and user plus system seconds.
seconds() { /usr/bin/time -f "%e %U %S" "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%s %.2f\n", $1, $2 + $3 }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
# The best of REPEAT runs of each command, the commands taking turns: BEST[command] the
# wall time, CPU[command] the CPU time.
declare -A BEST CPU
race() {
  local cmd t c
  for cmd in "$@"; do BEST[$cmd]=""; CPU[$cmd]=""; done
  for _ in $(seq "$repeat"); do
    for cmd in "$@"; do
      # shellcheck disable=SC2086
      read -r t c < <(seconds $cmd)
      if below "$t" "${BEST[$cmd]}"; then BEST[$cmd]=$t; fi
      if below "$c" "${CPU[$cmd]}"; then CPU[$cmd]=$c; fi
    done
  done
}

missed=0
printf '%-44s %10s %10s %7s %7s %s\n' "row" "ours s" "theirs s" "ratio" "target" "(cpu s: ours theirs ratio)"
row() {  # label ours theirs limit [ours_cpu theirs_cpu]
  local ratio verdict cpu=""
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  verdict=$(awk -v r="$ratio" -v l="$4" 'BEGIN { print (l == "-" || r <= l) ? "" : "MISSED" }')
  [ -z "$verdict" ] || missed=1
  [ -z "${5:-}" ] || cpu=$(awk -v a="$5" -v b="$6" 'BEGIN { printf "(cpu %s %s %.2f)", a, b, (b > 0 ? a / b : 0) }')
  printf '%-44s %10s %10s %7s %7s %s %s\n' "$1" "$2" "$3" "$ratio" "$4" "$cpu" "$verdict"
}

# Every entry and page in the cache first.
rhash -r --crc32 "$tree" >/dev/null
"$digrexsum" -a CRC32 "$tree" >/dev/null

d_eight="$digrexsum -a $eight_ours $tree"
r_eight="rhash -r $eight_rhash $tree"
d_ten="$digrexsum -a $all_ten $tree"
d_ten_j1="$digrexsum -j 1 -a $all_ten $tree"
d_sha="$digrexsum -a SHA256 $tree"
r_sha="rhash -r --sha256 $tree"
race "$d_eight" "$r_eight" "$d_ten" "$d_ten_j1" "$d_sha" "$r_sha"
row "eight: digrexsum / rhash -r" "${BEST[$d_eight]}" "${BEST[$r_eight]}" 0.6 "${CPU[$d_eight]}" "${CPU[$r_eight]}"
row "all ten: digrexsum / rhash eight" "${BEST[$d_ten]}" "${BEST[$r_eight]}" 0.8 "${CPU[$d_ten]}" "${CPU[$r_eight]}"
row "all ten: digrexsum -j 1 / default" "${BEST[$d_ten_j1]}" "${BEST[$d_ten]}" 2.2 "${CPU[$d_ten_j1]}" "${CPU[$d_ten]}"
row "SHA256: digrexsum / rhash -r --sha256" "${BEST[$d_sha]}" "${BEST[$r_sha]}" - "${CPU[$d_sha]}" "${CPU[$r_sha]}"
quiet_j1="${BEST[$d_ten_j1]}"
quiet=("${BEST[$d_eight]}" "${BEST[$d_ten]}" "${BEST[$d_sha]}")

# A CPU-bound program on another core: a digest of an endless stream.
sha1sum /dev/zero &
busy_pid=$!
sleep 0.5
race "$d_ten_j1" "$d_ten" "$d_sha" "$r_eight"
kill "$busy_pid" 2>/dev/null || true
wait "$busy_pid" 2>/dev/null || true
busy_pid=""
row "busy: all ten -j 1 / quiet -j 1" "${BEST[$d_ten_j1]}" "$quiet_j1" 1.6
row "busy: all ten default / rhash eight" "${BEST[$d_ten]}" "${BEST[$r_eight]}" - "${CPU[$d_ten]}" "${CPU[$r_eight]}"
row "busy: SHA256 default / quiet" "${BEST[$d_sha]}" "${quiet[2]}" -

[ "${WINDOW:-1}" != 0 ] || exit "$missed"

# The window against digrexsum, the two taking turns so that both meet the same spells
# of a busy host: the window's best time and peak memory, and digrexsum's best time.
window() {  # types folder digrexsum-command -> "seconds peak_kb digrexsum_seconds"
  local best="" peak=0 out t kb
  BEST[$3]=""
  for _ in $(seq "$repeat"); do
    out=$(DIGREX_BENCH_GUI_TREE="$2" DIGREX_BENCH_GUI_TYPES="$1" QT_QPA_PLATFORM=offscreen \
      /usr/bin/time -f "peak_kb=%M" "$bench_app" --benchmark_filter='Folder/Tree' 2>&1)
    t=$(echo "$out" | sed -n 's/.*gui-tree:.* seconds=\([0-9.]*\).*/\1/p' | head -1)
    kb=$(echo "$out" | sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' | tail -1)
    [ -n "$t" ] || { echo "bench_app gave no time:" >&2; echo "$out" >&2; exit 2; }
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
    # shellcheck disable=SC2086
    read -r t _ < <(seconds $3)
    if below "$t" "${BEST[$3]}"; then BEST[$3]=$t; fi
  done
  echo "$best $peak ${BEST[$3]}"
}
read -r w_ten ten_kb d_ten_s < <(window "$all_ten" "$tree" "$d_ten")
read -r w_sha _ d_sha_s < <(window SHA256 "$tree" "$d_sha")
read -r w_eight _ d_eight_s < <(window "$eight_ours" "$tree" "$d_eight")
row "window all ten / digrexsum" "$w_ten" "$d_ten_s" 1.25
row "window SHA256 / digrexsum" "$w_sha" "$d_sha_s" 1.25
row "window eight / digrexsum" "$w_eight" "$d_eight_s" 1.25
limit_kb=$((60000 + files * 6 / 10))
printf '%-44s %10s %10s %7s %7s %s\n' "window peak memory, all ten (KB)" "$ten_kb" "$limit_kb" \
  "$(awk -v a="$ten_kb" -v f="$files" 'BEGIN { printf "%.2f", (a - 60000) / f }')" "KB/file" \
  "$([ "$ten_kb" -le "$limit_kb" ] || { missed=1; echo MISSED; })"

if [ "${LARGE:-1}" = 1 ]; then
  mkdir "$work/large"
  for i in $(seq 8); do head -c $((512 << 20)) /dev/urandom >"$work/large/big$i"; done
  cat "$work/large"/* >/dev/null
  d_large="$digrexsum -a SHA256 $work/large"
  read -r w_large _ d_large_s < <(window SHA256 "$work/large" "$d_large")
  row "8 x 512 MiB SHA256: window / digrexsum" "$w_large" "$d_large_s" 1.15
fi
exit "$missed"
