#!/usr/bin/env bash
# Checks that no #include runs back up a layer: the foundation includes no
# codec, map or program; the codecs no map or program; the map core no
# program; an engine no window; and inside the sounding plotter's engine
# the folders stand in the order read, plot, edit, save (each may include
# its own folder and those before it; the state at the engine's top holds
# the state types of every folder); no codec's file stands at the top of
# formats/, and only the shapefile codec includes shapelib's header or names
# its types. Prints each include that breaks a rule;
# exit status 1 when there is one.
#   check_layers.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
broken=0

# refuse FOLDER PATTERN WHY: every include in FOLDER matching PATTERN.
refuse() {
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^#include \"($2)" "$1" 2>/dev/null)
  if [ -n "$hits" ]; then
    printf '%s\n' "$hits" | sed "s|\$|   <- $3|"
    broken=1
  fi
}

refuse foundation 'formats/|mapwindow/|programs/|tools/' "the foundation includes nothing above it"
refuse formats 'mapwindow/|programs/|tools/' "a codec includes no map or program"
refuse mapwindow/core 'programs/|tools/' "the map core includes no program"
for engine in programs/*/engine; do
  refuse "$engine" 'programs/[a-z]+/window/|tools/' "an engine includes no window"
done

order=(read plot edit save)
for i in "${!order[@]}"; do
  above=$(IFS='|'; echo "${order[*]:$((i + 1))}")
  [ -n "$above" ] || continue
  refuse "programs/bathyra/engine/${order[$i]}" "programs/bathyra/engine/($above)/" \
    "${order[$i]}/ stands below ${above//|/, }"
done

# Each format lives in a folder of its own under formats/; only the umbrella
# that asks every codec which format a file is stands at the top.
for f in formats/*.h formats/*.cpp; do
  [ -e "$f" ] || continue
  case "$f" in formats/recognise.h | formats/recognise.cpp) continue ;; esac
  echo "$f   <- a format's files stand in its own folder under formats/"
  broken=1
done

# shapelib belongs to the shapefile codec: no file outside formats/shapefile/
# names its header, no header anywhere outside it (the tests' included), and
# the reader and writer every program calls show none of it; no program, map
# or tool names one of its types, as each reads and writes through the codec.
for f in $(grep -rlE --include='*.h' --include='*.cpp' '^#include [<"]shapefil\.h[>"]' \
  foundation formats mapwindow programs tools fuzz bench 2>/dev/null | grep -v '^formats/shapefile/'); do
  echo "$f   <- shapelib's header is the shapefile codec's own (formats/shapefile/)"
  broken=1
done
for f in $(grep -rlE --include='*.h' '^#include [<"]shapefil\.h[>"]' tests 2>/dev/null); do
  echo "$f   <- a header outside formats/shapefile/ includes no shapelib header"
  broken=1
done
for h in shape_types.h shape_reader.h shape_writer.h; do
  if grep -nE '^#include [<"](shapefil\.h|formats/shapefile/shape_io\.h)' "formats/shapefile/$h"; then
    echo "formats/shapefile/$h   <- the codec's header shows no shapelib type"
    broken=1
  fi
done
shapelib_names='(?<!["\w])(SHPHandle|DBFHandle|SHPObject|SHPInfo|DBFInfo|SAHooks|DBFFieldType|SHPT_[A-Z]+|FT(String|Integer|Double|Logical|Date|Invalid))\b'
hits=$(grep -rnP --include='*.h' --include='*.cpp' "$shapelib_names" \
  foundation formats mapwindow programs tools fuzz bench 2>/dev/null | grep -v '^formats/shapefile/shape_io\.\|^formats/shapefile/shape_reader\.cpp\|^formats/shapefile/shape_writer\.cpp')
if [ -n "$hits" ]; then
  printf '%s\n' "$hits" | sed 's|$|   <- shapelib'"'"'s types stay inside the shapefile codec|'
  broken=1
fi

[ $broken -eq 0 ] || { echo "check_layers: includes run back up a layer (see above)"; exit 1; }
echo "check_layers: every include runs down"
