#!/usr/bin/env bash
# One entry point for people and CI on Debian 12:
#   ./build.sh run     install what is missing, build, and fly the bundled track
#   ./build.sh test    install what is missing, build every configuration and run every test
#   ./build.sh bench   install what is missing, build in release mode and run the benchmarks
#   ./build.sh package install what is missing, build the Debian package, the Windows zips and
#                      installers into dist/, check them with lintian, fly the bundled track with
#                      each and install, upgrade and uninstall the win64 installer under Wine
# Run as root (or with sudo available) on a fresh machine; later runs install nothing.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
# ccache (when installed) keys on paths relative to the checkout, so another clone reuses its work.
export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true

RUN_PACKAGES=(ca-certificates cmake ninja-build g++ pkg-config qt6-base-dev nlohmann-json3-dev
              libboost1.74-dev libspeechd-dev libespeak-ng-dev espeak-ng-data zlib1g-dev
              libxcb1-dev)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" clang libclang-rt-14-dev llvm libgtest-dev libgmock-dev
               googletest g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev wine64 wine
               xvfb xauth xdotool imagemagick python3 libbenchmark-dev valgrind gawk locales dpkg-dev
               fakeroot file lintian help2man gzip zip unzip libxml2-utils chromium
               chromium-driver python3-selenium ccache nsis)
BENCH_PACKAGES=("${RUN_PACKAGES[@]}" libbenchmark-dev valgrind gawk libgtest-dev curl)
PACKAGE_PACKAGES=("${RUN_PACKAGES[@]}" g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev
                  wine64 wine dpkg-dev fakeroot file lintian help2man gzip zip unzip nsis)

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# configure DIR [cmake options...]
configure() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DLUMERIDAN_WERROR=ON "$@" >/dev/null
}

build() {
    ninja -C "$1" -j "$JOBS" >/dev/null || ninja -C "$1" -j 1
}

PASSED=0
FAILED=0
# Runs ctest in DIR, keeps its summary line and adds it to the totals.
run_ctest() {
    local dir=$1 label=$2
    shift 2
    local log="$dir/ctest.log"
    set +e
    ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$JOBS" "$@" >"$log" 2>&1
    local status=$?
    set -e
    local summary total failed
    summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
    if [ -z "$summary" ]; then
        cat "$log"
        echo "$label: ctest produced no summary"
        FAILED=$((FAILED + 1))
        return
    fi
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
    failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    [ "$status" -eq 0 ] || grep -E -A 200 'The following tests FAILED|\*\*\*Failed|Exception' "$log" | head -n 200
    echo "$label: $summary"
    PASSED=$((PASSED + total - failed))
    FAILED=$((FAILED + failed))
}

# Runs every fuzz target of DIR for SECONDS each on its seed corpus; a crash counts as a failure.
run_fuzzers() {
    local dir=$1 seconds=$2
    local target name corpus
    for target in $(find "$dir/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort); do
        name=$(basename "$target")
        corpus=$(find "$ROOT/fuzz" -type d -name "$name" | head -n 1)
        local work="$dir/corpus/$name"
        mkdir -p "$work"
        if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            "$work" ${corpus:+"$corpus"} >"$dir/$name.log" 2>&1; then
            echo "fuzz $name: $(grep -E '^#[0-9]+.*DONE' "$dir/$name.log" | tail -n 1)"
            PASSED=$((PASSED + 1))
        else
            tail -n 60 "$dir/$name.log"
            echo "fuzz $name: FAILED"
            FAILED=$((FAILED + 1))
        fi
    done
}

command_run() {
    install_missing "${RUN_PACKAGES[@]}"
    # A newer compiler's new warning must not stop a user's build; CI keeps warnings as errors.
    configure build/release -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_TESTS=OFF -DLUMERIDAN_WERROR=OFF
    build build/release
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/release/app/qt/lumeridan ]; then
        run_dialog
    else
        echo "No display: flying data/tracks/EGLL_LFPG.csv over the bundled landmarks headless."
        build/release/tools/replay/lumeridan-replay --data-dir data --no-pauses \
            data/tracks/EGLL_LFPG.csv
    fi
}

# The dialog with both links ready to fly the bundled London-Paris track: a stand-in FSUIPC module
# replays it at four times real speed (so the climb is over by the first 120 s announcement), and
# the SimConnect replay substitute plays it sample by sample.
run_dialog() {
    local track=data/tracks/EGLL_LFPG.csv
    build/release/tools/fsuipc-standin/lumeridan-fsuipc-standin --track "$track" --speed 4 &
    local standin=$!
    trap 'kill $standin 2>/dev/null || true' EXIT
    echo "Lumeridan is open: press \"Set!\". With the defaults the first line comes after the"
    echo "120 s period; the simulator stand-in prints each line it is shown here."
    build/release/app/qt/lumeridan --data-dir data --replay-track "$track"
}

command_test() {
    install_missing "${TEST_PACKAGES[@]}"
    local fuzz_seconds=${FUZZ_SECONDS:-45}
    # The dialog's test checks number parsing under a locale with a decimal comma.
    locale -a 2>/dev/null | grep -qi '^de_DE.utf8$' || localedef -i de_DE -f UTF-8 de_DE.UTF-8 ||
        echo "de_DE.UTF-8 could not be made; the locale check will be skipped"

    echo "== debug build (g++, warnings as errors)"
    configure build/debug -DCMAKE_BUILD_TYPE=Debug -DLUMERIDAN_BENCH=ON
    build build/debug
    run_ctest build/debug "g++ debug"
    # Small inputs, so that the benchmark cannot rot; its figures are not judged here.
    if bench/run build/debug --quick >build/debug/bench-quick.log 2>&1; then
        echo "bench --quick: passed"
        PASSED=$((PASSED + 1))
    else
        tail -n 40 build/debug/bench-quick.log
        echo "bench --quick: FAILED"
        FAILED=$((FAILED + 1))
    fi

    echo "== AddressSanitizer + UndefinedBehaviorSanitizer (clang)"
    CC=clang CXX=clang++ configure build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLUMERIDAN_SANITIZE=address,undefined
    build build/asan
    run_ctest build/asan "asan+ubsan"

    echo "== ThreadSanitizer (clang)"
    # The Qt tests are left out here (Qt itself is not instrumented), so neither is Qt built.
    CC=clang CXX=clang++ configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLUMERIDAN_SANITIZE=thread -DLUMERIDAN_QT=OFF
    build build/tsan
    run_ctest build/tsan "tsan" -LE 'qt|uninstrumented'

    echo "== libFuzzer (${fuzz_seconds} s per target)"
    CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLUMERIDAN_SANITIZE=address,undefined -DLUMERIDAN_FUZZ=ON -DLUMERIDAN_TESTS=OFF \
        -DLUMERIDAN_QT=OFF
    build build/fuzz
    run_fuzzers build/fuzz "$fuzz_seconds"

    echo "== packages"
    if package_and_check >build/package.log 2>&1; then
        echo "package: passed ($(cd dist && echo lumeridan_*.deb Lumeridan-*.zip Lumeridan-*.exe))"
        PASSED=$((PASSED + 1))
    else
        tail -n 60 build/package.log
        echo "package: FAILED"
        FAILED=$((FAILED + 1))
    fi

    if [ -x .ci/windows ]; then
        echo "== Windows (mingw-w64 cross build, tests under Wine)"
        # Every test of the phase counts as it ended, passed or failed.
        local windows_passed=0 windows_failed=1
        .ci/windows || true
        read -r windows_passed windows_failed <build/windows-results ||
            echo "windows: no results"
        PASSED=$((PASSED + windows_passed))
        FAILED=$((FAILED + windows_failed))
    fi

    run_flightgear_e2e

    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
}

# The FlightGear link against the real simulator, where it is installed: its data is 1.8 GB, so
# CI goes without it. Both scripts use the debug build's programs.
run_flightgear_e2e() {
    local fgfs
    fgfs=$(command -v fgfs || true)
    [ -n "$fgfs" ] || [ ! -x /usr/games/fgfs ] || fgfs=/usr/games/fgfs
    if [ -z "$fgfs" ]; then
        echo "== FlightGear end to end: skipped (fgfs is not installed)"
        return 0
    fi
    echo "== FlightGear end to end ($fgfs)"
    install_missing xdotool imagemagick
    local script
    for script in flightgear flightgear-dialog; do
        if FGFS=$fgfs "tests/e2e/$script.sh" build/debug >"build/e2e-$script.log" 2>&1; then
            echo "$script: $(tail -n 1 "build/e2e-$script.log")"
            PASSED=$((PASSED + 1))
        else
            tail -n 30 "build/e2e-$script.log"
            echo "$script: FAILED"
            FAILED=$((FAILED + 1))
        fi
    done
}

command_bench() {
    install_missing "${BENCH_PACKAGES[@]}"
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_BENCH=ON -DLUMERIDAN_TESTS=OFF \
        -DLUMERIDAN_QT=OFF
    build build/bench
    bench/run build/bench "$@"
}

# Builds the packages into dist/: the Debian package from a release build, and a zip archive and
# an installer from a release cross build for each Windows architecture (only the programs are
# compiled there).
make_packages() {
    rm -f dist/lumeridan_*.deb dist/Lumeridan-*.zip dist/Lumeridan-*-setup.exe
    local linux=build/package/linux
    configure "$linux" -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_TESTS=OFF -DLUMERIDAN_PACKAGE=ON \
        -DLUMERIDAN_QT=ON
    build "$linux"
    (cd "$linux" && cpack -G DEB >cpack.log) || { cat "$linux/cpack.log"; return 1; }
    local arch dir
    for arch in x86_64 i686; do
        dir=build/package/windows-$arch
        configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-$arch.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_TESTS=OFF -DLUMERIDAN_QT=OFF \
            -DLUMERIDAN_PACKAGE=ON
        ninja -C "$dir" -j "$JOBS" Lumeridan lumeridan-cli lumeridan-data >/dev/null ||
            ninja -C "$dir" -j 1 Lumeridan lumeridan-cli lumeridan-data
        (cd "$dir" && cpack -G ZIP >cpack.log) || { cat "$dir/cpack.log"; return 1; }
        make_installer "$dir" "$(windows_arch_name "$arch")" dist
    done
}

# The project's version as BUILD_DIR was configured with it.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

windows_arch_name() {
    [ "$1" = x86_64 ] && echo win64 || echo win32
}

# make_installer BUILD_DIR win64|win32 OUT_DIR [VERSION [COMPRESSOR]]:
# OUT_DIR/Lumeridan-VERSION-ARCH-setup.exe from the build's install step (VERSION: the project's
# own; COMPRESSOR: NSIS's, solid LZMA by default).
make_installer() {
    local dir=$1 arch=$2 out=$3 version=${4:-} compressor=${5:-/SOLID lzma}
    [ -n "$version" ] || version=$(project_version "$dir")
    local files
    files=$(realpath "$dir")/installer
    rm -rf "$files"
    cmake --install "$dir" --prefix "$files/stage" --strip >/dev/null
    write_nsis_file_lists "$files/stage" "$files"
    cp "$ROOT/app/resources/lumeridan.ico" "$files/Lumeridan.ico"
    makensis -V2 -DVERSION="$version" -DARCH="$arch" -DFILES="$files" -DCOMPRESSOR="$compressor" \
        -DOUTFILE="$(realpath "$out")/Lumeridan-$version-$arch-setup.exe" \
        "$ROOT/packaging/Lumeridan.nsi"
}

# The installer's File commands and the uninstaller's Delete and RMDir commands for every file and
# folder under STAGE, so that the uninstaller removes exactly what was installed.
write_nsis_file_lists() {
    local stage=$1 out=$2 dir file
    local installed=$out/installed-files.nsh uninstalled=$out/uninstalled-files.nsh
    : >"$installed"
    : >"$uninstalled"
    while IFS= read -r dir; do
        echo "SetOutPath \"\$INSTDIR$(windows_path "$dir")\"" >>"$installed"
        while IFS= read -r file; do
            echo "File \"$stage/$dir/$file\"" >>"$installed"
            echo "Delete \"\$INSTDIR$(windows_path "$dir/$file")\"" >>"$uninstalled"
        done < <(cd "$stage/$dir" && find . -maxdepth 1 -type f -printf '%f\n' | sort)
    done < <(cd "$stage" && find . -type d | sort)
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while IFS= read -r dir; do
        echo "RMDir \"\$INSTDIR$(windows_path "$dir")\""
    done >>"$uninstalled"
}

# ./data/tracks -> \data\tracks
windows_path() {
    local path=${1#.}
    echo "${path//\//\\}"
}

# Flies the bundled London-Paris track with PROGRAM (a command line) from DIR, without
# --data-dir and with an empty user data directory, so that only the data installed beside the
# program can be found. Passes when lines were shown and no data file was missed.
fly_installed() {
    local dir=$1 track=$2
    shift 2
    local out=$dir/flight.out err=$dir/flight.err
    (cd "$dir" && HOME=$dir XDG_DATA_HOME=$dir/empty "$@" --link simconnect \
        --replay-track "$track" --range 20 --period 0 --exit-on-quit >"$out" 2>"$err") || {
        cat "$err"
        return 1
    }
    if grep -q "Cannot open data file" "$err" || ! grep -q " : \[" "$out"; then
        cat "$err" "$out"
        return 1
    fi
    echo "$(grep -c " : \[" "$out") lines shown by $(basename "${!#}")"
}

# The Debian package passes lintian and, unpacked into a scratch root, flies the bundled track
# from another directory; the win64 archive, unpacked, does the same under Wine.
package_and_check() {
    make_packages
    local deb
    deb=$(echo dist/lumeridan_*_amd64.deb)
    lintian --fail-on error --suppress-tags bogus-mail-host "$deb"
    local scratch=$ROOT/build/package/check
    rm -rf "$scratch"
    mkdir -p "$scratch/root" "$scratch/elsewhere"
    dpkg-deb -x "$deb" "$scratch/root"
    "$scratch/root/usr/bin/lumeridan-cli" --version
    "$scratch/root/usr/bin/lumeridan-data" --version
    [ -f "$scratch/root/usr/share/man/man1/lumeridan-data.1.gz" ]
    # The replay's pictures come from its helper program under /usr/lib/lumeridan.
    printf '51.40,-0.38,3000,140\n' >"$scratch/one.csv"
    "$scratch/root/usr/bin/lumeridan-replay" --data-dir "$scratch/root/usr/share/lumeridan/data" \
        --no-pauses --suppress-below 0 --picture "$scratch/pictures" "$scratch/one.csv" >/dev/null
    ls "$scratch/pictures"/*.png >/dev/null
    fly_installed "$scratch/elsewhere" "$scratch/root/usr/share/lumeridan/data/tracks/EGLL_LFPG.csv" \
        "$scratch/root/usr/bin/lumeridan-cli"

    unzip -q dist/Lumeridan-*-win64.zip -d "$scratch/win64"
    # The 32-bit programs cannot run here: that archive is only checked for them.
    [ "$(unzip -Z1 dist/Lumeridan-*-win32.zip | grep -c -E '/(Lumeridan|lumeridan-cli)\.exe$')" = 2 ]
    unzip -Z1 dist/Lumeridan-*-win32.zip | grep -q '/lumeridan-data\.exe$'
    unzip -Z1 dist/Lumeridan-*-win64.zip | grep -q '/lumeridan-data\.exe$'
    local folder
    folder=$(echo "$scratch"/win64/Lumeridan-*-win64)
    export WINEDEBUG=-all WINEPREFIX=$scratch/wine-prefix WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1
    wineboot -i >/dev/null 2>&1 </dev/null
    local status=0
    fly_installed "$scratch/elsewhere" "$folder/data/tracks/EGLL_LFPG.csv" \
        wine "$folder/lumeridan-cli.exe" || status=1
    speak_under_wine "$scratch/elsewhere" "$folder" || status=1
    # The 32-bit installer cannot run here either: it is only checked for being one.
    file dist/Lumeridan-*-win32-setup.exe | grep -q 'PE32 executable.*Nullsoft' || status=1
    install_under_wine "$scratch" build/package/windows-x86_64 || status=1
    wineserver -k >/dev/null 2>&1 || true
    return $status
}

# The win64 installer under Wine, in the package check's prefix (where Wine runs elevated, so a
# plain install is for all users): silent over an older build, with the programs, the shortcut and
# the uninstall entry there, the pilot's settings in %APPDATA%\Lumeridan kept and the simulator's
# list holding one entry; the silent uninstall takes all that away but the settings; and the same
# per user with /CURRENTUSER.
install_under_wine() {
    local scratch=$1 build=$2
    local version older setup
    version=$(project_version "$build")
    setup=$(echo dist/Lumeridan-"$version"-win64-setup.exe)
    make_installer "$build" win64 "$scratch" 0.0.0.1 zlib
    older=$scratch/Lumeridan-0.0.0.1-win64-setup.exe
    local appdata localappdata
    appdata=$(wine_folder APPDATA)
    localappdata=$(wine_folder LOCALAPPDATA)
    local settings=$appdata/Lumeridan/Lumeridan.ini launchList=$appdata/Microsoft/FSX/exe.xml
    mkdir -p "$appdata/Lumeridan" "$appdata/Microsoft/FSX"
    printf '[Settings]\r\nScanRange=77\r\n' >"$settings"
    local machine='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumeridan'
    local programs=$WINEPREFIX/drive_c/Program\ Files/Lumeridan
    local menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
    wine "$older" /S
    [ "$(uninstall_value "$machine" DisplayVersion)" = 0.0.0.1 ] ||
        { echo "the older build is not installed"; return 1; }
    wine "$setup" /S
    check_installed "$build" "$programs" "$machine" "$version" "$menu" || return 1
    grep -q ScanRange=77 "$settings" || { echo "the upgrade lost the settings"; return 1; }
    [ "$(grep -c '<Name>Lumeridan</Name>' "$launchList")" = 1 ] ||
        { cat "$launchList"; echo "not one entry in exe.xml"; return 1; }
    wine "$programs/Uninstall Lumeridan.exe" /S
    check_uninstalled "$programs" "$machine" "$menu" || return 1
    grep -q ScanRange=77 "$settings" || { echo "the uninstaller took the settings"; return 1; }
    ! grep -q '<Name>Lumeridan</Name>' "$launchList" || { echo "exe.xml kept our entry"; return 1; }

    local user='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumeridan'
    wine "$setup" /S /CURRENTUSER
    check_installed "$build" "$localappdata/Programs/Lumeridan" "$user" "$version" \
        "$appdata/Microsoft/Windows/Start Menu/Programs" || return 1
    wine "$localappdata/Programs/Lumeridan/Uninstall Lumeridan.exe" /S
    check_uninstalled "$localappdata/Programs/Lumeridan" "$user" \
        "$appdata/Microsoft/Windows/Start Menu/Programs" || return 1
    echo "installer under Wine: installed, upgraded and uninstalled, for all users and per user"
}

# A Windows folder of the prefix's user (APPDATA, LOCALAPPDATA) as a path here.
wine_folder() {
    winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"
}

# uninstall_value KEY NAME: the value's text ("" when there is none).
uninstall_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

# check_installed BUILD FOLDER KEY VERSION MENU: FOLDER holds the release build's install step and
# the uninstaller, nothing else; KEY is the entry for VERSION; MENU has the shortcut.
check_installed() {
    local build=$1 folder=$2 key=$3 version=$4 menu=$5
    diff <(cd "$build/installer/stage" && find . -type f | sort) \
        <(cd "$folder" && find . -type f ! -name 'Uninstall Lumeridan.exe' | sort) ||
        { echo "$folder is not the installed tree"; return 1; }
    [ -f "$folder/Uninstall Lumeridan.exe" ] || { echo "no uninstaller in $folder"; return 1; }
    [ -f "$menu/Lumeridan.lnk" ] || { echo "no shortcut in $menu"; return 1; }
    [ "$(uninstall_value "$key" DisplayVersion)" = "$version" ] &&
        [ "$(uninstall_value "$key" Publisher)" = "The Lumeridan developers" ] &&
        [ -n "$(uninstall_value "$key" EstimatedSize)" ] &&
        uninstall_value "$key" UninstallString | grep -q Uninstall ||
        { wine reg query "$key"; echo "the uninstall entry $key is wrong"; return 1; }
}

# The uninstaller runs from a copy of itself, in the background: its folder going is its end.
check_uninstalled() {
    local folder=$1 key=$2 menu=$3 tries=0
    while [ -e "$folder" ] && [ $tries -lt 60 ]; do
        sleep 0.5
        tries=$((tries + 1))
    done
    [ ! -e "$folder" ] || { find "$folder"; echo "the uninstaller left $folder"; return 1; }
    [ ! -e "$menu/Lumeridan.lnk" ] || { echo "the uninstaller left the shortcut"; return 1; }
    ! wine reg query "$key" >/dev/null 2>&1 || { echo "the uninstaller left $key"; return 1; }
}

# The Windows voice (SAPI) under Wine: a short flight narrated into a WAV file either gives a WAV
# or says "Speech unavailable", and never crashes.
speak_under_wine() {
    local dir=$1 folder=$2
    printf '51.5,-0.25,32000,90\n51.5,-0.25,32000,90\n' >"$dir/parked.csv"
    rm -f "$dir/narration.wav"
    (cd "$dir" && wine "$folder/lumeridan-cli.exe" --link simconnect --replay-track parked.csv \
        --range 20 --suppress-below 0 --period 0 --exit-on-quit --no-sim-text \
        --speech-wav narration.wav >"$dir/speech.out" 2>"$dir/speech.err") || {
        cat "$dir/speech.err"
        return 1
    }
    if [ "$(head -c 4 "$dir/narration.wav" 2>/dev/null)" = RIFF ]; then
        echo "SAPI under Wine: $(stat -c %s "$dir/narration.wav") bytes of narration"
    elif grep -q "Speech unavailable" "$dir/speech.err"; then
        echo "SAPI under Wine: Speech unavailable, and the flight went on"
    else
        cat "$dir/speech.err"
        return 1
    fi
}

command_package() {
    install_missing "${PACKAGE_PACKAGES[@]}"
    package_and_check
    ls -l dist
}

case "${1:-}" in
run) command_run ;;
test) command_test ;;
bench) shift; command_bench "$@" ;;
package) command_package ;;
*)
    echo "usage: $0 run|test|bench|package" >&2
    exit 2
    ;;
esac
