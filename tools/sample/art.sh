# Picture generators for the sample artist. Sourced by make-sample.sh; every function writes
# one PNG or JPEG into the path it is given. Art direction: a night harbour - deep navy, sea
# teal, lantern amber, warm white.
NAVY='#0b1424'; DEEP='#16263f'; TEAL='#2a6f7f'; AMBER='#ecb260'; CREAM='#f6f1e8'; CORAL='#e8786e'
FONT="font-family=\"Open Sans\""
IM=${IM:-/usr/bin/convert}

svg_png() { # svg-file out.png
    rsvg-convert -o "$2" "$1"
}

# Line-art symbols on a 48 x 48 grid; $1 is the colour.
icon_paths() {
    local c=$1
    case $2 in
    music) echo "<g fill='$c' stroke='$c' stroke-width='3.2' stroke-linejoin='round'>
        <path d='M17 35V11l21-5v23' fill='none'/><path d='M17 13l21-5v5l-21 5z'/>
        <ellipse cx='12' cy='35' rx='6' ry='4.6' transform='rotate(-20 12 35)'/>
        <ellipse cx='33' cy='30' rx='6' ry='4.6' transform='rotate(-20 33 30)'/></g>" ;;
    shows) echo "<g fill='none' stroke='$c' stroke-width='3.2' stroke-linejoin='round'>
        <path d='M5 14h38v6a4 4 0 0 0 0 8v6H5v-6a4 4 0 0 0 0-8z'/>
        <path d='M31 15v18' stroke-dasharray='3 3' stroke-width='2.4'/></g>
        <path fill='$c' d='M18 17.5l1.9 4 4.4.5-3.3 3 .9 4.3-3.9-2.2-3.9 2.2.9-4.3-3.3-3 4.4-.5z'/>" ;;
    photos) echo "<g fill='none' stroke='$c' stroke-width='3.2' stroke-linejoin='round'>
        <path d='M5 16h9l3-5h14l3 5h9v24H5z'/><circle cx='24' cy='27' r='7.5'/></g>
        <circle cx='37' cy='21' r='2' fill='$c'/>" ;;
    videos) echo "<rect x='4' y='9' width='40' height='30' rx='5' fill='none' stroke='$c' stroke-width='3.2'/>
        <path d='M19 17l13 7-13 7z' fill='$c'/>" ;;
    twitter) echo "<path fill='none' stroke='$c' stroke-width='3.2' stroke-linejoin='round'
        d='M9 8h30a5 5 0 0 1 5 5v15a5 5 0 0 1-5 5H21l-9 8v-8H9a5 5 0 0 1-5-5V13a5 5 0 0 1 5-5z'/>
        <g fill='$c'><circle cx='15' cy='20.5' r='2.6'/><circle cx='24' cy='20.5' r='2.6'/><circle cx='33' cy='20.5' r='2.6'/></g>" ;;
    biography) echo "<g fill='none' stroke='$c' stroke-width='3.2' stroke-linecap='round'>
        <circle cx='24' cy='15' r='8'/><path d='M8 43c0-10 7-16 16-16s16 6 16 16'/></g>" ;;
    sites) echo "<g fill='none' stroke='$c' stroke-width='3'>
        <circle cx='24' cy='24' r='18'/><ellipse cx='24' cy='24' rx='8' ry='18'/>
        <path d='M6 24h36M9 15h30M9 33h30'/></g>" ;;
    esac
}

tab_icon() { # symbol out.png - an alpha mask: white shape on transparent
    local svg; svg=$(mktemp --suffix=.svg)
    echo "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60' viewBox='0 0 48 48'>
        $(icon_paths '#ffffff' "$1")</svg>" > "$svg"
    svg_png "$svg" "$2"; rm -f "$svg"
}

home_button() { # symbol label normal.png highlighted.png
    local svg; svg=$(mktemp --suffix=.svg)
    for state in normal highlighted; do
        local fill stroke ink out=$3
        if [ $state = normal ]; then
            fill="url(#glass)"; stroke="$AMBER"; ink="$CREAM"
        else
            fill="url(#lit)"; stroke="$CREAM"; ink="$NAVY"; out=$4
        fi
        cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='144' height='104'>
  <defs>
    <linearGradient id='glass' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='#22385a' stop-opacity='0.88'/>
      <stop offset='1' stop-color='$NAVY' stop-opacity='0.92'/></linearGradient>
    <linearGradient id='lit' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='#ffd58e'/><stop offset='1' stop-color='#e09a3c'/></linearGradient>
    <linearGradient id='shine' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='#ffffff' stop-opacity='0.22'/>
      <stop offset='1' stop-color='#ffffff' stop-opacity='0'/></linearGradient>
  </defs>
  <rect x='4' y='4' width='136' height='96' rx='16' fill='$fill' stroke='$stroke' stroke-opacity='0.75' stroke-width='1.6'/>
  <rect x='6' y='6' width='132' height='40' rx='14' fill='url(#shine)'/>
  <g transform='translate(52 14) scale(0.83)'>$(icon_paths "$ink" "$1")</g>
  <text x='72' y='86' text-anchor='middle' $FONT font-weight='600' font-size='14'
        letter-spacing='2' fill='$ink'>$2</text>
</svg>
SVG
        svg_png "$svg" "$out"
    done
    rm -f "$svg"
}

# Deterministic scatter of small stars: seed count width height
stars() {
    awk -v seed="$1" -v n="$2" -v w="$3" -v h="$4" 'BEGIN { srand(seed)
        for (i = 0; i < n; i++) { r = 0.3 + rand() * rand() * 1.3; o = 0.25 + rand() * 0.7
            printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.2f\" fill=\"#fff8e8\" opacity=\"%.2f\"/>\n",
                rand() * w, rand() * h, r, o } }'
}

# Soft wave lines across a band: seed count width top bottom colour opacity
waves() {
    awk -v seed="$1" -v n="$2" -v w="$3" -v top="$4" -v bot="$5" -v c="$6" -v op="$7" 'BEGIN {
        srand(seed)
        for (i = 0; i < n; i++) { y = top + (bot - top) * i / n; a = 1.5 + rand() * 3; p = rand() * 60
            d = sprintf("M-10 %.1f", y)
            for (x = 0; x <= w + 40; x += 20) d = d sprintf(" Q%.1f %.1f %.1f %.1f", x - 10 + p % 20, y - a, x + p % 20, y)
            printf "<path d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%.2f\" opacity=\"%.2f\"/>\n",
                d, c, 0.6 + i / n, op * (0.4 + i / n) } }'
}

# Moonlight on the water: short amber dashes widening towards the viewer.
glitter() { # seed count centreX top bottom
    awk -v seed="$1" -v n="$2" -v cx="$3" -v top="$4" -v bot="$5" 'BEGIN { srand(seed)
        for (i = 0; i < n; i++) { t = rand(); y = top + (bot - top) * t; spread = 10 + 50 * t
            x = cx + (rand() - 0.5) * 2 * spread; len = 3 + 14 * t * rand()
            printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"0.6\" fill=\"#f6c777\" opacity=\"%.2f\"/>\n",
                x, y, len, 0.8 + t, 0.35 + 0.5 * rand() } }'
}

home_background() { # out.png subtitle - 320 x 408, scaled 1.5 by the app on the main screen
    local svg; svg=$(mktemp --suffix=.svg)
    cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='320' height='408'>
  <defs>
    <linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='$NAVY'/><stop offset='0.55' stop-color='#1d3552'/>
      <stop offset='0.66' stop-color='#3c5a6e'/></linearGradient>
    <linearGradient id='sea' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='#1c3a4c'/><stop offset='1' stop-color='$NAVY'/></linearGradient>
    <radialGradient id='halo'><stop offset='0' stop-color='#fff3d6' stop-opacity='0.55'/>
      <stop offset='1' stop-color='#fff3d6' stop-opacity='0'/></radialGradient>
    <linearGradient id='path' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='$AMBER' stop-opacity='0.75'/>
      <stop offset='1' stop-color='$AMBER' stop-opacity='0'/></linearGradient>
    <linearGradient id='beam' x1='1' y1='0' x2='0' y2='0'>
      <stop offset='0' stop-color='#fff0c8' stop-opacity='0.5'/>
      <stop offset='1' stop-color='#fff0c8' stop-opacity='0'/></linearGradient>
  </defs>
  <rect width='320' height='408' fill='url(#sky)'/>
  $(stars 7 140 320 250)
  <circle cx='96' cy='132' r='70' fill='url(#halo)'/>
  <circle cx='96' cy='132' r='23' fill='#fdf2dc'/>
  <circle cx='88' cy='126' r='5' fill='#eedcb8' opacity='0.6'/>
  <circle cx='104' cy='140' r='3.5' fill='#eedcb8' opacity='0.5'/>
  <rect y='268' width='320' height='140' fill='url(#sea)'/>
  <polygon points='84,268 108,268 150,408 42,408' fill='url(#path)' opacity='0.55'/>
  $(waves 3 22 320 272 402 '#7fb3c0' 0.28)
  $(glitter 5 60 96 272 402)
  <path d='M232 268 L244 210 L256 210 L268 268 Z' fill='#0a1220'/>
  <rect x='241' y='198' width='18' height='13' fill='#ffdd99'/>
  <path d='M238 198 L250 186 L262 198 Z' fill='#0a1220'/>
  <polygon points='250,204 0,150 0,196' fill='url(#beam)'/>
  <path d='M200 270 Q230 252 262 258 Q300 262 320 272 L320 280 L200 280 Z' fill='#070d18'/>
  <text x='160' y='52' text-anchor='middle' $FONT font-weight='300' font-size='31'
        letter-spacing='7' fill='$CREAM'>ISLA VERRIN</text>
  <text x='160' y='74' text-anchor='middle' $FONT font-weight='600' font-size='9.5'
        letter-spacing='4' fill='$AMBER'>$2</text>
</svg>
SVG
    svg_png "$svg" "$1"; rm -f "$svg"
}

page_background() { # seed glow-colour out.png - a quiet backdrop for list pages
    local svg; svg=$(mktemp --suffix=.svg)
    cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='320' height='408'>
  <defs>
    <linearGradient id='bg' x1='0' y1='0' x2='0' y2='1'>
      <stop offset='0' stop-color='$NAVY'/><stop offset='0.7' stop-color='#0f1c31'/>
      <stop offset='1' stop-color='#12263a'/></linearGradient>
    <radialGradient id='glow' cx='0.85' cy='0.08' r='0.7'>
      <stop offset='0' stop-color='$2' stop-opacity='0.22'/>
      <stop offset='1' stop-color='$2' stop-opacity='0'/></radialGradient>
  </defs>
  <rect width='320' height='408' fill='url(#bg)'/>
  <rect width='320' height='408' fill='url(#glow)'/>
  $(stars "$1" 30 320 120)
  $(waves "$1" 12 320 318 404 '#6fa8b8' 0.22)
</svg>
SVG
    svg_png "$svg" "$3"; rm -f "$svg"
}

# cover album out.png out2x.png - album artwork at 110 x 110, the size the song page lays out
# (its reflection is 111 wide), and at double resolution
cover() {
    local svg; svg=$(mktemp --suffix=.svg)
    case $1 in
    tidewater) cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320'>
  <defs><linearGradient id='s' x1='0' y1='0' x2='0' y2='1'>
    <stop offset='0' stop-color='#0d2b3a'/><stop offset='0.55' stop-color='#2a6f7f'/>
    <stop offset='0.56' stop-color='#173c4c'/><stop offset='1' stop-color='#08141d'/></linearGradient>
  <radialGradient id='m'><stop offset='0' stop-color='#fff6df'/><stop offset='0.6' stop-color='#f4dfb3'/>
    <stop offset='1' stop-color='#f4dfb3' stop-opacity='0'/></radialGradient></defs>
  <rect width='320' height='320' fill='url(#s)'/>
  <circle cx='160' cy='150' r='95' fill='url(#m)' opacity='0.35'/>
  <circle cx='160' cy='150' r='52' fill='#fbefd3'/>
  <rect y='176' width='320' height='144' fill='#10303f' opacity='0.92'/>
  $(waves 21 26 320 180 318 '#9fd0d8' 0.5)
  $(glitter 9 90 160 178 318)
  <text x='160' y='42' text-anchor='middle' $FONT font-weight='600' font-size='12' letter-spacing='6' fill='$CREAM'>ISLA VERRIN</text>
  <text x='160' y='292' text-anchor='middle' $FONT font-weight='300' font-size='30' letter-spacing='7' fill='$CREAM'>TIDEWATER</text>
</svg>
SVG
    ;;
    lanterns) cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320'>
  <defs><radialGradient id='bg' cx='0.5' cy='0.35' r='0.8'>
    <stop offset='0' stop-color='#5a2c18'/><stop offset='1' stop-color='#160a08'/></radialGradient>
  <radialGradient id='l'><stop offset='0' stop-color='#fff1c1'/><stop offset='0.35' stop-color='#f6b451'/>
    <stop offset='0.7' stop-color='#d8702c' stop-opacity='0.55'/><stop offset='1' stop-color='#d8702c' stop-opacity='0'/></radialGradient></defs>
  <rect width='320' height='320' fill='url(#bg)'/>
  <path d='M-10 70 Q160 170 330 60' fill='none' stroke='#2a1510' stroke-width='2'/>
  $(awk 'BEGIN { srand(4); for (i = 0; i < 7; i++) { x = 20 + i * 47; t = x / 320
      y = 70 + 200 * t * (1 - t) * 0.95 + 26; r = 11 + rand() * 8
      printf "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"#2a1510\" stroke-width=\"1.5\"/>", x, y - 26, x, y - r * 0.55
      printf "<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.0f\" fill=\"url(#l)\"/>", x, y, r * 2.2
      printf "<ellipse cx=\"%.0f\" cy=\"%.0f\" rx=\"%.0f\" ry=\"%.0f\" fill=\"#ffc866\" opacity=\"0.9\"/>\n", x, y, r * 0.55, r * 0.7 } }')
  <text x='160' y='262' text-anchor='middle' $FONT font-weight='300' font-size='25' letter-spacing='4' fill='#fde8c4'>LANTERN SEASON</text>
  <text x='160' y='290' text-anchor='middle' $FONT font-weight='600' font-size='11' letter-spacing='6' fill='#e9a25a'>ISLA VERRIN</text>
</svg>
SVG
    ;;
    static) cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320'>
  <defs><linearGradient id='bg' x1='0' y1='0' x2='0' y2='1'>
    <stop offset='0' stop-color='#050814'/><stop offset='1' stop-color='#121a35'/></linearGradient>
  <linearGradient id='a1' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#59f2b5' stop-opacity='0'/>
    <stop offset='0.6' stop-color='#59f2b5' stop-opacity='0.55'/><stop offset='1' stop-color='#59f2b5' stop-opacity='0'/></linearGradient>
  <linearGradient id='a2' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#a06bff' stop-opacity='0'/>
    <stop offset='0.5' stop-color='#a06bff' stop-opacity='0.45'/><stop offset='1' stop-color='#a06bff' stop-opacity='0'/></linearGradient></defs>
  <rect width='320' height='320' fill='url(#bg)'/>
  $(stars 12 90 320 320)
  <path d='M-20 150 C60 60 120 190 200 110 S300 80 340 120 L340 200 C280 170 240 230 160 190 S40 220 -20 230 Z' fill='url(#a1)'/>
  <path d='M-20 110 C80 40 140 150 220 70 S310 60 340 80 L340 140 C260 120 220 180 140 140 S20 170 -20 170 Z' fill='url(#a2)'/>
  <path d='M0 320 L0 262 L40 240 L70 256 L110 226 L150 252 L190 232 L240 258 L280 238 L320 254 L320 320 Z' fill='#03050c'/>
  <text x='160' y='48' text-anchor='middle' $FONT font-weight='700' font-size='25' letter-spacing='4' fill='#e6f6ff'>NORTHERN STATIC</text>
  <text x='160' y='300' text-anchor='middle' $FONT font-weight='600' font-size='11' letter-spacing='6' fill='#8fb6d6'>ISLA VERRIN</text>
</svg>
SVG
    ;;
    esac
    svg_png "$svg" "$2.tmp.png"
    # A little film grain keeps the flat gradients from banding; static gets more of it.
    local grain=6; [ "$1" = static ] && grain=22
    "$IM" "$2.tmp.png" \( +clone -seed 17 +noise Gaussian -colorspace gray \) -compose blend \
        -define compose:args=$grain -composite -strip \
        \( +clone -resize 220x220 -strip -write "$3" +delete \) -resize 110x110 -unsharp 0x0.6 "$2"
    rm -f "$svg" "$2.tmp.png"
}

biography_picture() { # out.png - 440 x 250, the band on the pier at dusk
    local svg; svg=$(mktemp --suffix=.svg)
    cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='440' height='250'>
  <defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>
    <stop offset='0' stop-color='#1b2a4a'/><stop offset='0.45' stop-color='#7a4a5e'/>
    <stop offset='0.7' stop-color='#e9925a'/><stop offset='0.72' stop-color='#6b4a52'/>
    <stop offset='1' stop-color='#1a2234'/></linearGradient>
  <radialGradient id='sun' cx='0.5' cy='0.72' r='0.35'><stop offset='0' stop-color='#ffd58e' stop-opacity='0.9'/>
    <stop offset='1' stop-color='#ffd58e' stop-opacity='0'/></radialGradient></defs>
  <rect width='440' height='250' rx='10' fill='url(#sky)'/>
  <rect width='440' height='250' rx='10' fill='url(#sun)'/>
  $(waves 31 10 440 182 246 '#ffd2a0' 0.35)
  <g fill='#0c1120'>
    <rect x='0' y='196' width='440' height='9'/>
    $(for x in 20 90 160 230 300 370 430; do echo "<rect x='$x' y='196' width='6' height='54'/>"; done)
    <rect x='60' y='120' width='4' height='76'/><circle cx='62' cy='118' r='6' fill='#ffdca0'/>
    <rect x='380' y='120' width='4' height='76'/><circle cx='382' cy='118' r='6' fill='#ffdca0'/>
    <circle cx='170' cy='133' r='9'/><path d='M158 196 L160 150 Q170 140 180 150 L182 196 Z'/>
    <path d='M164 168 L205 150 L208 156 L170 176 Z'/><ellipse cx='172' cy='172' rx='13' ry='9'/>
    <circle cx='214' cy='128' r='10'/><path d='M200 196 L202 146 Q214 134 226 146 L228 196 Z'/>
    <path d='M203 140 Q214 112 227 140 L230 160 Q214 150 199 160 Z'/>
    <circle cx='258' cy='131' r='9'/><path d='M246 196 L248 149 Q258 139 268 149 L270 196 Z'/>
    <rect x='270' y='138' width='5' height='58' transform='rotate(-12 272 167)'/>
    <circle cx='300' cy='134' r='9'/><path d='M289 196 L291 151 Q300 142 309 151 L311 196 Z'/>
    <ellipse cx='318' cy='183' rx='12' ry='13'/>
  </g>
</svg>
SVG
    svg_png "$svg" "$1"; rm -f "$svg"
}

app_icon() { # out.png - 114 x 114
    local svg; svg=$(mktemp --suffix=.svg)
    cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='114' height='114'>
  <defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#1d3552'/>
    <stop offset='1' stop-color='$NAVY'/></linearGradient></defs>
  <clipPath id='round'><rect width='114' height='114' rx='22'/></clipPath>
  <g clip-path='url(#round)'>
  <rect width='114' height='114' fill='url(#g)'/>
  <circle cx='57' cy='48' r='22' fill='#fbefd3'/>
  <rect y='72' width='114' height='42' fill='#163446' opacity='0.9'/>
  $(waves 41 6 114 76 110 '#9fd0d8' 0.6)
  </g>
  <text x='57' y='100' text-anchor='middle' $FONT font-weight='300' font-size='20' letter-spacing='3' fill='$CREAM'>ISLA</text>
</svg>
SVG
    svg_png "$svg" "$1"; rm -f "$svg"
}

launch_image() { # out.png - 320 x 480
    local svg; svg=$(mktemp --suffix=.svg)
    cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='320' height='480'>
  <defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='$NAVY'/>
    <stop offset='1' stop-color='#1d3552'/></linearGradient></defs>
  <rect width='320' height='480' fill='url(#g)'/>
  $(stars 51 80 320 300)
  <circle cx='160' cy='200' r='40' fill='#fbefd3'/>
  <text x='160' y='300' text-anchor='middle' $FONT font-weight='300' font-size='30' letter-spacing='7' fill='$CREAM'>ISLA VERRIN</text>
</svg>
SVG
    svg_png "$svg" "$1"; rm -f "$svg"
}

# Photographs for the photo albums and video stills, drawn from a seed so they differ:
# photo seed kind width height out
photo() {
    local seed=$1 kind=$2 w=$3 h=$4 out=$5 svg; svg=$(mktemp --suffix=.svg)
    awk -v seed="$seed" -v kind="$kind" -v w="$w" -v h="$h" '
    function rnd(a, b) { return a + (b - a) * rand() }
    function hsl(hue, s, l,   c, x, m, r, g, b, hp) {
        c = (1 - (2 * l - 1 < 0 ? 1 - 2 * l : 2 * l - 1)) * s; hp = hue / 60
        x = c * (1 - ((hp % 2) - 1 < 0 ? 1 - (hp % 2) : (hp % 2) - 1)); m = l - c / 2
        if (hp < 1) { r = c; g = x; b = 0 } else if (hp < 2) { r = x; g = c; b = 0 }
        else if (hp < 3) { r = 0; g = c; b = x } else if (hp < 4) { r = 0; g = x; b = c }
        else if (hp < 5) { r = x; g = 0; b = c } else { r = c; g = 0; b = x }
        return sprintf("#%02x%02x%02x", (r + m) * 255, (g + m) * 255, (b + m) * 255) }
    BEGIN { srand(seed); hue = rnd(0, 360)
        printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 800 %d\">\n", w, h, 800 * h / w
        H = 800 * h / w
        print "<defs><filter id=\"blur\"><feGaussianBlur stdDeviation=\"14\"/></filter>"
        print "<filter id=\"soft\"><feGaussianBlur stdDeviation=\"3\"/></filter>"
        printf "<linearGradient id=\"bg\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/></linearGradient>\n", hsl(hue, 0.5, 0.08), hsl((hue + 30) % 360, 0.45, kind == "coast" ? 0.55 : 0.16)
        print "<linearGradient id=\"beam\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"0.75\"/><stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/></linearGradient></defs>"
        printf "<rect width=\"800\" height=\"%d\" fill=\"url(#bg)\"/>\n", H
        if (kind == "stage") {
            n = int(rnd(3, 7))
            for (i = 0; i < n; i++) { x = rnd(60, 740); spread = rnd(80, 220); c = hsl((hue + rnd(-50, 50) + 360) % 360, 0.85, 0.6)
                printf "<polygon points=\"%.0f,0 %.0f,%.0f %.0f,%.0f\" fill=\"%s\" opacity=\"%.2f\" filter=\"url(#soft)\"/>\n", x, x - spread + rnd(-100, 100), H * 0.8, x + spread + rnd(-100, 100), H * 0.8, c, rnd(0.25, 0.5)
                printf "<circle cx=\"%.0f\" cy=\"6\" r=\"16\" fill=\"#fff6e0\"/>\n", x }
            for (i = 0; i < 6; i++) printf "<ellipse cx=\"%.0f\" cy=\"%.0f\" rx=\"%.0f\" ry=\"%.0f\" fill=\"%s\" opacity=\"0.25\" filter=\"url(#blur)\"/>\n", rnd(0, 800), rnd(H * 0.2, H * 0.7), rnd(80, 200), rnd(30, 80), hsl(hue, 0.6, 0.5)
            printf "<rect y=\"%.0f\" width=\"800\" height=\"%.0f\" fill=\"#05070c\"/>\n", H * 0.72, H * 0.28
            m = int(rnd(2, 5))
            for (i = 0; i < m; i++) { x = 220 + i * 360 / m + rnd(-20, 20); y = H * 0.72
                printf "<g fill=\"#05070c\"><circle cx=\"%.0f\" cy=\"%.0f\" r=\"14\"/><path d=\"M%.0f %.0f L%.0f %.0f Q%.0f %.0f %.0f %.0f Q%.0f %.0f %.0f %.0f L%.0f %.0f Z\"/><rect x=\"%.0f\" y=\"%.0f\" width=\"4\" height=\"%.0f\"/></g>\n", x, y - 128, x - 16, y, x - 22, y - 92, x - 20, y - 106, x, y - 110, x + 20, y - 106, x + 22, y - 92, x + 16, y, x + 60, y - 120, 120 }
            for (i = 0; i < 70; i++) { x = rnd(-20, 820); y = H - rnd(0, H * 0.12); r = rnd(14, 24)
                printf "<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.0f\" fill=\"#000\"/><rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" rx=\"%.0f\" fill=\"#000\"/>\n", x, y - r, r, x - r * 1.8, y, r * 3.6, H, r }
            for (i = 0; i < 5; i++) { x = rnd(50, 750); printf "<path d=\"M%.0f %.0f l-8 -60 l10 -12 l10 12 l-8 60 z\" fill=\"#000\"/>\n", x, H - H * 0.1 }
        } else if (kind == "coast") {
            sy = rnd(H * 0.25, H * 0.5); sx = rnd(150, 650)
            printf "<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.0f\" fill=\"#ffe8b0\" opacity=\"0.9\" filter=\"url(#soft)\"/>\n", sx, sy, rnd(30, 60)
            hz = H * rnd(0.55, 0.65)
            printf "<rect y=\"%.0f\" width=\"800\" height=\"%.0f\" fill=\"%s\"/>\n", hz, H - hz, hsl((hue + 200) % 360, 0.4, 0.18)
            for (i = 0; i < 40; i++) { y = hz + (H - hz) * (i / 40) ^ 1.5; printf "<rect x=\"%.0f\" y=\"%.1f\" width=\"%.0f\" height=\"%.1f\" fill=\"#ffe2a8\" opacity=\"%.2f\"/>\n", sx - 30 - i * 4 + rnd(-20, 20), y, 60 + i * 8, 1 + i / 10, rnd(0.1, 0.4) }
            printf "<path d=\"M%.0f %.0f Q%.0f %.0f %.0f %.0f L%.0f %.0f Z\" fill=\"#070a10\"/>\n", rnd(500, 600), hz + 4, 700, hz - rnd(40, 90), 820, hz - rnd(10, 40), 820, hz + 4
            if (rand() < 0.6) { lx = rnd(650, 740); printf "<path d=\"M%.0f %.0f l6 -70 h14 l6 70 z\" fill=\"#070a10\"/><rect x=\"%.0f\" y=\"%.0f\" width=\"14\" height=\"10\" fill=\"#fff1c0\"/>\n", lx, hz - 50, lx + 6, hz - 130 }
        } else {
            for (i = 0; i < 45; i++) printf "<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.0f\" fill=\"%s\" opacity=\"%.2f\" filter=\"url(#soft)\"/>\n", rnd(0, 800), rnd(0, H), rnd(10, 60), hsl((hue + rnd(-40, 40) + 360) % 360, 0.8, rnd(0.5, 0.75)), rnd(0.15, 0.6)
            gx = rnd(250, 550)
            printf "<g fill=\"#050608\" transform=\"rotate(%.0f %.0f %.0f)\"><ellipse cx=\"%.0f\" cy=\"%.0f\" rx=\"90\" ry=\"110\"/><ellipse cx=\"%.0f\" cy=\"%.0f\" rx=\"70\" ry=\"80\"/><rect x=\"%.0f\" y=\"%.0f\" width=\"28\" height=\"300\"/><circle cx=\"%.0f\" cy=\"%.0f\" r=\"28\" fill=\"%s\"/></g>\n", rnd(-35, -20), gx, H * 0.75 - 100, gx, H * 0.75, gx, H * 0.75 - 130, gx - 14, H * 0.75 - 430, gx, H * 0.75 - 30, hsl(hue, 0.3, 0.12)
        }
        print "</svg>" }' > "$svg"
    svg_png "$svg" "$out.png"
    "$IM" "$out.png" \( +clone -seed "$seed" +noise Gaussian -colorspace gray \) -compose blend \
        -define compose:args=8 -composite -strip -quality 84 "$out"
    rm -f "$svg" "$out.png"
}

avatar() { # seed initials out.png - 48 x 48 profile picture
    local svg; svg=$(mktemp --suffix=.svg)
    local hue=$(( ($1 * 67) % 360 ))
    cat > "$svg" <<SVG
<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>
  <defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'>
    <stop offset='0' stop-color='hsl($hue,60%,55%)'/><stop offset='1' stop-color='hsl($(( (hue + 40) % 360 )),55%,30%)'/></linearGradient></defs>
  <rect width='48' height='48' rx='6' fill='url(#g)'/>
  <text x='24' y='31' text-anchor='middle' $FONT font-weight='700' font-size='18' fill='#ffffff'>$2</text>
</svg>
SVG
    svg_png "$svg" "$3"; rm -f "$svg"
}
