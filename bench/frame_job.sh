#!/usr/bin/env bash
# Whole-job benchmark of framara-cli frame on one 6000 x 4000 photo-like JPEG (quality 90),
# pinned to one core, beside the floor of the same job (libjpeg-turbo's djpeg of the input
# plus cjpeg -quality 95 of an output-sized picture) and ImageMagick and libvips doing the
# same work. It prints a table of medians, their ratios to the floor, and peak resident
# memory against the limits, and exits 1 when a target is missed.
#
#   bench/frame_job.sh [RUNS]     (RUNS: timed runs per command, at least 5; default 7)
#
# framara-cli is built in build-bench (cmake --preset bench) unless FRAMARA_CLI names one.
# BENCH_CORE picks the core (default 0); on a busy machine, one that nothing else runs on.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
core="${BENCH_CORE:-0}"
((runs >= 5)) || { echo "frame_job.sh: at least 5 runs" >&2; exit 2; }

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools frame_job.sh hyperfine:hyperfine taskset:util-linux djpeg:libjpeg-turbo-progs \
  cjpeg:libjpeg-turbo-progs convert:imagemagick exiftool:libimage-exiftool-perl vips:libvips-tools
cli="$(framara_cli)"

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- the input: soft plasma tones blown up, then grain, as a camera picture has -----------
input="$work/photo.jpg"
echo "Making the 6000 x 4000 input picture..."
convert -size 1500x1000 -seed 7 plasma:steelblue-khaki -blur 0x2 -resize 6000x4000! \
  -attenuate 0.2 +noise Gaussian -quality 90 "$input"
exiftool -q -overwrite_original -Make="Framara Optics" -Model="FR-100" \
  -DateTimeOriginal="2024:05:06 07:41:12" -ExposureTime=1/250 -FNumber=8 "$input"

# Built-in settings with the bottom margin (and so the camera line) on; auto resize on or off.
settings() {
  printf '[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=1\n'
  printf '[SETTING]\nWRITE_EXIF=1\nQUALITY=95\n[RESIZE]\nUSE_AUTO_RESIZE=%s\nFIXED_WIDTH=640\n' "$1"
}
settings 1 >"$work/resized.ini"
settings 0 >"$work/full.ini"
frame() { echo "$cli frame --settings $work/$1.ini --output $work/out-$1 --overwrite $input"; }

# One framed output of each job gives the size of the floor's output picture.
for job in resized full; do
  $(frame $job) >/dev/null
  djpeg -outfile "$work/$job.ppm" "$work/out-$job/photo.jpg"
done
size_of() { identify -format '%w %h\n' "$1"; }
read -r resized_w resized_h < <(size_of "$work/out-resized/photo.jpg")
read -r full_w full_h < <(size_of "$work/out-full/photo.jpg")
scale=$(echo "scale=6; 640 / 6000" | bc)

# The same framing by the others: a triangle (bilinear) resize where Framara resizes, the
# three 1/5/1 borders and the 20-pixel bottom margin, quality 95. libvips frames in one
# embed of the border width (it has no band-by-band border).
im_frame="-bordercolor black -border 1 -bordercolor white -border 5 -bordercolor black -border 1 \
  -gravity south -background white -splice 0x20 -quality 95"
im_resized="convert $input -filter Triangle -resize 640x $im_frame $work/im-resized.jpg"
im_full="convert $input $im_frame $work/im-full.jpg"
vips_resized="vips resize $input $work/vips.v $scale --kernel linear && \
  vips embed $work/vips.v $work/vips-resized.jpg[Q=95] 7 7 $resized_w $resized_h \
  --extend background --background 255"
vips_full="vips embed $input $work/vips-full.jpg[Q=95] 7 7 $full_w $full_h \
  --extend background --background 255"
floor() { echo "djpeg -outfile /dev/null $input && cjpeg -quality 95 -outfile $work/floor.jpg $work/$1.ppm"; }

echo "Timing on core $core, $runs runs each..."
csv="$work/times.csv"
taskset -c "$core" hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$csv" \
  -n a-framara "$(frame resized)" -n a-floor "$(floor resized)" \
  -n a-imagemagick "$im_resized" -n a-vips "$vips_resized" \
  -n b-framara "$(frame full)" -n b-floor "$(floor full)" \
  -n b-imagemagick "$im_full" -n b-vips "$vips_full" >"$work/hyperfine.log"

median_ms() { awk -F, -v name="$1" '$1 == name { printf "%.0f", $4 * 1000 }' "$csv"; }
peak_kb() {
  taskset -c "$core" /usr/bin/time -v $(frame "$1") 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

missed=0
verdict() {  # value limit -> "yes" or "no", and counts a miss
  if (($(echo "$1 <= $2" | bc))); then echo yes; else missed=1; echo no; fi
}

echo
echo "| job | framara-cli | floor | ratio (target) | ImageMagick | libvips | peak RSS MB (limit) |"
echo "|---|---|---|---|---|---|---|"
row() {  # label job-letter settings-name ratio-target limit-bytes
  local f fl ratio im vp peak peak_mb limit_mb ratio_ok mem_ok
  f=$(median_ms "$2-framara"); fl=$(median_ms "$2-floor")
  im=$(median_ms "$2-imagemagick"); vp=$(median_ms "$2-vips")
  ratio=$(echo "scale=2; $f / $fl" | bc)
  peak=$(peak_kb "$3")
  peak_mb=$(echo "scale=1; $peak * 1024 / 1000000" | bc)
  limit_mb=$(echo "scale=1; $5 / 1000000" | bc)
  ratio_ok=$(verdict "$ratio" "$4")
  mem_ok=$(verdict "$peak * 1024" "$5")
  echo "| $1 | $f ms | $fl ms | $ratio x (<= $4: $ratio_ok) | $im ms ($(echo "scale=2; $im / $fl" | bc) x) |" \
    "$vp ms ($(echo "scale=2; $vp / $fl" | bc) x) | $peak_mb ($limit_mb: $mem_ok) |"
}
stride() { echo $((3 * $1 + $1 % 4)); }
# (a): 1.25 x one decoded source + 40 MB; (b): 1.25 x one full-size canvas + 40 MB.
source_bytes=$(($(stride 6000) * 4000))
canvas_bytes=$(($(stride "$full_w") * full_h))
row "(a) auto resize 640, margin on" a resized 1.15 $((source_bytes * 125 / 100 + 40000000))
row "(b) full size, margin on" b full 1.25 $((canvas_bytes * 125 / 100 + 40000000))
echo
echo "Output sizes: (a) ${resized_w} x ${resized_h}, (b) ${full_w} x ${full_h}; MB = 10^6 bytes."
exit "$missed"
