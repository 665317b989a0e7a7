#!/usr/bin/env bash
# Regenerates the game's sounds in content/Sounds from synthesis alone (sox, no samples):
# short effects as 16-bit 44.1 kHz mono WAV, the 1.5 s jingle as Ogg Vorbis (a WAV of it
# would be over 100 KB), and the background music as an Ogg Vorbis loop that repeats
# without a seam. The output is the same on every run (sox -R).
#   tools/sounds/make_sounds.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v sox >/dev/null; then
    echo "make_sounds: sox is missing; install it with: apt-get install -y sox libsox-fmt-base" >&2
    exit 1
fi

out=${1:-content/Sounds}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

RATE=44100
# Intermediate files are float, so that mixing and filtering lose nothing before the end.
FLOAT=(-r "$RATE" -c 1 -e floating-point -b 32)
# The sparkles' and crinkles' placement is random, but the same every run. RANDOM is read
# only in this shell, never inside $(...): subshells reseed it.
RANDOM=20240601
n=0

# next VAR: a new intermediate file name into VAR.
next() {
    n=$((n + 1))
    printf -v "$1" '%s' "$tmp/part$n.wav"
}

# synth OUT SECONDS SYNTH-ARGS... [EFFECTS...]: a generated part, 18 dB down, so that mixes
# and reverbs of many parts never clip before the final normalization. (Noise that goes
# through a filter is turned down right after the generator too: filters overshoot.)
synth() {
    local file=$1 seconds=$2
    shift 2
    sox -R -n "${FLOAT[@]}" "$file" synth "$seconds" "$@" vol 0.125
}

# later OUT IN SECONDS: the part, starting that much later.
later() {
    sox -R "$2" "${FLOAT[@]}" "$1" pad "$3"
}

# mix OUT IN...: the parts summed at their own levels (sox would otherwise scale by 1/n).
mix() {
    local file=$1
    shift
    if [ $# -eq 1 ]; then
        cp "$1" "$file"
        return
    fi
    local inputs=()
    for part in "$@"; do
        inputs+=(-v 1 "$part")
    done
    sox -R -m "${inputs[@]}" "${FLOAT[@]}" "$file"
}

# finish FILE IN PEAK-DB [EFFECTS...]: the released effect: effects, no DC, fades at both
# ends (no clicks), peak normalized, 16-bit; FILE is name.wav, or name.ogg for longer ones.
finish() {
    local file=$1 in=$2 peak=$3
    shift 3
    local treated shaped
    next treated
    next shaped
    # Two steps: after a reverb sox misjudges the length that a fade to the end needs.
    sox -R "$in" "${FLOAT[@]}" "$treated" "$@"
    sox -R "$treated" "${FLOAT[@]}" "$shaped" highpass 30 fade h 0.003 -0 0.02
    sox -R "$shaped" -r "$RATE" -c 1 -b 16 -e signed-integer "$tmp/final.wav" norm "$peak"
    case $file in
    *.ogg) sox -R "$tmp/final.wav" -C 5 "$out/$file" ;;
    *) mv "$tmp/final.wav" "$out/$file" ;;
    esac
}

# sweep OUT SECONDS FROM-HZ TO-HZ COLOUR: noise whose band moves from one centre to the
# other, made of overlapping filtered slices.
sweep() {
    local file=$1 seconds=$2 from=$3 to=$4 colour=$5 steps=10 parts=()
    local slice
    slice=$(awk -v s="$seconds" -v k=$steps 'BEGIN { printf "%.4f", 2 * s / (k + 1) }')
    for ((i = 0; i < steps; i++)); do
        local centre start piece delayed
        centre=$(awk -v a="$from" -v b="$to" -v i=$i -v k=$steps 'BEGIN { printf "%.1f", a * (b / a) ^ (i / (k - 1)) }')
        start=$(awk -v s="$slice" -v i=$i 'BEGIN { printf "%.4f", i * s / 2 }')
        next piece
        next delayed
        synth "$piece" "$slice" "$colour" vol 0.5 bandpass "$centre" 1.4q fade h "$(awk -v s="$slice" 'BEGIN { print s / 2 }')" -0 "$(awk -v s="$slice" 'BEGIN { print s / 2 }')"
        later "$delayed" "$piece" "$start"
        parts+=("$delayed")
    done
    mix "$file" "${parts[@]}"
}

# bell OUT HZ SECONDS LEVEL: a struck bell: the fundamental with two softer inharmonic
# partials that die away sooner.
bell() {
    local file=$1 hz=$2 seconds=$3 level=$4 partials=()
    for partial in "1 1 1" "2.76 0.3 0.6" "5.4 0.1 0.3"; do
        local ratio gain span piece
        read -r ratio gain span <<<"$partial"
        span=$(awk -v s="$seconds" -v f="$span" 'BEGIN { print s * f }')
        next piece
        synth "$piece" "$span" sine "$(awk -v f="$hz" -v r="$ratio" 'BEGIN { print f * r }')" \
            vol "$(awk -v l="$level" -v g="$gain" 'BEGIN { print l * g }')" \
            fade h 0.004 -0 "$(awk -v s="$span" 'BEGIN { print s - 0.004 }')"
        partials+=("$piece")
    done
    mix "$file" "${partials[@]}"
}

# marimba OUT HZ SECONDS LEVEL: a soft mallet bar: the fundamental and its fourth harmonic,
# which dies away first.
marimba() {
    local file=$1 hz=$2 seconds=$3 level=$4 low high
    next low
    next high
    synth "$low" "$seconds" sine "$hz" vol "$level" fade h 0.004 -0 "$(awk -v s="$seconds" 'BEGIN { print s - 0.004 }')"
    synth "$high" "$(awk -v s="$seconds" 'BEGIN { print s / 4 }')" sine "$(awk -v f="$hz" 'BEGIN { print f * 4 }')" \
        vol "$(awk -v l="$level" 'BEGIN { print l * 0.25 }')" fade h 0.002 -0 "$(awk -v s="$seconds" 'BEGIN { print s / 4 - 0.002 }')"
    mix "$file" "$low" "$high"
}

# pluck OUT HZ SECONDS LEVEL: a plucked nylon string.
pluck() {
    local file=$1 hz=$2 seconds=$3 level=$4
    synth "$file" "$seconds" pluck "$hz" lowpass 3500 vol "$level" fade t 0.002 -0 0.15
}

# hz NOTE: the frequency of a note name (C4, F#5, Bb3).
hz() {
    awk -v n="$1" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ")
        split("C Db D Eb E F Gb G Ab A Bb B", flats, " ")
        octave = substr(n, length(n)) + 0; name = substr(n, 1, length(n) - 1)
        for (i = 1; i <= 12; i++) if (names[i] == name || flats[i] == name) semitone = i - 1
        printf "%.3f", 440 * 2 ^ ((semitone - 9) / 12 + octave - 4)
    }'
}

# ---------------------------------------------------------------------------------------
# Interface

# ui_click: a soft pop, a sine that drops quickly.
next a
synth "$a" 0.07 sine 1300/420 fade h 0.002 -0 0.06
finish ui_click.wav "$a" -6 lowpass 5000

# ui_whoosh: a panel sliding past, a band of noise rising and falling away.
next a
sweep "$a" 0.34 450 3200 pinknoise
finish ui_whoosh.wav "$a" -7 fade q 0.12 -0 0.2

# ---------------------------------------------------------------------------------------
# Board

# item_pick: a light pluck, as if the item were lifted off a string.
next a
pluck "$a" "$(hz A5)" 0.28 0.8
finish item_pick.wav "$a" -7

# item_drop_good: a pleasant two-note chime, a rising fourth.
next a
next b
next c
bell "$a" "$(hz G5)" 0.5 0.5
bell "$b" "$(hz C6)" 0.65 0.5
later "$c" "$b" 0.09
next d
mix "$d" "$a" "$c"
finish item_drop_good.wav "$d" -4 pad 0 0.2 reverb 25 50 60 lowpass 9000

# item_drop_bad: a soft low buzz, two short pulses going down, filtered so it never rasps.
next a
next b
next c
synth "$a" 0.12 sawtooth "$(hz A2)" sine mix "$(hz A2)" lowpass 500 tremolo 24 40 fade h 0.01 -0 0.06
synth "$b" 0.16 sawtooth "$(hz F2)" sine mix "$(hz F2)" lowpass 450 tremolo 24 40 fade h 0.01 -0 0.09
later "$c" "$b" 0.13
next d
mix "$d" "$a" "$c"
finish item_drop_bad.wav "$d" -6

# item_pop: an item popping in, a bubble whose pitch rises.
next a
synth "$a" 0.09 sine 320/1150 fade h 0.003 -0 0.06
finish item_pop.wav "$a" -7 lowpass 6000

# bag_drop: a soft thud, a falling low sine under a short puff of dark noise.
next a
next b
synth "$a" 0.28 sine 120/42 fade h 0.003 -0 0.24
synth "$b" 0.07 brownnoise vol 0.5 lowpass 300 vol 0.6 fade h 0.002 -0 0.06
next c
mix "$c" "$a" "$b"
finish bag_drop.wav "$c" -3

# bag_close: the lid swinging down (a soft whoosh), then its latch (two small clicks).
next a
sweep "$a" 0.28 300 1400 pinknoise
clicks=()
for offset in 0.24 0.275; do
    next k
    next kd
    next ks
    synth "$k" 0.012 whitenoise vol 0.5 bandpass 3200 1.5q lowpass 6000 vol 1.2 fade h 0.0005 -0 0.01
    synth "$ks" 0.03 sine 1900 vol 0.35 fade h 0.001 -0 0.028
    next kk
    mix "$kk" "$k" "$ks"
    later "$kd" "$kk" "$offset"
    clicks+=("$kd")
done
next w
sox -R "$a" "${FLOAT[@]}" "$w" vol 0.9 fade q 0.1 -0 0.16
next c
mix "$c" "$w" "${clicks[@]}"
finish bag_close.wav "$c" -5

# ---------------------------------------------------------------------------------------
# Celebration

# confetti: a sparkly burst, a puff of bright noise and a shower of tiny high pings.
next a
synth "$a" 0.09 pinknoise vol 0.5 highpass 1500 vol 0.5 fade h 0.002 -0 0.08
parts=("$a")
for ((i = 0; i < 22; i++)); do
    freq=$((2400 + RANDOM % 4200))
    r1=$((RANDOM % 1000))
    r2=$((RANDOM % 100))
    start=$(awk -v r=$r1 'BEGIN { printf "%.3f", 0.02 + (r / 1000) ^ 1.6 * 0.6 }')
    level=$(awk -v r=$r2 'BEGIN { printf "%.2f", 0.12 + r / 400 }')
    next p
    next pd
    synth "$p" 0.16 sine "$freq" vol "$level" fade h 0.002 -0 0.15
    later "$pd" "$p" "$start"
    parts+=("$pd")
done
next c
mix "$c" "${parts[@]}"
finish confetti.wav "$c" -5 pad 0 0.2 reverb 35 50 70

# level_complete: a short happy jingle, an arpeggio up to a ringing chord, 1.5 s.
parts=()
t=0
for note in C5 E5 G5; do
    next p
    next pd
    next m
    pluck "$p" "$(hz "$note")" 0.5 0.45
    marimba "$m" "$(hz "$note")" 0.5 0.35
    next both
    mix "$both" "$p" "$m"
    later "$pd" "$both" "$t"
    parts+=("$pd")
    t=$(awk -v t="$t" 'BEGIN { print t + 0.13 }')
done
for note in C6 E5 G5 C5; do
    next p
    next pd
    bell "$p" "$(hz "$note")" 1.1 0.3
    later "$pd" "$p" 0.4
    parts+=("$pd")
    next q
    next qd
    pluck "$q" "$(hz "$note")" 1.1 0.3
    later "$qd" "$q" 0.4
    parts+=("$qd")
done
next c
mix "$c" "${parts[@]}"
next d
sox -R "$c" "${FLOAT[@]}" "$d" reverb 30 50 60
finish level_complete.ogg "$d" -3 fade h 0 -0 0.35

# stamp: a passport stamp, a dull thump with a short rubbery clack on top.
next a
next b
next c
synth "$a" 0.22 sine 160/48 fade h 0.002 -0 0.2
synth "$b" 0.06 brownnoise vol 0.5 lowpass 900 vol 0.8 fade h 0.001 -0 0.055
synth "$c" 0.018 whitenoise vol 0.5 bandpass 1400 1q lowpass 7000 vol 0.5 fade h 0.0005 -0 0.017
next d
mix "$d" "$a" "$b" "$c"
finish stamp.wav "$d" -3

# ---------------------------------------------------------------------------------------
# Dust bin and hints

# dustbin: paper crumpled and swept away, crinkles over a swish.
next a
sweep "$a" 0.42 2500 900 whitenoise
next w
sox -R "$a" "${FLOAT[@]}" "$w" vol 0.5 fade q 0.08 -0 0.25
parts=("$w")
for ((i = 0; i < 28; i++)); do
    r1=$((RANDOM % 10))
    r2=$((RANDOM % 1000))
    r3=$((RANDOM % 100))
    len=$(awk -v r=$r1 'BEGIN { printf "%.4f", 0.004 + r / 1000 }')
    start=$(awk -v r=$r2 'BEGIN { printf "%.3f", r / 1000 * 0.34 }')
    centre=$((2500 + RANDOM % 4000))
    next k
    next kd
    synth "$k" "$len" whitenoise vol 0.5 bandpass "$centre" 1.2q vol "$(awk -v r=$r3 'BEGIN { print 0.4 + r / 150 }')" \
        fade h 0.0005 -0 "$(awk -v l="$len" 'BEGIN { print l - 0.0005 }')"
    later "$kd" "$k" "$start"
    parts+=("$kd")
done
next c
mix "$c" "${parts[@]}"
finish dustbin.wav "$c" -6 lowpass 9000

# hint: a magic sparkle, a quick run up a pentatonic scale that shimmers away.
parts=()
t=0
for note in C6 D6 E6 G6 A6 C7 D7 E7; do
    next p
    next pd
    bell "$p" "$(hz "$note")" 0.4 0.3
    later "$pd" "$p" "$t"
    parts+=("$pd")
    t=$(awk -v t="$t" 'BEGIN { print t + 0.045 }')
done
next c
mix "$c" "${parts[@]}"
next d
next e
next f
sox -R "$c" "${FLOAT[@]}" "$d" pad 0 0.6
sox -R "$d" "${FLOAT[@]}" "$e" tremolo 11 30 reverb 45 50 80
sox -R "$e" "${FLOAT[@]}" "$f" trim 0 1.0
finish hint.wav "$f" -6

# ---------------------------------------------------------------------------------------
# Background music: 12 bars at 100 beats a minute (28.8 s), a nylon-string strum over marimba
# bass and a marimba tune. Every bar is made on its own; notes ringing past the end of the
# last bar are folded back onto the beginning, so the loop repeats without a seam.

BEAT=0.6
BARS=12
chords=(C G Am F C G F G Am F C G)
declare -A voicing=(  # four strings of a re-entrant tuning, lowest first in time
    [C]="G4 C4 E4 C5" [G]="G4 D4 G4 B4" [Am]="A4 C4 E4 A4" [F]="A4 C4 F4 A4")
declare -A bass=([C]="C3 G2" [G]="G2 D3" [Am]="A2 E3" [F]="F2 C3")
# The tune: "bar beat note beats" per line.
tune="
0 0 E5 1    0 1 G5 1    0 2 C6 1.5  0 3.5 B5 0.5
1 0 B5 1    1 1 G5 1    1 2 D5 2
2 0 C6 1    2 1 A5 1    2 2 E5 1    2 3 A5 1
3 0 A5 1.5  3 1.5 G5 0.5 3 2 F5 1   3 3 C5 1
4 0 E5 0.5  4 0.5 G5 0.5 4 1 C6 1   4 2 G5 2
5 0 D6 1    5 1 B5 1    5 2 G5 1    5 3 B5 1
6 0 C6 1    6 1 A5 1    6 2 F5 2
7 0 G5 1    7 1 A5 1    7 2 B5 1    7 3 D6 1
8 0 E6 2    8 2 C6 1    8 3 A5 1
9 0 C6 2    9 2 A5 1    9 3 F5 1
10 0 G5 1   10 1 E5 1   10 2 G5 1   10 3 C6 1
11 0 B5 2   11 2 D6 1   11 3 B5 1
"

# One strum file per chord and direction, strings 12 ms apart.
declare -A strum
for chord in C G Am F; do
    read -r -a strings <<<"${voicing[$chord]}"
    for direction in down up; do
        parts=()
        for ((s = 0; s < 4; s++)); do
            index=$s
            level=0.16
            if [ $direction = up ]; then
                index=$((3 - s))
                level=0.11
            fi
            next p
            next pd
            pluck "$p" "$(hz "${strings[$index]}")" 1.0 "$level"
            later "$pd" "$p" "$(awk -v s=$s 'BEGIN { print s * 0.012 }')"
            parts+=("$pd")
        done
        next file
        strum[$chord$direction]=$file
        mix "${strum[$chord$direction]}" "${parts[@]}"
    done
done

# A soft shaker on the off-beats.
next shaker
synth "$shaker" 0.05 whitenoise vol 0.5 highpass 6000 vol 0.1 fade h 0.01 -0 0.035

bar_files=()
for ((bar = 0; bar < BARS; bar++)); do
    chord=${chords[$bar]}
    parts=()
    # Strum pattern in beats: down, down up, up down up.
    for hit in "0 down" "1 down" "1.5 up" "2.5 up" "3 down" "3.5 up"; do
        read -r beat direction <<<"$hit"
        next pd
        later "$pd" "${strum[$chord$direction]}" "$(awk -v b="$beat" -v B=$BEAT 'BEGIN { print b * B }')"
        parts+=("$pd")
    done
    read -r -a roots <<<"${bass[$chord]}"
    for ((k = 0; k < 2; k++)); do
        next m
        next md
        marimba "$m" "$(hz "${roots[$k]}")" 1.1 0.5
        later "$md" "$m" "$(awk -v k=$k -v B=$BEAT 'BEGIN { print k * 2 * B }')"
        parts+=("$md")
    done
    for ((eighth = 1; eighth < 8; eighth += 2)); do
        next sd
        later "$sd" "$shaker" "$(awk -v e=$eighth -v B=$BEAT 'BEGIN { print e * B / 2 }')"
        parts+=("$sd")
    done
    while read -r b beat note beats; do
        [ "$b" = "$bar" ] || continue
        next m
        next md
        marimba "$m" "$(hz "$note")" "$(awk -v n="$beats" -v B=$BEAT 'BEGIN { print n * B + 0.5 }')" 0.22
        later "$md" "$m" "$(awk -v b="$beat" -v B=$BEAT 'BEGIN { print b * B }')"
        parts+=("$md")
    done < <(echo "$tune" | xargs -n 4)
    next bf
    mix "$bf" "${parts[@]}"
    next placed
    later "$placed" "$bf" "$(awk -v i=$bar -v B=$BEAT 'BEGIN { print i * 4 * B }')"
    bar_files+=("$placed")
done

loop_samples=$(awk -v n=$BARS -v B=$BEAT -v r=$RATE 'BEGIN { printf "%d", n * 4 * B * r + 0.5 }')
next full
mix "$full" "${bar_files[@]}"
next wet
sox -R "$full" "${FLOAT[@]}" "$wet" pad 0 3 reverb 30 50 70 highpass 30
next body
next tail
sox -R "$wet" "${FLOAT[@]}" "$body" trim 0 "${loop_samples}s"
sox -R "$wet" "${FLOAT[@]}" "$tail" trim "${loop_samples}s"
next looped
mix "$looped" "$body" "$tail"
sox -R "$looped" -r "$RATE" -c 1 -b 16 -e signed-integer "$tmp/music.wav" trim 0 "${loop_samples}s" norm -3
sox -R "$tmp/music.wav" -C 4 "$out/music_loop.ogg"

echo "make_sounds: wrote $(ls "$out" | wc -l) files to $out"
