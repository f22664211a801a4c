#!/usr/bin/env bash
# Quality and time of framara-cli's auto resize beside libvips and ImageMagick.
#
# Quality: PSNR (ImageMagick's compare -metric PSNR) and SSIM (computed with vips arithmetic:
# Gaussian window of sigma 1.5, the usual constants, the mean over the three bands) of each
# output against a 16-bit ImageMagick Lanczos resize of the same input to the same size, for
# a 24 MP photograph to 640 and to 1600 wide and a 24 MP zone plate to 640: framara-cli with
# FILTER=lanczos and FILTER=bilinear, vipsthumbnail, ImageMagick's Triangle filter and point
# sampling. Every output is a JPEG of quality 100 without colour subsampling, so the coding
# error is the same for all.
#
# Time: one core, hyperfine medians in one run, of (a) the photograph to 640 with bands, the
# bottom margin and its caption at quality 95 through framara-cli, against the floor (djpeg
# -dct int of the input and cjpeg -quality 95 -sample 1x1 of the framed output) and against
# vipsthumbnail of the same file to the same size.
#
# Targets, exit 1 when one is missed: PSNR >= 45 dB for the photograph at 640 and 1600 and
# >= 38 dB for the zone plate, framara-cli lanczos; time (a) <= 0.85 x the floor and <= 0.6 x
# vipsthumbnail.
#
#   bench/resize_quality.sh [RUNS]     (RUNS: timed runs per command, at least 5; default 9)
#
# The photograph is a mosaic of real photographs (2560 x 1600 each, from Debian's
# plasma-workspace-wallpapers) in three rows of three, six different ones with three of them
# twice and the middle row mirrored, cut to 6000 x 4000 without any resampling.
#
# framara-cli is built in build-bench (cmake --preset bench) unless FRAMARA_CLI names one.
# BENCH_CORES picks the core (default 0), as for the other benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-9}"
core="${BENCH_CORES:-0}"
((runs >= 5)) || { echo "resize_quality.sh: at least 5 runs" >&2; exit 2; }

# shellcheck source=bench/tools.sh
. bench/tools.sh
need_tools resize_quality.sh hyperfine:hyperfine taskset:util-linux djpeg:libjpeg-turbo-progs \
  cjpeg:libjpeg-turbo-progs convert:imagemagick compare:imagemagick montage:imagemagick \
  exiftool:libimage-exiftool-perl vips:libvips-tools vipsthumbnail:libvips-tools bc:bc
photos=/usr/share/wallpapers
[ -d "$photos/EveningGlow" ] || {
  echo "resize_quality.sh needs the photographs of plasma-workspace-wallpapers" >&2
  echo "  apt-get install --no-install-recommends plasma-workspace-wallpapers" >&2
  exit 2
}
cli="$(framara_cli)"

work="$(mktemp -d "${TMPDIR:-/tmp}/framara-resize.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- the inputs ---------------------------------------------------------------------------
echo "Making the input pictures..."
tiles=()
for name in EveningGlow Path OneStandsOut ColorfulCups BytheWater FallenLeaf EveningGlow Path \
  OneStandsOut; do
  tiles+=("$photos/$name/contents/images/2560x1600.jpg")
done
# Three rows of three, the second row mirrored so that no tile meets its own copy.
convert \( "${tiles[@]:0:3}" +append \) \( "${tiles[@]:3:3}" +append -flop \) \
  \( "${tiles[@]:6:3}" +append \) -append -gravity center -crop 6000x4000+0+0 +repage \
  -quality 95 -sampling-factor 2x2 "$work/photo.jpg"
tag_camera "$work/photo.jpg"
# A zone plate: cos(pi r^2 / 6000), reaching the Nyquist frequency at the side edges.
vips zone "$work/zone.v" 6000 4000
vips linear "$work/zone.v" "$work/zone-gray.v" 127.5 127.5 --uchar
vips bandjoin "$work/zone-gray.v $work/zone-gray.v $work/zone-gray.v" "$work/zone-rgb.v"
vips copy "$work/zone-rgb.v" "$work/zone.jpg[Q=95,subsample-mode=off]" --interpretation srgb

# --- quality ------------------------------------------------------------------------------
quality_settings() {  # FILTER WIDTH: the picture alone, resized, quality 100, full colour
  printf '[USEORNOT]\nINNER_BORDER=0\nMID_BORDER=0\nOUTER_BORDER=0\nBOTTOM_SPACE=0\n'
  printf '[SETTING]\nWRITE_EXIF=0\nQUALITY=100\n[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=%s\n' "$2"
  printf 'OPTION1=1\nOPTION2=0\nFILTER=%s\n[CONFIG]\nCHROMA=444\n' "$1"
}
q100=(-quality 100 -sampling-factor 1x1)
make_output() {  # TOOL INPUT WIDTH OUTPUT
  local tool=$1 input=$2 width=$3 output=$4
  case $tool in
    lanczos | bilinear)
      quality_settings "$tool" "$width" >"$work/q.ini"
      "$cli" frame --settings "$work/q.ini" --output "$work/q-out" --overwrite "$input" >/dev/null
      mv "$work/q-out/$(basename "$input")" "$output" ;;
    vips) vipsthumbnail "$input" --size "${width}x" -o "${output}[Q=100,subsample-mode=off]" ;;
    triangle) convert "$input" -filter Triangle -resize "${width}x" "${q100[@]}" "$output" ;;
    point) convert "$input" -filter Point -resize "${width}x" "${q100[@]}" "$output" ;;
  esac
}
# compare exits 1 for pictures that differ, which all of these do.
psnr() { { compare -metric PSNR "$1" "$2" null: 2>&1 || true; } | awk '{ printf "%.1f", $1 }'; }
# SSIM of two pictures of the same size, both read as 0..255.
ssim() {
  local a="$work/ssim-a.v" b="$work/ssim-b.v" s="$work/ssim"
  vips cast "$1" "$a" float
  vips cast "$2" "$s-b16.v" float
  vips linear "$s-b16.v" "$b" "$(echo "scale=8; 1 / 257" | bc)" 0
  blur() { vips gaussblur "$1" "$2" 1.5 --precision float --min-ampl 0.01; }
  blur "$a" "$s-ma.v"
  blur "$b" "$s-mb.v"
  vips multiply "$a" "$a" "$s-aa.v" && blur "$s-aa.v" "$s-baa.v"
  vips multiply "$b" "$b" "$s-bb.v" && blur "$s-bb.v" "$s-bbb.v"
  vips multiply "$a" "$b" "$s-ab.v" && blur "$s-ab.v" "$s-bab.v"
  vips multiply "$s-ma.v" "$s-mb.v" "$s-mab.v"
  vips multiply "$s-ma.v" "$s-ma.v" "$s-ma2.v"
  vips multiply "$s-mb.v" "$s-mb.v" "$s-mb2.v"
  # numerator (2 mab + c1)(2 (bab - mab) + c2), denominator (ma2 + mb2 + c1)(vaa + vbb + c2)
  vips linear "$s-mab.v" "$s-n1.v" 2 6.5025
  vips subtract "$s-bab.v" "$s-mab.v" "$s-cov.v" && vips linear "$s-cov.v" "$s-n2.v" 2 58.5225
  vips multiply "$s-n1.v" "$s-n2.v" "$s-num.v"
  vips add "$s-ma2.v" "$s-mb2.v" "$s-d1a.v" && vips linear "$s-d1a.v" "$s-d1.v" 1 6.5025
  vips subtract "$s-baa.v" "$s-ma2.v" "$s-va.v"
  vips subtract "$s-bbb.v" "$s-mb2.v" "$s-vb.v"
  vips add "$s-va.v" "$s-vb.v" "$s-d2a.v" && vips linear "$s-d2a.v" "$s-d2.v" 1 58.5225
  vips multiply "$s-d1.v" "$s-d2.v" "$s-den.v"
  vips divide "$s-num.v" "$s-den.v" "$s-map.v"
  printf '%.4f' "$(vips avg "$s-map.v")"
}

misses="$work/misses"
verdict() {  # value op limit -> "yes" or "no"
  if (($(echo "$1 $2 $3" | bc))); then echo yes; else echo "$1 not $2 $3" >>"$misses"; echo no; fi
}

tools=(lanczos bilinear vips triangle point)
echo "Measuring quality (reference: 16-bit ImageMagick Lanczos of the same size)..."
echo
echo "| output | framara lanczos | framara bilinear | vipsthumbnail | IM Triangle | point |"
echo "|---|---|---|---|---|---|"
for job in "photo 640 45" "photo 1600 45" "zone 640 38"; do
  read -r input width target <<<"$job"
  line="| $input -> $width, PSNR dB / SSIM |"
  for tool in "${tools[@]}"; do
    output="$work/$input-$width-$tool.jpg"
    make_output "$tool" "$work/$input.jpg" "$width" "$output"
    size=$(identify -format '%wx%h' "$output")
    reference="$work/ref-$input-$size.png"
    [ -f "$reference" ] ||
      convert "$work/$input.jpg" -depth 16 -filter Lanczos -resize "$size!" "$reference"
    p=$(psnr "$output" "$reference")
    cell="$p / $(ssim "$output" "$reference")"
    [ "$tool" = lanczos ] && cell="$cell ($size, >= $target dB: $(verdict "$p" ">=" "$target"))"
    [ "$tool" = bilinear ] && cell="$cell ($size)"
    line="$line $cell |"
  done
  echo "$line"
done

# --- time ---------------------------------------------------------------------------------
frame_settings 1 >"$work/framed.ini"
framed="$cli frame --settings $work/framed.ini --output $work/out-framed --overwrite $work/photo.jpg"
$framed >/dev/null
djpeg -outfile "$work/framed.ppm" "$work/out-framed/photo.jpg"
read -r framed_w framed_h < <(identify -format '%w %h\n' "$work/out-framed/photo.jpg")
floor="djpeg -dct int -outfile /dev/null $work/photo.jpg && \
  cjpeg -quality 95 -sample 1x1 -outfile $work/floor.jpg $work/framed.ppm"
thumbnail="vipsthumbnail $work/photo.jpg --size 640x -o $work/thumbnail.jpg[Q=95]"
one() { echo "taskset -c $core sh -c '$1'"; }

echo
echo "Timing on core $core, $runs runs each..."
csv="$work/times.csv"
hyperfine -N --style basic --warmup 2 --runs "$runs" --export-csv "$csv" \
  -n framara "$(one "$framed")" -n floor "$(one "$floor")" \
  -n vipsthumbnail "$(one "$thumbnail")" >"$work/hyperfine.log"
median_ms() { awk -F, -v name="$1" '$1 == name { printf "%.1f", $4 * 1000 }' "$csv"; }
ratio() { printf '%.2f' "$(echo "scale=3; $(median_ms "$1") / $(median_ms "$2")" | bc)"; }
to_floor=$(ratio framara floor)
to_vips=$(ratio framara vipsthumbnail)
echo
echo "| (a) 24 MP -> 640, bands, margin and caption, one core | median |"
echo "|---|---|"
echo "| framara-cli (lanczos, framed ${framed_w} x ${framed_h}) | $(median_ms framara) ms |"
echo "| floor: djpeg -dct int + cjpeg -quality 95 -sample 1x1 | $(median_ms floor) ms |"
echo "| vipsthumbnail --size 640x, Q=95 | $(median_ms vipsthumbnail) ms |"
echo "| framara / floor | $to_floor x (<= 0.85: $(verdict "$to_floor" "<=" 0.85)) |"
echo "| framara / vipsthumbnail | $to_vips x (<= 0.60: $(verdict "$to_vips" "<=" 0.60)) |"
[ ! -s "$misses" ]
