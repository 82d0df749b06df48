#!/usr/bin/env bash
# The verify window against digrexsum -c on the same checksum lists.
#
#   bench/verify_vs_cli.sh [BENCH_VERIFY]
#
# Runs bench_verify (bench/bench_verify.cpp), which makes the inputs in /dev/shm (or
# DIGREX_BENCH_DIR) and times, in one process and taking turns, digrexsum -c and the
# verify window on them:
#   a list of SMALL_FILES files of 1 KiB (default 20000)   window rate >= 0.5 x digrexsum -c
#   a list naming one BIG_MIB MiB file (default 4096)      window rate >= 0.9 x digrexsum -c
#   an audit of the small files and a AUDIT_MIB MiB file (default 1024), 1 % of the
#   small files changed, moved, deleted and added         window rate >= 0.9 x digrexsum --audit
#   all                                                    longest 10 ms timer gap < 50 ms
# "busy ms" is the most CPU time the window's thread spent between two ticks: a gap much
# longer than it was spent waiting for a processor, on a machine busy with other work.
# "probe ms" is the longest 10 ms sleep of a bare thread of the same process meanwhile: a
# virtual machine's host leaves sleeping threads unwoken now and then, and a gap no longer
# than the probe's of the same run (give or take one tick) is the machine's, which the
# verdict says ("machine"); "beyond ms" is the most a run's gap exceeded its probe's.
# Each time is the best of REPEAT runs (default 3). The window runs under Xvfb when
# xvfb-run is installed, else on Qt's offscreen platform. Exits 1 when a target is missed.
#
# BENCH_VERIFY defaults to build-bench/bench_verify, built there as a Release build if missing.
set -euo pipefail

. "$(dirname "$0")/bench_program.sh"
bench="$(bench_program bench_verify "${1:-${BENCH_VERIFY:-}}")"

export DIGREX_BENCH_VERIFY_FILES="${SMALL_FILES:-20000}"
export DIGREX_BENCH_VERIFY_MB="${BIG_MIB:-4096}"
export DIGREX_BENCH_VERIFY_AUDIT_MB="${AUDIT_MIB:-1024}"
export DIGREX_BENCH_VERIFY_REPEAT="${REPEAT:-3}"
if command -v xvfb-run >/dev/null; then
  out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" 2>/dev/null)
else
  out=$(QT_QPA_PLATFORM=offscreen "$bench" 2>/dev/null)
fi
echo "$out" | grep -q '^verify-bench: case=large' || { echo "$out"; exit 2; }
echo "$out" | grep '^verify-bench:' | awk '
  function field(name,   i) { for (i = 2; i <= NF; ++i) if (index($i, name "=") == 1) return substr($i, length(name) + 2); return "" }
  BEGIN { bad = 0; printf "%-6s %7s %10s %10s %7s %8s %11s %8s %8s %9s\n", "case", "rows", "cli s", "window s", "ratio", "target", "max gap ms", "busy ms", "probe ms", "beyond ms" }
  {
    c = field("case"); ratio = field("ratio") + 0; gap = field("max_gap_ms") + 0
    target = (c == "small") ? 0.5 : 0.9
    probe = field("probe_gap_ms") + 0; beyond = field("beyond_probe_ms") + 0
    machine = (gap >= 50 && beyond <= 10)
    miss = (ratio < target || (gap >= 50 && !machine) || field("all_ok") != "1")
    bad = bad || miss
    printf "%-6s %7s %10s %10s %7.2f %8s %11.1f %8.1f %8.1f %9.1f %s\n", c, field("rows"), field("cli_seconds"),
           field("window_seconds"), ratio, ">= " target, gap, field("max_busy_ms"), probe, beyond,
           (miss ? "MISSED" : machine ? "met (gap: machine)" : "met")
  }
  END { exit bad }'
