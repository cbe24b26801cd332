# Sample answers of the outside services and the pictures they name, written under server/www.
# Answers that name pictures or relative times are templates (.in): demo-backend.sh fills in its
# host and today's date at every start. Sourced by make-sample.sh after art.sh.

# tweet user name text minutes-ago id
tweet() {
    printf '{"created_at":"@RFC2822(-%sm)@","from_user":"%s","from_user_id":%s,"from_user_id_str":"%s","from_user_name":"%s","geo":null,"id":%s,"id_str":"%s","iso_language_code":"en","metadata":{"result_type":"recent"},"profile_image_url":"http://@HOST@/media/twitter/%s.png","source":"&lt;a href=&quot;http://@HOST@/&quot;&gt;web&lt;/a&gt;","text":"%s","to_user":null,"to_user_id":null}' \
        "$4" "$1" "${#1}00" "${#1}00" "$2" "$5" "$5" "$1" "$3"
}

search_answer() { # query tweet...
    local query=$1; shift
    printf '{"completed_in":0.027,"max_id":4512300000009999,"max_id_str":"4512300000009999","page":1,"query":"%s","refresh_url":"?since_id=4512300000009999&q=%s","results":[' "$query" "$query"
    local first=1 t
    for t in "$@"; do [ $first = 1 ] || printf ','; first=0; printf '%s' "$t"; done
    printf '],"results_per_page":15,"since_id":0,"since_id_str":"0"}\n'
}

make_twitter() {
    local www=$1
    mkdir -p "$www/twitter" "$www/media/twitter"
    local i=1 user
    for user in islaverrin:IV tidewaterband:TW harbourkid:HK saltywires:SW lanternlucy:LL \
                ferrylog:FL mapletuesday:MT norastatic:NS; do
        avatar $i "${user#*:}" "$www/media/twitter/${user%%:*}.png"; i=$((i + 1))
    done
    search_answer "from%3Aislaverrin%20OR%20from%3Atidewaterband" \
        "$(tweet islaverrin "Isla Verrin" "Portland, we are loading in at the Boathouse. Soundcheck sounds like the sea tonight. Doors at 7." 18 4512300000001001)" \
        "$(tweet tidewaterband "The Tidewater" "Jonah restrung the lap steel in the van. Again. Tidewater Tour night one, here we go #TidewaterTour" 52 4512300000001002)" \
        "$(tweet islaverrin "Isla Verrin" "Northern Static is out today. Written on a night drive with a crackling radio - turn it up and drive somewhere dark." 190 4512300000001003)" \
        "$(tweet islaverrin "Isla Verrin" "Rehearsal notes: harmonium back in the set, Paper Boats slowed down, Undertow Waltz finally in three." 1500 4512300000001004)" \
        "$(tweet tidewaterband "The Tidewater" "Eleven cities, one van, four people, too many guitars. Tour dates are up on the Shows page." 3100 4512300000001005)" \
        "$(tweet islaverrin "Isla Verrin" "Thank you Eugene - the Old Mill Theatre sang the last chorus of Harbour Lights back to us. I may have cried." 5200 4512300000001006)" \
        > "$www/twitter/status.json.in"
    search_answer "%40islaverrin" \
        "$(tweet harbourkid "Harbour Kid" "@islaverrin saw you in Seattle this afternoon, the acoustic Tidewater gave me chills" 9 4512300000002001)" \
        "$(tweet saltywires "Sal T. Wires" "Listening to Salt in the Wires on repeat while the rain hits the window. @islaverrin you get it." 41 4512300000002002)" \
        "$(tweet lanternlucy "Lucy Marsh" "@islaverrin please play Copper Moon in Denver!! driving six hours for it" 130 4512300000002003)" \
        "$(tweet ferrylog "Ferry Log" "Overheard on the 8:15 ferry: two strangers humming Harbour Lights. Nice one @islaverrin" 800 4512300000002004)" \
        "$(tweet norastatic "Nora" "@islaverrin Northern Static has no right being this good. Café playlist sorted for the winter." 2900 4512300000002005)" \
        > "$www/twitter/mentions.json.in"
    search_answer "%23IslaVerrin" \
        "$(tweet mapletuesday "Maple Tuesday" "Made lanterns for the show tomorrow, forty of them. #IslaVerrin" 25 4512300000003001)" \
        "$(tweet lanternlucy "Lucy Marsh" "Front row. Setlist taped to the monitor says Lantern Season is next #IslaVerrin" 70 4512300000003002)" \
        "$(tweet harbourkid "Harbour Kid" "Vinyl of Tidewater arrived and the moon on the cover glows a little in the dark? #IslaVerrin" 1440 4512300000003003)" \
        > "$www/twitter/islaverrin.json.in"
    search_answer "%23TidewaterTour" \
        "$(tweet tidewaterband "The Tidewater" "Load-out done, van packed, next stop San Francisco #TidewaterTour" 33 4512300000004001)" \
        "$(tweet ferrylog "Ferry Log" "Queue is around the block at the Boathouse already #TidewaterTour" 95 4512300000004002)" \
        > "$www/twitter/tidewatertour.json.in"
    search_answer "" > "$www/twitter/none.json.in"
}

# video_item id title uploader days-ago views rating rating-count [no] -> one JSON-C item; an
# empty rating or view count leaves it out, "no" leaves out the thumbnail
video_item() {
    local id=$1 title=$2 uploader=$3 days=$4 views=$5 rating=$6 count=$7 thumb=${8:-yes}
    printf '{"id":"%s","uploaded":"@W3C(-%sd)@","updated":"@W3C(-%sd)@","uploader":"%s","category":"Music","title":"%s","description":"%s - %s","tags":["islaverrin","music"],' \
        "$id" "$days" "$days" "$uploader" "$title" "$title" "$uploader"
    [ "$thumb" = yes ] && printf '"thumbnail":{"sqDefault":"http://@HOST@/media/youtube/%s-sq.jpg","hqDefault":"http://@HOST@/media/youtube/%s-hq.jpg"},' "$id" "$id"
    printf '"player":{"default":"http://@HOST@/watch?v=%s"},"duration":%s,"aspectRatio":"widescreen",' "$id" $((150 + ${#title} * 7))
    [ -n "$rating" ] && printf '"rating":%s,"likeCount":"%s","ratingCount":%s,' "$rating" "$count" "$count"
    [ -n "$views" ] && printf '"viewCount":%s,' "$views"
    printf '"favoriteCount":%s,"commentCount":%s,"accessControl":{"embed":"allowed","list":"allowed"}}' $(( ${views:-0} / 90 )) $(( ${views:-0} / 400 ))
}

playlist_answer() { # item...
    printf '{"apiVersion":"2.0","data":{"updated":"@W3C(-0d)@","totalItems":%s,"startIndex":1,"itemsPerPage":30' $#
    if [ $# -gt 0 ]; then
        printf ',"items":['
        local first=1 item
        for item in "$@"; do [ $first = 1 ] || printf ','; first=0; printf '%s' "$item"; done
        printf ']'
    fi
    printf '}}\n'
}

make_youtube() {
    local www=$1 seed=200 v kind
    mkdir -p "$www/youtube/users" "$www/youtube/tags" "$www/youtube/videos" "$www/media/youtube"
    for v in tDw4tr8Lm0a:coast LnT9sEa2Xqb:bokeh nSt7aTc5Ywc:stage hBr1gHt5a0d:coast \
             sLt2wRz8q1e:stage pPr3bTs6k2f:bokeh lSw9hMe4n3g:coast cPm6mOn1p4h:bokeh \
             fAn1vId2q5i:stage fAn2sEa3r6j:coast fAn3bOx4s7k:stage fAn4lMp5t8l:bokeh \
             fAn5rDo6u9m:stage fAn6tWr7v0n:coast; do
        seed=$((seed + 1))
        photo $seed "${v#*:}" 480 360 "$www/media/youtube/${v%%:*}-hq.jpg"
        "$IM" "$www/media/youtube/${v%%:*}-hq.jpg" -resize 120x90 -quality 85 "$www/media/youtube/${v%%:*}-sq.jpg"
    done
    local official=islaverrinmusic
    playlist_answer \
        "$(video_item nSt7aTc5Ywc "Isla Verrin - Northern Static (Official Video)" $official 12 184233 4.9 2210)" \
        "$(video_item tDw4tr8Lm0a "Isla Verrin - Tidewater (Official Video)" $official 96 402118 4.8 5120)" \
        "$(video_item hBr1gHt5a0d "Isla Verrin - Harbour Lights (Live at the Boathouse)" $official 130 98012 4.7 930)" \
        "$(video_item sLt2wRz8q1e "Isla Verrin - Salt in the Wires (Official Video)" $official 160 150443 4.6 1408)" \
        "$(video_item pPr3bTs6k2f "Isla Verrin - Paper Boats (Lyric Video)" $official 210 60221 4.8 612)" \
        "$(video_item xNoThumb01z "Isla Verrin - Tour Rehearsal (processing)" $official 1 "" "" "" no)" \
        "$(video_item lSw9hMe4n3g "Isla Verrin - The Long Swim Home (Acoustic)" $official 300 44120 4.9 501)" \
        "$(video_item LnT9sEa2Xqb "Isla Verrin - Lantern Season (Official Video)" $official 820 730554 4.8 9021)" \
        "$(video_item cPm6mOn1p4h "Isla Verrin - Copper Moon (Live)" $official 700 81002 4.5 777)" \
        > "$www/youtube/users/$official.json.in"
    playlist_answer \
        "$(video_item fAn1vId2q5i "Isla Verrin live in Eugene - front row" harbourkid 1 2310 4.5 31)" \
        "$(video_item fAn2sEa3r6j "Harbour Lights (cover) - ukulele" lanternlucy 18 5120 4.2 60)" \
        "$(video_item fAn3bOx4s7k "Isla Verrin - Tidewater, Seattle sing-along" saltywires 40 1802 "" "")" \
        "$(video_item fAn4lMp5t8l "Making lanterns for an Isla Verrin show" mapletuesday 55 930 4 12)" \
        > "$www/youtube/tags/islaverrin.json.in"
    playlist_answer \
        "$(video_item fAn5rDo6u9m "Tidewater Tour 2027 - opening night vlog" ferrylog 0 410 5 9)" \
        "$(video_item fAn6tWr7v0n "Queue at the Boathouse, Portland #TidewaterTour" norastatic 0 221 4.5 4)" \
        > "$www/youtube/tags/tidewatertour.json.in"
    playlist_answer > "$www/youtube/tags/lanternseason.json.in"
    local featured
    for featured in tDw4tr8Lm0a:"Isla Verrin - Tidewater (Official Video)":96:402118:4.8:5120 \
                    LnT9sEa2Xqb:"Isla Verrin - Lantern Season (Official Video)":820:730554:4.8:9021 \
                    nSt7aTc5Ywc:"Isla Verrin - Northern Static (Official Video)":12:184233:4.9:2210; do
        IFS=: read -r id title days views rating count <<< "$featured"
        printf '{"apiVersion":"2.0","data":%s}\n' \
            "$(video_item "$id" "$title" $official "$days" "$views" "$rating" "$count")" \
            > "$www/youtube/videos/$id.json.in"
    done
}

# flickr_photo set index title kind big -> photo object; big photos are 1200 x 800, so the app
# shows their medium size instead of the original.
flickr_photo() {
    local set=$1 n=$2 title=$3 kind=$4 big=$5 id=$(( ${1: -3} * 1000 + $2 + 53100000000 ))
    local ow=800 oh=533 media=$www/media/flickr
    [ "$big" = big ] && { ow=1200; oh=800; }
    photo $((id % 100000)) "$kind" $ow $oh "$media/${id}_o.jpg"
    "$IM" "$media/${id}_o.jpg" -resize 500x -quality 84 "$media/${id}_m.jpg"
    "$IM" "$media/${id}_o.jpg" -resize 75x75^ -gravity center -extent 75x75 -quality 88 "$media/${id}_sq.jpg"
    printf '{"id":"%s","secret":"a1b2c3d4e5","server":"4712","farm":5,"title":"%s","isprimary":"%s","datetaken":"2026-1%s-0%s 21:%s:00","datetakengranularity":"0","latitude":0,"longitude":0,"accuracy":0,"tags":"isla verrin tidewater tour","machine_tags":"","views":"%s","url_sq":"http://@HOST@/media/flickr/%s_sq.jpg","height_sq":75,"width_sq":75,"url_m":"http://@HOST@/media/flickr/%s_m.jpg","height_m":"%s","width_m":"500","url_o":"http://@HOST@/media/flickr/%s_o.jpg","height_o":"%s","width_o":"%s"}' \
        "$id" "$title" $([ "$n" = 1 ] && echo 1 || echo 0) $(( n % 2 )) "$n" $(( 10 + n * 4 )) $(( 40 + n * 13 )) \
        "$id" "$id" $(( 500 * oh / ow )) "$id" "$oh" "$ow"
}

flickr_set() { # set title description photo-spec...
    local set=$1 title=$2 description=$3; shift 3
    local photos=() spec n=0
    for spec in "$@"; do
        n=$((n + 1)); IFS=: read -r ptitle kind big <<< "$spec"
        photos+=("$(flickr_photo "$set" $n "$ptitle" "$kind" "$big")")
    done
    local list; list=$(IFS=,; echo "${photos[*]}")
    printf '{"photoset":{"id":"%s","owner":"90210477@N02","username":"islaverrin","primary":"%s","secret":"f0e1d2c3b4","server":"4712","farm":5,"photos":%s,"count_views":"2410","count_comments":"18","count_photos":"%s","count_videos":0,"title":{"_content":"%s"},"description":{"_content":"%s"},"can_comment":0,"date_create":"1790000000","date_update":"1797000000"},"stat":"ok"}\n' \
        "$set" $(( ${set: -3} * 1000 + 1 + 53100000000 )) $n $n "$title" "$description" > "$www/flickr/info/$set.json"
    printf '{"photoset":{"id":"%s","primary":"%s","owner":"90210477@N02","ownername":"islaverrin","photo":[%s],"page":1,"per_page":500,"perpage":500,"pages":1,"total":"%s","title":"%s"},"stat":"ok"}\n' \
        "$set" $(( ${set: -3} * 1000 + 1 + 53100000000 )) "$list" $n "$title" > "$www/flickr/photos/$set.json.in"
}

make_flickr() {
    local www=$1
    mkdir -p "$www/flickr/info" "$www/flickr/photos" "$www/media/flickr"
    flickr_set 72157711000000101 "Tidewater Tour: Portland" \
        "Opening night at the Boathouse. Photos by Priya Castell." \
        "Soundcheck:stage:" "Doors:bokeh:" "First song:stage:big" "The harbour after:coast:" \
        "Harmonium:bokeh:" "Encore:stage:" "Load-out:coast:big" "Lights down:stage:"
    flickr_set 72157711000000102 "On the Road" \
        "Eleven cities, one van. <b>Tidewater Tour 2027</b> from the passenger seat." \
        "Coast road:coast:" "Lighthouse stop:coast:" "Green room:bokeh:" "Festival stage:stage:big" \
        "Night ferry:coast:" "Backstage:bokeh:"
    printf '{"stat":"fail","code":100,"message":"Invalid API Key (Key has invalid format)"}\n' > "$www/flickr/invalid-key.json"
    printf '{"stat":"fail","code":1,"message":"Photoset not found"}\n' > "$www/flickr/not-found.json"
    printf '{"stat":"fail","code":112,"message":"Method not found"}\n' > "$www/flickr/unknown-method.json"
}

make_picasa() {
    local www=$1 user=islaverrin album=5901234567890123401 items=() n
    local media=$www/media/picasa
    mkdir -p "$www/picasa/$user" "$media"
    local titles=("Studio A" "Take 14" "Strings day" "Tape machine" "Lyric sheets" "Late mix" "Harbour walk")
    local kinds=(bokeh stage bokeh bokeh coast stage coast)
    # One portrait photo, so the viewer fits a picture by its height too.
    local sizes=(640x427 640x427 640x427 427x640 640x427 640x427 640x427)
    for n in "${!titles[@]}"; do
        local id=$(( 7300 + n )) w=${sizes[$n]%x*} h=${sizes[$n]#*x}
        photo $((id + 11)) "${kinds[$n]}" "$w" "$h" "$media/$id.jpg"
        "$IM" "$media/$id.jpg" -resize 72x72 -quality 85 "$media/$id-72.jpg"
        "$IM" "$media/$id.jpg" -resize 144x144 -quality 85 "$media/$id-144.jpg"
        "$IM" "$media/$id.jpg" -resize 288x288 -quality 85 "$media/$id-288.jpg"
        items+=("$(printf '{"id":"%s","albumId":"%s","title":"IMG_%s.jpg","description":"%s","updated":"@W3C(-%sd)@","media":{"image":{"url":"http://@HOST@/media/picasa/%s.jpg","width":%s,"height":%s},"thumbnails":["http://@HOST@/media/picasa/%s-72.jpg","http://@HOST@/media/picasa/%s-144.jpg","http://@HOST@/media/picasa/%s-288.jpg"]}}' \
            "$id" "$album" "$id" "${titles[$n]}" $((40 + n)) "$id" "$w" "$h" "$id" "$id" "$id")")
    done
    printf '{"apiVersion":"1.0","data":{"id":"%s","author":"%s","title":"Making Tidewater","description":"Six weeks at the Boathouse studio, Port Ellery.","numPhotos":%s,"items":[%s]}}\n' \
        "$album" "$user" "${#items[@]}" "$(IFS=,; echo "${items[*]}")" > "$www/picasa/$user/$album.json.in"
}

# Stand-ins for the pages the app opens in the system browser.
make_pages() {
    local www=$1 page
    mkdir -p "$www/pages"
    for page in "video:Isla Verrin - video:The video plays here on the video site." \
                "tweet:Isla Verrin - tweet:The tweet opens here on the Twitter site." \
                "map:Isla Verrin - venue map:The venue's map opens here on the maps site."; do
        IFS=: read -r name title text <<< "$page"
        printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>%s</title></head>\n<body style="background:#0b1424;color:#f6f1e8;font-family:sans-serif;text-align:center;padding-top:20%%"><h1>%s</h1><p>%s</p></body></html>\n' \
            "$title" "$title" "$text" > "$www/pages/$name.html"
    done
}

make_services() {
    local www=$1
    rm -rf "$www/twitter" "$www/youtube" "$www/flickr" "$www/picasa" "$www/media" "$www/pages"
    make_pages "$www"
    make_twitter "$www"
    make_youtube "$www"
    make_flickr "$www"
    make_picasa "$www"
}
