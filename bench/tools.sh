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

# tag_camera PATH: writes into the JPEG the camera data that makes the caption be drawn.
tag_camera() {
  exiftool -q -overwrite_original -Make="Framara Optics" -Model="FR-100" \
    -DateTimeOriginal="2024:05:06 07:41:12" -ExposureTime=1/250 -FNumber=8 "$1"
}

# make_input PATH WIDTH HEIGHT: a camera-like JPEG (quality 90) of soft plasma tones blown up,
# then grain, with the camera data (tag_camera).
make_input() {
  convert -size 1500x1000 -seed 7 plasma:steelblue-khaki -blur 0x2 -resize "$2x$3!" \
    -attenuate 0.2 +noise Gaussian -quality 90 "$1"
  tag_camera "$1"
}

# frame_settings AUTO_RESIZE: built-in settings with the bottom margin (and so the camera line)
# on, quality 95, and auto resize to 640 on (1) or off (0).
frame_settings() {
  printf '[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=1\n'
  printf '[SETTING]\nWRITE_EXIF=1\nQUALITY=95\n[RESIZE]\nUSE_AUTO_RESIZE=%s\nFIXED_WIDTH=640\n' "$1"
}
