#!/bin/sh
# The screen probe of the real-window scripts (run under run_xvfb.sh) against ImageMagick, which
# the scripts' thresholds were first written for: on a root window painted by xsetroot, each of
# its answers must be ImageMagick's, and bad requests are refused.
#   xprobe_test.sh XPROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ImageMagick's view of the rectangle W H X Y, as a PNG.
grab() { import -window root -crop "${1}x$2+$3+$4" +repage "$work/grab.png" || fail "import failed"; }
# Whether two numbers (0..1) agree to 1e-5.
same() { awk "BEGIN { d = $1 - $2; exit !(d < 1e-5 && d > -1e-5) }"; }

# A grid of orange lines three pixels apart on green, in tiles of 16 x 16 pixels.
fg='#ff8000'
bg='#185620'
xsetroot -mod 3 3 -fg "$fg" -bg "$bg" || fail "xsetroot failed"

# look: the brightest channel as ImageMagick's maxima, and a hash that depends on the pixels only.
for rect in "600 350 100 80" "1 1 0 0" "1280 1024 0 0" "7 5 1273 1019"; do
    set -- $rect
    got=$("$probe" look "$@") || fail "look $rect failed"
    grab "$@"
    want=$(convert "$work/grab.png" -format '%[fx:maxima*255]' info:)
    [ "${got#* }" = "$want" ] || fail "look $rect: brightest $got, ImageMagick says $want"
done
# The grid repeats every 16 pixels: the same pixels give the same look, others another.
a=$("$probe" look 30 30 0 0)
[ "$("$probe" look 30 30 16 32)" = "$a" ] || fail "the same pixels looked different"
[ "$("$probe" look 30 30 1 0)" != "$a" ] || fail "other pixels looked the same"
[ "$("$probe" look 30 31 0 0)" != "$a" ] || fail "a taller rectangle looked the same"

# mean: ImageMagick's %[fx:mean].
for rect in "600 350 100 80" "5 4 1 2" "1 1 3 0"; do
    set -- $rect
    got=$("$probe" mean "$@") || fail "mean $rect failed"
    grab "$@"
    want=$(convert "$work/grab.png" -format '%[fx:mean]' info:)
    same "$got" "$want" || fail "mean $rect: $got, ImageMagick says $want"
done

# share: what the scripts asked ImageMagick before, for colours on both sides of the fuzz limit
# (15% is a distance of 66.25 from the grid's orange and green). The colours lie further than the
# fuzz from black, as the scripts' do: ImageMagick's way paints the others black first.
grab 60 40 10 20
for case in "ff8000 0.15" "bd8000 0.15" "bc8000 0.15" "d9a626 0.15" "d8a525 0.15" \
    "185620 0" "195620 0" "185620 0.15" "807040 0.3" "000000 1" "102030 0.05"; do
    set -- $case
    got=$("$probe" share 60 40 10 20 "$1" "$2") || fail "share $case failed"
    want=$(convert "$work/grab.png" -alpha off -fuzz "$(awk "BEGIN { print $2 * 100 }")%" \
        -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%[fx:mean]' info:)
    same "$got" "$want" || fail "share $case: $got, ImageMagick says $want"
done

# differ: ImageMagick's compare -metric AE -fuzz against a picture, for pictures of one colour
# on both sides of the fuzz limit (10% is 25.5 in any channel).
for case in "ff8000 0.1" "e68000 0.1" "e58000 0.1" "e69919 0.1" "185620 0" "2f6d37 0.1" \
    "306e38 0.1" "ffffff 1"; do
    set -- $case
    convert -size 60x40 "xc:#$1" "$work/expected.png"
    convert "$work/expected.png" -alpha off -depth 8 "ppm:$work/expected.ppm"
    got=$("$probe" differ 60 40 10 20 "$work/expected.ppm" "$2") || fail "differ $case failed"
    want=$(compare -metric AE -fuzz "$(awk "BEGIN { print $2 * 100 }")%" "$work/grab.png" \
        "$work/expected.png" null: 2>&1)
    [ "$got" = "$want" ] || fail "differ $case: $got, ImageMagick says $want"
done

# A black screen is all zeros.
xsetroot -solid black || fail "xsetroot failed"
[ "$("$probe" look 600 350 0 0)" != "$a" ] || fail "black looked like the plaid"
case $("$probe" look 600 350 0 0) in
    *" 0") ;;
    *) fail "black is not black: $("$probe" look 600 350 0 0)" ;;
esac
[ "$("$probe" mean 600 350 0 0)" = 0.000000 ] || fail "black has a mean"

# Refused, with a message and no answer: rectangles off the screen, bad numbers and colours, a
# picture of another size.
convert -size 10x10 xc:black -depth 8 "ppm:$work/ten.ppm"
convert -size 10x10 xc:black "ppm:$work/deep.ppm"  # 16-bit samples
printf 'P6\n10 10\n255\nshort' >"$work/short.ppm"
while read -r request; do
    if "$probe" $request >"$work/out" 2>"$work/err"; then fail "'$request' was answered"; fi
    [ -s "$work/err" ] || fail "'$request' was refused without a word"
    [ ! -s "$work/out" ] || fail "'$request' printed $(cat "$work/out")"
done <<EOF
look 10 10 1271 0
look 10 10 0 1015
look 1281 1 0 0
look 10 10 -1 0
look 0 10 0 0
look 10 10 0
look 10 10 0 0 0
look 10x 10 0 0
glance 10 10 0 0
mean 10 10 0 99999999999999999999
share 10 10 0 0 ff800 0.1
share 10 10 0 0 ff8000 1.5
share 10 10 0 0 ff8000 -0.1
share 10 10 0 0 ff8000 x
differ 10 9 0 0 $work/ten.ppm 0.1
differ 10 10 0 0 $work/short.ppm 0.1
differ 10 10 0 0 $work/deep.ppm 0.1
differ 10 10 0 0 $work/none.ppm 0.1
EOF
"$probe" differ 10 10 0 0 "$work/ten.ppm" 0 >"$work/out" || fail "differ refused a good picture"
[ "$(cat "$work/out")" = 0 ] || fail "black differs from black: $(cat "$work/out")"

# Without a display there is nothing to read.
if env -u DISPLAY "$probe" look 1 1 0 0 2>/dev/null; then fail "answered without a display"; fi
echo PASS
