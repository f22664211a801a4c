#!/usr/bin/env bash
# Whole-job benchmark of framara-cli frame on one 6000 x 4000 photo-like JPEG (quality 90)
# beside the floor of the same job (libjpeg-turbo's djpeg of the input plus cjpeg -quality 95
# of an output-sized picture, in the colour sampling framara-cli writes: 4:4:4 at quality 95)
# and ImageMagick and libvips doing the same work, all in one hyperfine run. It prints a
# table of medians and their ratios to the floor, the start-up on a 16 x 16 picture against
# djpeg's, and peak resident memory at 3, 24 and 96 megapixels, and exits 1 when a target is
# missed:
#   (a) auto resize to 640: at most 0.95 x the floor on one core;
#   start-up: at most 2 x djpeg of the same 16 x 16 picture;
#   (b) full size: at most 0.60 x the floor on two cores, at most 1.0 x on one;
#   peak RSS of (a) and (b) at most 30 MB at 24 MP, growing by at most 5 MB from 3 to 96 MP.
#
#   bench/frame_job.sh [RUNS]     (RUNS: timed runs per command, at least 5; default 7)
#
# framara-cli is built in build-bench (cmake --preset bench) unless FRAMARA_CLI names one.
# BENCH_CORES picks two cores (default 0,1); the one-core jobs run on the first. On a busy
# machine, pick cores nothing else runs on.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
cores="${BENCH_CORES:-0,1}"
core="${cores%%,*}"
((runs >= 5)) || { echo "frame_job.sh: at least 5 runs" >&2; exit 2; }

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools frame_job.sh hyperfine:hyperfine taskset:util-linux djpeg:libjpeg-turbo-progs \
  cjpeg:libjpeg-turbo-progs convert:imagemagick exiftool:libimage-exiftool-perl vips:libvips-tools \
  bc:bc
cli="$(framara_cli)"

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- the inputs ---------------------------------------------------------------------------
input="$work/photo.jpg"
echo "Making the input pictures..."
make_input "$input" 6000 4000
make_input "$work/small.jpg" 2000 1500
# ImageMagick's resource policy refuses to make 96 megapixels; libvips doubles the sides.
vips resize "$input" "$work/huge.jpg[Q=90]" 2
exiftool -q -overwrite_original -tagsFromFile "$input" "$work/huge.jpg"
make_input "$work/tiny.jpg" 16 16

frame_settings 1 >"$work/resized.ini"
frame_settings 0 >"$work/full.ini"
frame() {  # settings [input]
  echo "$cli frame --settings $work/$1.ini --output $work/out-$1 --overwrite ${2:-$input}"
}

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
floor() {
  echo "djpeg -outfile /dev/null $input && cjpeg -quality 95 -sample 1x1 -outfile $work/floor.jpg $work/$1.ppm"
}
one() { echo "taskset -c $core sh -c '$1'"; }
two() { echo "taskset -c $cores sh -c '$1'"; }

echo "Timing on cores $cores, $runs runs each..."
csv="$work/times.csv"
hyperfine -N --style basic --warmup 1 --runs "$runs" --export-csv "$csv" \
  -n a-framara "$(one "$(frame resized)")" -n a-floor "$(one "$(floor resized)")" \
  -n a-imagemagick "$(one "$im_resized")" -n a-vips "$(one "$vips_resized")" \
  -n b-framara "$(one "$(frame full)")" -n b-floor "$(one "$(floor full)")" \
  -n b-imagemagick "$(one "$im_full")" -n b-vips "$(one "$vips_full")" \
  -n b2-framara "$(two "$(frame full)")" -n b2-floor "$(two "$(floor full)")" \
  -n b2-imagemagick "$(two "$im_full")" -n b2-vips "$(two "$vips_full")" \
  -n s-framara "$(one "$(frame resized "$work/tiny.jpg")")" \
  -n s-djpeg "$(one "djpeg -outfile /dev/null $work/tiny.jpg")" >"$work/hyperfine.log"

# Medians in milliseconds, to a tenth: the start-up is a few of them.
median_ms() { awk -F, -v name="$1" '$1 == name { printf "%.1f", $4 * 1000 }' "$csv"; }
peak_mb() {  # settings input
  taskset -c "$core" /usr/bin/time -v $(frame "$1" "$2") 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 * 1024 / 1000000 }'
}

# A verdict is printed from a subshell, so each miss is also noted in a file.
misses="$work/misses"
verdict() {  # value limit -> "yes" or "no"
  if (($(echo "$1 <= $2" | bc))); then echo yes; else echo "$1 > $2" >>"$misses"; echo no; fi
}
ratio() { printf '%.2f' "$(echo "scale=3; $(median_ms "$1") / $(median_ms "$2")" | bc)"; }

echo
echo "| job | framara-cli | floor | ratio (target) | ImageMagick | libvips |"
echo "|---|---|---|---|---|---|"
row() {  # label job target
  local r
  r=$(ratio "$2-framara" "$2-floor")
  echo "| $1 | $(median_ms "$2-framara") ms | $(median_ms "$2-floor") ms |" \
    "$r x (<= $3: $(verdict "$r" "$3")) |" \
    "$(median_ms "$2-imagemagick") ms ($(ratio "$2-imagemagick" "$2-floor") x) |" \
    "$(median_ms "$2-vips") ms ($(ratio "$2-vips" "$2-floor") x) |"
}
row "(a) auto resize 640, margin on, one core" a 0.95
row "(b) full size, margin on, one core" b 1.0
row "(b) full size, margin on, two cores" b2 0.60
s=$(ratio s-framara s-djpeg)
echo "| start-up, 16 x 16 with caption | $(median_ms s-framara) ms | djpeg $(median_ms s-djpeg) ms |" \
  "$s x (<= 2: $(verdict "$s" 2)) | | |"

echo
echo "| peak RSS MB | 3 MP | 24 MP (<= 30) | 96 MP | growth 3 -> 96 (<= 5) |"
echo "|---|---|---|---|---|"
for job in resized full; do
  small=$(peak_mb "$job" "$work/small.jpg")
  mid=$(peak_mb "$job" "$input")
  huge=$(peak_mb "$job" "$work/huge.jpg")
  growth=$(printf "%.1f" "$(echo "$huge - $small" | bc)")
  echo "| $job | $small | $mid ($(verdict "$mid" 30)) | $huge | $growth ($(verdict "$growth" 5)) |"
done
echo
echo "Output sizes: (a) ${resized_w} x ${resized_h}, (b) ${full_w} x ${full_h}; MB = 10^6 bytes."
[ ! -s "$misses" ]
