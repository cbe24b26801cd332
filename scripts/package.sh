#!/usr/bin/env bash
# Builds the Debian package velmora_<version>_<arch>.deb from debian/ with dpkg-buildpackage -b,
# in a copy of the tree under build-package/<arch>/ (the package lands there; build/ and the
# work tree are left alone), then checks it with lintian (no error allowed) and appstreamcli.
#   scripts/package.sh                 the machine's own architecture
#   scripts/package.sh --test          and then install it, run `velmora --preview` from the
#                                      installed paths and remove it (root only: skipped otherwise)
#   scripts/package.sh --arch arm64    cross-build it with Debian's multiarch, then cross-build the
#                                      core suites into build-arm64/ and run them under qemu
#   -j N                               build with N jobs (default: every core)
# Installs what it needs itself; --arch arm64 adds the arm64 architecture to dpkg and installs
# the cross compiler, qemu-user-static and Qt's :arm64 development packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

arch=$(dpkg --print-architecture)
test_install=false
jobs=$(nproc)
while [ $# -gt 0 ]; do
    case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --arch) arch=$2; shift 2 ;;
    --arch=*) arch=${1#--arch=}; shift ;;
    --test) test_install=true; shift ;;
    *) echo "usage: $0 [--arch ARCH] [--test] [-j N]" >&2; exit 2 ;;
    esac
done
build_arch=$(dpkg --print-architecture)
cross=false
[ "$arch" = "$build_arch" ] || cross=true
if $cross && $test_install; then
    echo "--test installs the package on this machine: only for its own architecture" >&2
    exit 2
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
install_missing() {
    local missing=() p
    for p in "$@"; do installed "$p" || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What the normal build needs, the packaging tools among it.
bash scripts/install-deps.sh
# The build dependencies as debian/control names them, for the host architecture.
build_deps=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control | sed '1s/^Build-Depends://;$d' \
    | tr ',' '\n' | sed 's/[[:space:]]//g; s/(.*)//; /^$/d; /^debhelper-compat/d')
if $cross; then
    dpkg --print-foreign-architectures | grep -qx "$arch" || {
        $sudo dpkg --add-architecture "$arch"
        $sudo apt-get update -qq
    }
    host_deps=()
    for p in $build_deps; do
        # Tools run on this machine; libraries and their development files are the host's.
        case "$p" in cmake | ninja-build | librsvg2-bin) host_deps+=("$p") ;; *) host_deps+=("$p:$arch") ;; esac
    done
    # The core suites' run-time plugins (SQLite driver, offscreen platform) and the emulator.
    install_missing "crossbuild-essential-$arch" qemu-user-static "${host_deps[@]}" \
        "libqt6sql6-sqlite:$arch" "qt6-qpa-plugins:$arch"
else
    # shellcheck disable=SC2086
    install_missing $build_deps
fi

# Installs the package, runs `velmora --preview` from the installed paths with no path given but
# the output and storage folders, checks what it wrote, and removes the package. One at a time on
# a machine: engineers share machines, and dpkg has one database.
install_test() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "package install test skipped: it installs and removes velmora on this machine," \
            "which needs root (CI runs it as root)"
        return 0
    fi
    exec 9>/var/lock/velmora-package-test.lock
    flock 9
    if installed velmora; then
        echo "velmora $(dpkg-query -W -f='${Version}' velmora) is installed on this machine:" \
            "remove it (apt-get purge velmora) before the package test, which removes it" >&2
        return 1
    fi
    local work
    work=$(mktemp -d /tmp/velmora-package-test.XXXXXX)
    # shellcheck disable=SC2064 # the folder is known now; the trap runs after this function
    trap "apt-get purge -y -qq velmora >/dev/null 2>&1 || true; rm -rf '$work'" EXIT
    apt-get install -y -qq --no-install-recommends "$deb" >"$work/install.log" 2>&1 || {
        cat "$work/install.log" >&2
        return 1
    }
    local f
    for f in /usr/bin/velmora /usr/share/velmora/assets/QXApp.json /usr/share/applications/org.velmora.velmora.desktop \
        /usr/share/metainfo/org.velmora.velmora.metainfo.xml \
        /usr/share/icons/hicolor/48x48/apps/org.velmora.velmora.png \
        /usr/share/icons/hicolor/scalable/apps/org.velmora.velmora.svg; do
        [ -e "$f" ] || { echo "package test: $f is not installed" >&2; return 1; }
    done
    # The installed program must not fall back on the trees it was built from.
    if grep -qaF -e "$root" -e "$out" /usr/bin/velmora; then
        echo "package test: /usr/bin/velmora names the tree it was built in" >&2
        return 1
    fi
    # From an empty folder, with a clean environment and a content server that refuses: the
    # pages come from the sample artist under /usr/share alone.
    # Every outside service's host (each --*-host option the program lists) refuses too: the
    # test sends nothing past this machine.
    mkdir -p "$work/cwd" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    local nowhere=127.0.0.1:9 option kind hosts=()
    while read -r option kind; do
        case "$kind" in
        "<URL>") hosts+=("$option" "http://$nowhere") ;;
        *) hosts+=("$option" "$nowhere") ;;
        esac
    done < <(velmora --help 2>&1 | grep -oE -- '--[a-z-]+-host <[A-Z]+>')
    if [ ${#hosts[@]} -eq 0 ]; then
        echo "package test: velmora --help lists no host options" >&2
        return 1
    fi
    (cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$work/runtime" velmora --preview "$work/preview" \
        --storage-dir "$work/storage" --content-server "http://$nowhere/content/" "${hosts[@]}" \
        --log-file "$work/velmora.log") \
        >"$work/preview.out" 2>&1 || {
        cat "$work/preview.out" "$work/velmora.log" >&2
        echo "package test: velmora --preview failed" >&2
        return 1
    }
    local page size pages=0
    for page in home music biography sites more songDetails songLyrics; do
        size=$(identify -format '%wx%h' "$work/preview/$page.png" 2>/dev/null || true)
        if [ "$size" != 480x800 ]; then
            echo "package test: $page.png is '${size:-missing}', not 480x800" >&2
            return 1
        fi
        pages=$((pages + 1))
    done
    cmp -s /usr/share/velmora/assets/QXApp.json "$work/storage/assets/QXApp.json" || {
        echo "package test: storage was not filled from /usr/share/velmora/assets" >&2
        return 1
    }
    apt-get purge -y -qq velmora >/dev/null
    if [ -e /usr/bin/velmora ] || [ -e /usr/share/velmora ] || installed velmora; then
        echo "package test: velmora is still there after its removal" >&2
        return 1
    fi
    echo "package test: installed, rendered $(find "$work/preview" -name '*.png' | wc -l) pages" \
        "from /usr/share/velmora (the $pages checked at 480x800) and removed"
}

# Cross-builds the core suites (the ctest label "core") into build-<arch>/ and runs them under
# qemu-user, with the services scripts/test.sh provides. Every program of that architecture runs
# through build-<arch>/qemu-run, which preloads scripts/qemu/nopidfd.c (why: there).
cross_suites() {
    local dir=$root/build-$arch gnu cpu started
    gnu=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)
    cpu=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null)
    mkdir -p "$dir"
    "$gnu-gcc" -O2 -Wall -Wextra -Werror -shared -fPIC -o "$dir/qemu-nopidfd.so" \
        "$root/scripts/qemu/nopidfd.c" -ldl
    printf '#!/bin/sh\nexec /usr/bin/qemu-%s-static -E LD_PRELOAD=%s "$@"\n' \
        "$cpu" "$dir/qemu-nopidfd.so" >"$dir/qemu-run"
    chmod +x "$dir/qemu-run"
    cat >"$dir/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $cpu)
set(CMAKE_C_COMPILER $gnu-gcc)
set(CMAKE_CXX_COMPILER $gnu-g++)
set(PKG_CONFIG_EXECUTABLE $gnu-pkg-config)
set(CMAKE_CROSSCOMPILING_EMULATOR $dir/qemu-run)
TOOLCHAIN
    started=$(date +%s)
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$dir/configure.log" 2>&1 || {
        cat "$dir/configure.log" >&2
        return 1
    }
    cmake --build "$dir" -j "$jobs" --target velmora_core_suites >"$dir/build.log" 2>&1 || {
        tail -n 40 "$dir/build.log" >&2
        echo "the $arch core suites did not build: $dir/build.log" >&2
        return 1
    }
    echo "built the $arch core suites in $(($(date +%s) - started)) s"
    started=$(date +%s)
    VELMORA_TEST_BUILD_DIR=$dir bash scripts/test.sh -L core -j "$jobs"
    echo "ran the $arch core suites under qemu in $(($(date +%s) - started)) s"
}

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
project_version=$(sed -n 's/^project(Velmora VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
if [ "$version" != "$project_version" ]; then
    echo "debian/changelog is at $version but CMakeLists.txt at $project_version" >&2
    exit 1
fi

# A copy of the tree as git sees it (uncommitted changes too), so that the build's own files
# (obj-*/, debian/velmora/, ...) and its results stay out of the work tree.
out=$root/build-package/$arch
stage=$out/velmora-$version
rm -rf "$out"
mkdir -p "$stage"
git ls-files -z --cached --others --exclude-standard \
    | (cd "$root" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) \
    | tar -C "$root" --null -T - -cf - | tar -C "$stage" -xf -

started=$(date +%s)
profiles=nocheck
options="nocheck parallel=$jobs"
dpkg_args=(-b -us -uc "-P$profiles")
if $cross; then
    profiles=cross,nocheck
    dpkg_args=(-b -us -uc "-a$arch" "-P$profiles")
fi
echo "building velmora_${version}_$arch.deb in $out"
if ! (cd "$stage" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage "${dpkg_args[@]}") \
    >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log" >&2
    echo "the package's build failed: $out/build.log" >&2
    exit 1
fi
deb=$out/velmora_${version}_$arch.deb
[ -f "$deb" ] || { echo "no $deb after the build" >&2; exit 1; }
echo "built $(basename "$deb") in $(($(date +%s) - started)) s: $(stat -c %s "$deb") bytes," \
    "$(dpkg-deb -f "$deb" Installed-Size) KiB installed"

# lintian: any error fails; warnings and the rest are shown.
lintian_args=(--fail-on error --display-info)
[ "$(id -u)" -ne 0 ] || lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" >"$out/lintian.log" 2>&1 || {
    cat "$out/lintian.log" >&2
    echo "lintian reports errors: $out/lintian.log" >&2
    exit 1
}
echo "lintian: no error, $(grep -c '^W:' "$out/lintian.log" || true) warnings," \
    "$(grep -c '^I:' "$out/lintian.log" || true) info"
sed 's/^/  /' "$out/lintian.log"

# AppStream: the metainfo with its desktop entry and icons, as installed.
tree=$out/tree
dpkg-deb -x "$deb" "$tree"
appstreamcli validate --no-net --pedantic "$tree/usr/share/metainfo/org.velmora.velmora.metainfo.xml"
appstreamcli validate-tree --no-net "$tree"
desktop-file-validate "$tree/usr/share/applications/org.velmora.velmora.desktop"

if $cross; then
    cross_suites
elif $test_install; then
    install_test
fi
