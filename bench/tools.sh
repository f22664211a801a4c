# Shared by the whole-job benchmarks: sourced, never run.

# need_tools SCRIPT COMMAND:PACKAGE...: exits 2, naming the Debian packages, when a command
# (or /usr/bin/time, always needed) is missing.
need_tools() {
  local script=$1 pair missing=()
  shift
  for pair in "$@"; do command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}"); done
  [ -x /usr/bin/time ] || missing+=(time)
  if ((${#missing[@]})); then
    echo "$script needs these Debian packages: ${missing[*]}" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 2
  fi
}

# The framara-cli to time: FRAMARA_CLI, or the one built in build-bench (cmake --preset bench).
framara_cli() {
  if [ -n "${FRAMARA_CLI:-}" ]; then
    echo "$FRAMARA_CLI"
    return
  fi
  [ -f build-bench/CMakeCache.txt ] || cmake --preset bench >/dev/null
  cmake --build build-bench --target framara-cli >/dev/null
  echo "$(pwd)/build-bench/framara-cli"
}
