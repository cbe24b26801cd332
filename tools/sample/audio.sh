# Short music-like clips for the sample tracks: a soft pad under a plucked arpeggio of a chord
# progression, with a little reverb. Sourced by make-sample.sh.

note_hz() { # note name with octave (C4, F#3, Bb2) -> frequency
    awk -v n="$1" 'BEGIN { split("C C# D D# E F F# G G# A A# B", names, " ")
        split("C Db D Eb E F Gb G Ab A Bb B", flats, " ")
        o = substr(n, length(n)); p = substr(n, 1, length(n) - 1)
        for (i = 1; i <= 12; i++) if (names[i] == p || flats[i] == p) s = i - 1
        printf "%.2f", 440 * 2 ^ ((s - 9) / 12 + (o - 4)) }'
}

# clip out.mp3 beat-seconds "C4 E4 G4|A3 C4 E4|..." - each chord is arpeggiated over 8 steps
clip() {
    local out=$1 beat=$2 progression=$3 work; work=$(mktemp -d)
    local i=0 chord parts=()
    IFS='|' read -ra chords <<< "$progression"
    for chord in "${chords[@]}"; do
        read -ra notes <<< "$chord"
        local f0 f1 f2 len
        f0=$(note_hz "${notes[0]}"); f1=$(note_hz "${notes[1]}"); f2=$(note_hz "${notes[2]}")
        len=$(awk -v b="$beat" 'BEGIN { print b * 8 }')
        sox -n -r 44100 -c 3 "$work/voices$i.wav" synth "$len" sine "$(awk -v f="$f0" 'BEGIN{print f/2}')" \
            sine "$f1" triangle "$f2"
        sox "$work/voices$i.wav" "$work/pad$i.wav" remix - fade 0.05 "$len" 0.3 vol 0.16
        local steps=() k
        for k in 0 1 2 1 0 1 2 1; do
            local f; f=$( [ $k = 0 ] && echo "$f0" || { [ $k = 1 ] && echo "$f1" || echo "$f2"; } )
            [ $((RANDOM % 5)) = 0 ] && f=$(awk -v f="$f" 'BEGIN{print f*2}')
            sox -n -r 44100 -c 1 "$work/n$i-${#steps[@]}.wav" synth "$beat" pluck "$f" fade 0 "$beat" "$(awk -v b="$beat" 'BEGIN{print b*0.6}')" vol 0.5
            steps+=("$work/n$i-${#steps[@]}.wav")
        done
        sox "${steps[@]}" "$work/arp$i.wav"
        sox -m "$work/pad$i.wav" "$work/arp$i.wav" "$work/chord$i.wav"
        parts+=("$work/chord$i.wav")
        i=$((i + 1))
    done
    local total; total=$(awk -v b="$beat" -v n="${#chords[@]}" 'BEGIN { print b * 8 * n }')
    sox "${parts[@]}" "$work/all.wav" reverb 45 50 80 fade 0.02 "$total" 0.8 norm -3
    lame --quiet -m m -b 64 "$work/all.wav" "$out"
    rm -rf "$work"
}
