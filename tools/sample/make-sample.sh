#!/usr/bin/env bash
# Regenerates the sample artist from the sources in this folder:
#   assets/                 the shipped module directory (release 1)
#   server/www/content/     the content server's tree (release 2: some modules and assets newer)
#   server/www/...          the outside services' answers and the pictures they name
# Pictures are drawn as SVG (rsvg-convert) and finished with ImageMagick, tracks are made with
# sox and lame, modules are published with velmora-publish. The output is committed, so a clean
# clone runs without this step; run it again after changing anything here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
export LC_ALL=C TZ=UTC
publish=${VELMORA_PUBLISH:-$repo/build/tools/publish/velmora-publish}
if [ ! -x "$publish" ]; then
    cmake -S "$repo" -B "$repo/build" -G Ninja >/dev/null
    cmake --build "$repo/build" --target velmora-publish
fi
for tool in rsvg-convert sox lame /usr/bin/convert perl; do
    command -v "$tool" >/dev/null || { echo "make-sample: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
source "$here/art.sh"
source "$here/audio.sh"
source "$here/services.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
content=$work/content
cp -r "$here/content" "$content"
mkdir -p "$content/albums" "$content/tracks"
identifier=4712
www=$repo/server/www
tree=$www/content/$identifier

# Release 1, as shipped with the application, keeps the timestamps of content/QXPackage.json;
# release 2 is published as of this time.
RELEASE2=1797930000
home_background "$content/QXHome-backgroundImage.png" "AND THE TIDEWATER"
seed=1
for page in More:$AMBER Music:$AMBER Shows:$CORAL Photos:$TEAL Videos:$CORAL Twitter:$TEAL \
            Biography:$AMBER Sites:$TEAL Discography:$AMBER; do
    page_background $seed "${page#*:}" "$content/QX${page%%:*}-backgroundImage.png"
    seed=$((seed + 1))
done
for button in Music:music:MUSIC Shows:shows:SHOWS Photos:photos:PHOTOS Videos:videos:VIDEOS \
              Twitter:twitter:TWITTER Biography:biography:BIO; do
    IFS=: read -r module symbol label <<< "$button"
    home_button "$symbol" "$label" "$content/QX$module-homeButtonBackgroundNormal.png" \
        "$content/QX$module-homeButtonBackgroundHighlighted.png"
done
for module in Music:music Shows:shows Photos:photos Videos:videos Biography:biography; do
    tab_icon "${module#*:}" "$content/QX${module%%:*}-tabBarImage.png"
done
cover tidewater "$content/albums/5062-cover.png" "$content/albums/5062-cover@2x.png"
cover lanterns "$content/albums/5063-cover.png" "$content/albums/5063-cover@2x.png"
cover static "$content/albums/5064-cover.png" "$content/albums/5064-cover@2x.png"
biography_picture "$content/QXBiography-biographyImage.png"
app_icon "$content/QXApp-icon.png"
launch_image "$content/QXApp-launchImage.png"
# The shipped feed is dated years ahead, so its shows stay upcoming; the demo backend dates its
# own copy from today at every start.
NOW=1862308800 "$repo/server/expand-template.pl" < "$here/shows-feed.json.in" > "$content/QXShowsFeed.json"

# Audio: one track ships with the app, the others come from the content server or stream from
# the backend, and 37701 has no audio anywhere.
RANDOM=7
declare -A progressions=(
    [37690]="0.22|C4 E4 G4|G3 B3 D4|A3 C4 E4|F3 A3 C4"
    [37691]="0.18|A3 C4 E4|F3 A3 C4|C4 E4 G4|G3 B3 D4"
    [37692]="0.25|D4 F#4 A4|B3 D4 F#4|G3 B3 D4|A3 C#4 E4"
    [37693]="0.20|E4 G#4 B4|C#4 E4 G#4|A3 C#4 E4|B3 D#4 F#4"
    [37694]="0.27|F3 A3 C4|D4 F4 A4|Bb3 D4 F4|C4 E4 G4"
    [37695]="0.24|A3 C4 E4|D4 F4 A4|E4 G#4 B4|A3 C4 E4"
    [37696]="0.21|G3 B3 D4|E4 G4 B4|C4 E4 G4|D4 F#4 A4"
    [37697]="0.19|Bb3 D4 F4|G3 Bb3 D4|Eb4 G4 Bb4|F3 A3 C4"
    [37698]="0.23|E4 G4 B4|C4 E4 G4|G3 B3 D4|D4 F#4 A4"
    [37699]="0.26|C4 Eb4 G4|Ab3 C4 Eb4|Eb4 G4 Bb4|Bb3 D4 F4"
    [37700]="0.17|B3 D4 F#4|G3 B3 D4|D4 F#4 A4|A3 C#4 E4"
)
mkdir -p "$work/audio"
for id in "${!progressions[@]}"; do
    spec=${progressions[$id]}
    clip "$work/audio/$id.mp3" "${spec%%|*}" "${spec#*|}"
done
cp "$work/audio/37690.mp3" "$content/tracks/"

rm -rf "$www/content"
mkdir -p "$www/content"
"$publish" "$content" "$www/content"
rm -rf "$repo/assets"
cp -r "$tree" "$repo/assets"

# Release 2, on the content server: the maker's edits since the shipped release.
home_background "$content/QXHome-backgroundImage.png" "TIDEWATER TOUR 2027"
cat >> "$content/QXBiography-biographyText.html" <<'HTML'
<p><b>New:</b> the Tidewater Tour 2027 visits eleven cities, from a boathouse in Portland to a
festival stage in Newport. Tickets are on the Shows page.</p>
HTML
sed -i 's/Low tide leaves the secrets showing/Low tide leaves its secrets showing/' \
    "$content/lyrics/37692.html"
# Streamed tracks name the backend's host, known only when it starts.
for id in 37700 37691 37696; do
    ID=$id perl -0pi -e 's{("QXTrack\[$ENV{ID}\]": \{.*?"streamLink": )""}{$1"http://\@HOST\@/stream/$ENV{ID}.mp3"}s' \
        "$content/QXTracks.json"
done
perl -0pi -e 's{(\{"title": "newsletter".*?\})}{$1,\n  {"title": "tour diary", "link": "http://diary.isla-verrin.example/"}}s' \
    "$content/QXSites.json"
for id in 37692 37693 37694 37695 37697 37698 37699; do
    cp "$work/audio/$id.mp3" "$content/tracks/"
done
# Entries of the live services beside the search and data API ones (answers in server/www).
sed -i 's|^"statusAccounts": \["islaverrin", "tidewaterband"\]|"statusAccounts": ["islaverrin", "tidewaterband", {"account": "islaverrin", "service": "mastodon"}, {"account": "islaverrin.bsky.social", "service": "bluesky"}]|; s|^"hashtags": \["#IslaVerrin", "#TidewaterTour"\]|"hashtags": ["#IslaVerrin", "#TidewaterTour", {"service": "mastodon", "tag": "IslaVerrin", "title": "#IslaVerrin on Mastodon"}]|' \
    "$content/QXTwitter.json"
sed -i 's|^"videoTags": \["islaverrin", "tidewatertour", "lanternseason"\]|"videoTags": ["islaverrin", "tidewatertour", "lanternseason", {"service": "peertube", "tag": "lanternseason", "title": "lanternseason on PeerTube"}, {"service": "youtube-data", "tag": "islaverrin live", "title": "islaverrin live"}]|' \
    "$content/QXVideos.json"
sed -i 's|^  {"service": "flickr", "id": "72157711000000102"}$|  {"service": "flickr", "id": "72157711000000102"},\n  {"service": "pixelfed", "account": "islaverrinphotos", "title": "On the road (Pixelfed)"}|' \
    "$content/QXPhotos.json"
"$publish" --timestamp "$RELEASE2" "$content" "$www/content"
rm -rf "$www/stream"
mkdir -p "$www/stream"
for id in 37700 37691 37696; do cp "$work/audio/$id.mp3" "$www/stream/"; done

# Run-time templates, expanded by demo-backend.sh into its state folder at every start: the
# stream host, a tracks timestamp that is always newer (the host changes between starts), and a
# shows feed dated from today with its digest.
cp "$tree/QXTracks.json" "$tree/QXTracks.json.in"
perl -pe 's/("QXTracks":)\d+/$1\@NOW\@/' "$tree/QXPackage.json" > "$tree/QXPackage.json.in"
cp "$here/shows-feed.json.in" "$tree/QXShowsFeed.json.in"
perl -pe 's/("showsFeedMD5":)"[0-9a-f]*"/$1"\@MD5(QXShowsFeed.json)\@"/' "$tree/QXShows.json" \
    > "$tree/QXShows.json.in"

make_services "$www"
echo "sample written to $repo/assets and $www"
