#!/usr/bin/env bash
# Time and peak resident memory of framara-cli frame on "turned bombs": header-only baseline
# JPEGs of 16384 x 16384 (4:2:0, the standard tables, no scan data) whose Exif Orientation is
# 6, so that every picture is decoded (gray, its data ending at once), turned and resized to
# 640 under the built-in settings. One bomb, then four with --jobs 4; each framara-cli given
# is run in turn within every round, and the medians over the rounds are printed side by side.
#
#   bench/turned_bomb.sh [ROUNDS] [CLI...]   (default: 3 rounds, the framara-cli of build-bench)
#
# An empty settings file stands for the built-in settings. The exit status is 0 unless a run
# ends other than with status 1 (data ending early makes every run exit 1).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
shift || true

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools turned_bomb.sh python3:python3
if (($# == 0)); then set -- "$(framara_cli)"; fi

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-bomb.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# make_bomb PATH: SOI, APP1 Exif (Orientation 6), DQT, SOF0 16384 x 16384, the four standard
# Huffman tables, SOS and EOI.
make_bomb() {
  python3 - "$1" <<'PYTHON'
import struct, sys
def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload
exif = b"Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"
dqt = bytes([0]) + bytes([16] * 64)
sof = struct.pack(">BHHB", 8, 16384, 16384, 3) + bytes([1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0])
tables = [
    (0x00, [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12))),
    (0x01, [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12))),
    (0x10, [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], list(range(162))),
    (0x11, [0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], list(range(162))),
]
dht = b"".join(bytes([klass]) + bytes(counts) + bytes(values) for klass, counts, values in tables)
sos = bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0])
data = (b"\xff\xd8" + segment(0xE1, exif) + segment(0xDB, dqt) + segment(0xC0, sof)
        + segment(0xC4, dht) + segment(0xDA, sos) + b"\xff\xd9")
open(sys.argv[1], "wb").write(data)
PYTHON
}

mkdir -p "$work/one" "$work/four"
make_bomb "$work/one/bomb1.jpg"
for i in 1 2 3 4; do cp "$work/one/bomb1.jpg" "$work/four/bomb$i.jpg"; done
: >"$work/built-in.ini"
echo "Bomb: $(stat -c %s "$work/one/bomb1.jpg") bytes, 16384 x 16384, Orientation 6"

# measure CLI FOLDER: "seconds kilobytes" of one run, --jobs 4.
measure() {
  local status=0
  /usr/bin/time -v -o "$work/time.txt" "$1" frame --settings "$work/built-in.ini" \
    --output "$work/out" --overwrite --jobs 4 "$2" >/dev/null 2>&1 || status=$?
  rm -rf "$work/out"
  ((status <= 1)) || { echo "turned_bomb.sh: $1 on $2 ended with status $status" >&2; exit 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = t[n] + 60 * t[n - 1] }
    /Maximum resident set size/ { kb = $2 } END { print s, kb }' "$work/time.txt"
}

for ((round = 1; round <= rounds; ++round)); do
  for cli in "$@"; do
    for case in one four; do
      echo "$cli $case $(measure "$cli" "$work/$case")" >>"$work/results"
    done
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "| framara-cli | bombs, --jobs 4 | time (s) | peak RSS (MB) |"
echo "|---|---|---|---|"
for cli in "$@"; do
  for case in one four; do
    rows=$(awk -v c="$cli" -v k="$case" '$1 == c && $2 == k' "$work/results")
    seconds=$(awk '{ print $3 }' <<<"$rows" | median)
    kb=$(awk '{ print $4 }' <<<"$rows" | median)
    count=$([ "$case" = one ] && echo 1 || echo 4)
    echo "| $cli | $count | $seconds | $(awk -v k="$kb" 'BEGIN { printf "%.0f", k * 1024 / 1e6 }') |"
  done
done
echo
echo "Medians of $rounds rounds; MB = 10^6 bytes."
