#!/usr/bin/env bash
# The progressive-scan work budget of the decoder, end to end through framara-cli frame with
# the built-in settings: a 10.6 MP camera-like picture as a baseline file, in the library's own
# progression and in 100 scans of narrow bands (cjpeg -scans), each framed beside djpeg's
# decode of it, and the scan bombs of fuzz/regressions refused. It prints a table of medians
# and exits 1 when a target is missed:
#   every valid file is framed (exit 0), and the bombs are refused as holding too many scans
#   in under 1 s each.
#
#   bench/progressive_scans.sh [RUNS]     (RUNS: timed runs per command, at least 5; default 7)
#
# framara-cli is built in build-bench (cmake --preset bench) unless FRAMARA_CLI names one.
# BENCH_CORES picks the core (default 0).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
core="${BENCH_CORES:-0}"
((runs >= 5)) || { echo "progressive_scans.sh: at least 5 runs" >&2; exit 2; }

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools progressive_scans.sh hyperfine:hyperfine taskset:util-linux \
  djpeg:libjpeg-turbo-progs cjpeg:libjpeg-turbo-progs convert:imagemagick \
  exiftool:libimage-exiftool-perl bc:bc
cli="$(framara_cli)"

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The three DCs in one scan, the luminance's AC in 21 bands of three coefficients coded in
# three passes, each chroma's in 9 bands of seven coded in two: 100 scans, cjpeg's most.
bands() {  # component width Ah Al
  for ((first = 1; first <= 63; first += $2)); do
    echo "$1: $first-$((first + $2 - 1)), $3, $4;"
  done
}
{
  echo "0,1,2: 0-0, 0, 0;"
  bands 0 3 0 2; bands 1 7 0 1; bands 2 7 0 1
  bands 0 3 2 1; bands 1 7 1 0; bands 2 7 1 0
  bands 0 3 1 0
} >"$work/scans.txt"

echo "Making the input pictures..."
make_input "$work/camera.jpg" 3984 2656
djpeg -outfile "$work/camera.ppm" "$work/camera.jpg"
cjpeg -quality 92 -outfile "$work/baseline.jpg" "$work/camera.ppm"
cjpeg -quality 92 -progressive -outfile "$work/progressive.jpg" "$work/camera.ppm"
cjpeg -quality 92 -scans "$work/scans.txt" -outfile "$work/100-scans.jpg" "$work/camera.ppm"
: >"$work/built-in.ini"
bombs=()
for bomb in fuzz/regressions/jpeg_decode/*scans*.bin; do
  name="$(basename "$bomb" .bin).jpg"
  tail -c +6 "$bomb" >"$work/$name"  # after the fuzz input's five choice bytes
  bombs+=("$name")
done

misses="$work/misses"
frame() { echo "$cli frame --settings $work/built-in.ini --output $work/out --overwrite $work/$1"; }
for file in baseline.jpg progressive.jpg 100-scans.jpg; do
  $(frame "$file") >/dev/null 2>&1 || echo "$file not framed" >>"$misses"
done
for file in "${bombs[@]}"; do
  said="$($(frame "$file") 2>&1 >/dev/null || true)"
  [[ "$said" == *"too many scans"* ]] || echo "$file not refused: $said" >>"$misses"
done

commands=()
for file in baseline.jpg progressive.jpg 100-scans.jpg; do
  commands+=(-n "framara $file" "taskset -c $core $(frame "$file")")
  commands+=(-n "djpeg $file" "taskset -c $core djpeg -outfile /dev/null $work/$file")
done
for file in "${bombs[@]}"; do
  commands+=(-n "framara $file" "taskset -c $core $(frame "$file")")
done
csv="$work/times.csv"
echo "Timing on core $core, $runs runs each..."
hyperfine -N -i --style basic --warmup 1 --runs "$runs" --export-csv "$csv" "${commands[@]}" \
  >"$work/hyperfine.log" 2>&1
median_ms() { awk -F, -v name="$1" '$1 == name { printf "%.0f", $4 * 1000 }' "$csv"; }

echo
echo "| file | framara-cli frame | djpeg | ratio |"
echo "|---|---|---|---|"
for file in baseline.jpg progressive.jpg 100-scans.jpg; do
  f=$(median_ms "framara $file")
  d=$(median_ms "djpeg $file")
  echo "| $file | $f ms | $d ms | $(printf '%.2f' "$(echo "scale=3; $f / $d" | bc)") x |"
done
for file in "${bombs[@]}"; do
  f=$(median_ms "framara $file")
  ((f < 1000)) || echo "$file refused after $f ms" >>"$misses"
  echo "| $file (refused; < 1000 ms) | $f ms | | |"
done
echo
if [ -s "$misses" ]; then
  cat "$misses"
  exit 1
fi
echo "Every target met."
