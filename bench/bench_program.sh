# Sourced by the scripts of bench/: the program a script times.
#
#   program="$(bench_program TARGET "${1:-${ENV_NAME:-}}")"
#
# Prints the given path made absolute; with none, build-bench/TARGET, built there as a
# Release build if missing. Fails (status 2) when there is no such program.
bench_program() {
  local target=$1 path=${2:-} root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [ -z "$path" ]; then
    path="$root/build-bench/$target"
    if [ ! -x "$path" ]; then
      cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIGREX_TESTS=OFF >/dev/null
      cmake --build "$root/build-bench" --target "$target" >/dev/null
    fi
  fi
  [ -x "$path" ] || { echo "$(basename "$0"): no $target at $path" >&2; return 2; }
  echo "$(cd "$(dirname "$path")" && pwd)/$(basename "$path")"
}
