#!/usr/bin/env bash
# Draws the bundled sample pictures and gives them the EXIF data a camera would write
# (Make, Model, DateTimeOriginal, ExposureTime, FNumber), so that the camera line has
# something to print. Needs ImageMagick and exiftool; the same seeds give the same pictures.
#   samples/make_samples.sh [OUTPUT_DIR]   (default: the folder of this script)
set -euo pipefail
out="${1:-$(dirname "$0")}"
for tool in convert exiftool; do
  command -v "$tool" >/dev/null || { echo "make_samples.sh: $tool is missing" >&2; exit 1; }
done

# name, size, seed, colours of the plasma, make, model, time, exposure, f-number
make_sample() {
  local name=$1 size=$2 seed=$3 colours=$4 make=$5 model=$6 taken=$7 exposure=$8 fnumber=$9
  # A plasma fractal gives soft, photo-like tones; the blur and the light gradient on top
  # give it depth, the noise some grain.
  convert -size "$size" -seed "$seed" "plasma:$colours" \
    -blur 0x3 \
    \( -size "$size" gradient:white-gray40 \) -compose multiply -composite \
    -attenuate 0.4 +noise Gaussian \
    -strip -quality 88 -sampling-factor 2x2 "$out/$name"
  exiftool -q -overwrite_original \
    -Make="$make" -Model="$model" -DateTimeOriginal="$taken" \
    -ExposureTime="$exposure" -FNumber="$fnumber" "$out/$name"
}

make_sample harbour.jpg 800x533 11 steelblue-khaki "Framara Optics" "FR-100" \
  "2024:05:06 07:41:12" 1/250 8
make_sample forest.jpg 800x533 23 darkgreen-goldenrod "Framara Optics" "FR-200 Mark II" \
  "2024:06:16 16:03:55" 1/60 4
make_sample tower.jpg 400x600 37 sienna-lightskyblue "Sample Camera Works" "SC 7" \
  "2023:11:02 12:00:30" 0.3 11
echo "Sample pictures written to $out"
