#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf with FreeType,
# SDL2_mixer, SQLite, JsonCpp, TinyXML-2) with Emscripten, from Debian's source packages
# of the suites this machine installs from.
#
#   tools/web/webdeps.sh            builds what is missing, prints the install prefix last
#   tools/web/webdeps.sh --prefix   prints the prefix the current versions would use (no build)
#
# The result lands in $ONESTROKE_WEB_DEPS (default ~/.cache/onestroke/webdeps)/KEY, where KEY
# names the Emscripten version, every source package's version and a digest of this
# script, so a new Debian revision or a changed flag builds afresh and an unchanged set is
# reused without touching the network. Only what the game needs is built: PNG through
# stb_image, MP3 through dr_mp3 and WAV, FreeType without its automatic hinter, HarfBuzz, PNG, zlib, bzip2 and
# Brotli, SQLite with only the SQL the game speaks (no threads, extensions, triggers, views,
# virtual tables, WAL, ...), SDL without joysticks, sensors, the C library's iconv or its
# software renderer.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="${ONESTROKE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/onestroke/webdeps}"
jobs="${ONESTROKE_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

# Debian source package names, in build order (FreeType before SDL2_ttf).
packages=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 libjsoncpp tinyxml2)

# Emscripten's JavaScript tools need acorn, which Debian ships outside Node's own module path
# when Node itself comes from elsewhere.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

die() {
    echo "webdeps: $*" >&2
    exit 1
}

command -v emcc >/dev/null || die "emcc not found (install Debian's emscripten package)"
command -v dpkg-source >/dev/null || die "dpkg-source not found (install dpkg-dev)"

# A private apt set-up: deb-src entries for the same archives and suites as the machine's
# own deb entries, with their own index folder, so the system's apt state stays untouched.
apt_dir="$root/apt"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root")

write_sources() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    python3 "$here/deb_src_sources.py" "$apt_dir/sources.list.d/debian-src.sources"
}

refresh_index() {
    write_sources
    apt-get "${apt_opts[@]}" -qq update >/dev/null || die "could not read the deb-src index (network?)"
}

# Newest version of each source package in the private index, "name=version" one a line.
source_versions() {
    local p v
    for p in "${packages[@]}"; do
        v=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$p" 2>/dev/null |
            sed -n 's/^Version: //p' | sort -V | tail -n 1)
        [ -n "$v" ] || return 1
        printf '%s=%s\n' "$p" "$v"
    done
}

emcc_version=$(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p')
[ -n "$emcc_version" ] || emcc_version=unknown

[ -d "$apt_dir/lists" ] && ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1 || refresh_index
versions=$(source_versions) || {
    refresh_index
    versions=$(source_versions) || die "a source package is missing from the deb-src index"
}
digest=$( (printf '%s\n' "$emcc_version" "$versions"; cat "$0") | sha256sum | cut -c1-12)
prefix="$root/emscripten-$emcc_version-$digest"

if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

start=$(date +%s)
work="$root/work-$digest"
# Only this set's own leftovers go: the cache is shared, and another checkout may be building
# a different set beside this one right now.
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log="$work/build.log"
echo "webdeps: building into $prefix (log: $log)" >&2

fetch() {
    (cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only $(printf '%s\n' "$versions") \
        >>"$log" 2>&1)
}
fetch || { refresh_index && fetch; } || die "apt-get source failed (see $log)"
for dsc in "$work"/src/*.dsc; do
    (cd "$work/src" && dpkg-source --no-check -x "$(basename "$dsc")" >>"$log" 2>&1) ||
        die "could not unpack $dsc"
done

srcdir() {
    local d
    d=$(find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
    [ -n "$d" ] || die "no unpacked source for $1"
    echo "$d"
}

# Each library is compiled file by file, in parallel, straight into a static archive: the
# libraries' own configure steps would link a test program for every check, seconds each
# with Emscripten, and every answer for this one target is known beforehand (SDL ships its
# Emscripten configuration header).
flags="-Oz"
mkdir -p "$prefix/include" "$prefix/lib"
archive() {
    local name=$1 cflags=$2
    shift 2
    local out="$work/obj/$name"
    echo "webdeps: $name ($# files)" >&2
    mkdir -p "$out"
    printf '%s\n' "$@" | CFLAGS_ONE="$flags $cflags" OUT="$out" xargs -P "$jobs" -n 1 sh -c \
        'o="$OUT/$(printf %s "$1" | sha1sum | cut -c1-8)-$(basename "${1%.*}").o"; exec emcc $CFLAGS_ONE -c "$1" -o "$o"' _ \
        >>"$log" 2>&1 || die "compiling $name failed (see $log)"
    rm -f "$prefix/lib/lib$name.a"
    emar rcs "$prefix/lib/lib$name.a" "$out"/*.o || die "archiving $name failed"
}

# SDL2: the parts an Emscripten build has (its audio, video, joystick, power, locale,
# filesystem back-ends; OpenGL ES 2 and software renderers; no threads).
build_sdl2() {
    local sdl d sdl_files
    sdl="$(srcdir libsdl2)"
    # The game has no use for joysticks or motion sensors, and SDL's own UTF-8/16/32 converter
    # is all it needs: the C library's iconv brings tables for every East Asian legacy encoding
    # (150 kB of the download).
    sed -i -e '/^#define HAVE_ICONV/d' -e 's/^#define SDL_JOYSTICK_EMSCRIPTEN 1/#define SDL_JOYSTICK_DISABLED 1/' \
        -e 's/^#define SDL_SENSOR_DUMMY 1/#define SDL_SENSOR_DISABLED 1/' "$sdl/include/SDL_config_emscripten.h"
    sdl_files=()
    for d in "" atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
        filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm \
        loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render \
        render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer \
        timer/unix video video/emscripten video/yuv2rgb; do
        sdl_files+=("$sdl/src/$d"/*.c)
    done
    # Nor for the blitters of scaled or modulated copies between every pair of formats (the
    # canvas is drawn by the GLES2 renderer; copies between surfaces keep SDL's general ones),
    # RGB565, run-length encoded surfaces, or YUV video textures; nor for the blended, one-bit
    # and 32-bit converting blitters: the game only copies text lines into their block (a
    # plain copy) and hands its pictures to the renderer as the decoder made them (32-bit
    # RGBA, which WebGL takes as it is); a conversion that still happens (a picture without
    # alpha, a screenshot) goes through SDL's general blitter. The blitters from 8-bit
    # surfaces stay for grey or palette pictures. No software
    # renderer either: it was the fallback for a browser without WebGL, and drew the canvas
    # through a 2D context pixel by pixel; such a browser now gets words on the page
    # (index.html) instead of a game at a few frames a second.
    archive SDL2 "-I$sdl/include -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0 \
        -DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_0=0 -DSDL_VIDEO_RENDER_SW=0" "${sdl_files[@]}"
    mkdir -p "$prefix/include/SDL2"
    cp "$sdl"/include/*.h "$prefix/include/SDL2/"
}

# FreeType with TrueType, its hinting and the smooth renderer only; no compressed fonts, no
# HarfBuzz, PNG, zlib, bzip2 or Brotli. No automatic hinter either: both fonts carry their
# own hinting programs, which FreeType runs at the game's normal hinting, so the hinter
# never ran (32 kB of code).
build_freetype() {
    local ft f option ft_files
    ft="$(srcdir freetype)"
    cat >"$ft/include/freetype/config/ftmodule.h" <<'EOF_FT'
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
EOF_FT
    # Nor what the game's two fonts (plain TrueType outlines, cmap format 4, no variations,
    # embedded bitmaps, colour layers or SVG glyphs) and SDL_ttf (grey rendering, no glyph
    # names) never reach: glyph names and their Adobe list (psnames), Mac resource forks,
    # incremental loading, LCD filtering, the other cmap formats. The bytecode interpreter and
    # its minimal subpixel mode (interpreter version 40) stay: they shape every glyph.
    for option in FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_SUBPIXEL_RENDERING \
        FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS \
        FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
        TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES \
        TT_CONFIG_OPTION_SFNT_NAMES TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF \
        TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8 \
        TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14; do
        grep -q "^#define $option\b" "$ft/include/freetype/config/ftoption.h" || die "FreeType has no option $option"
        sed -i "s|^#define $option\b|/* left out: #define $option */|" "$ft/include/freetype/config/ftoption.h"
    done
    ft_files=()
    for f in ftsystem ftinit ftdebug ftbase ftbbox ftbitmap ftglyph ftstroke ftsynth ftmm ftfstype ftgasp; do
        ft_files+=("$ft/src/base/$f.c")
    done
    ft_files+=("$ft/src/truetype/truetype.c" "$ft/src/sfnt/sfnt.c" "$ft/src/smooth/smooth.c")
    archive freetype "-DFT2_BUILD_LIBRARY -I$ft/include" "${ft_files[@]}"
    cp -r "$ft/include/." "$prefix/include/freetype2/"
}

build_sdl2_image() {
    local img f img_files
    img="$(srcdir libsdl2-image)"
    # Every format's file: the ones left out compile to stubs that say so.
    img_files=()
    for f in "$img"/IMG*.c; do
        [ "$(basename "$f")" = IMG_WIC.c ] || img_files+=("$f")
    done
    archive SDL2_image "-I$prefix/include/SDL2 -DLOAD_PNG -DUSE_STBIMAGE" "${img_files[@]}"
    cp "$img/SDL_image.h" "$prefix/include/SDL2/"
}

build_sdl2_ttf() {
    local ttf
    ttf="$(srcdir libsdl2-ttf)"
    archive SDL2_ttf "-I$prefix/include/SDL2 -I$prefix/include/freetype2 -DTTF_USE_HARFBUZZ=0" "$ttf/SDL_ttf.c"
    cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"
}

build_sdl2_mixer() {
    local mix
    mix="$(srcdir libsdl2-mixer)"
    archive SDL2_mixer "-I$prefix/include/SDL2 -I$mix/include -I$mix/src -I$mix/src/codecs -DMUSIC_WAV \
        -DMUSIC_MP3_DRMP3" "$mix"/src/*.c "$mix"/src/codecs/*.c
    cp "$mix/include/SDL_mixer.h" "$prefix/include/SDL2/"
}

build_jsoncpp() {
    local json
    json="$(srcdir libjsoncpp)"
    archive jsoncpp "-std=c++17 -I$json/include" "$json"/src/lib_json/*.cpp
    cp -r "$json/include/json" "$prefix/include/"
}

build_tinyxml2() {
    local xml
    xml="$(srcdir tinyxml2)"
    archive tinyxml2 "-std=c++17" "$xml/tinyxml2.cpp"
    cp "$xml/tinyxml2.h" "$prefix/include/"
}

# SQLite's source tree makes its single-file form with host tools (lemon, tclsh); that file
# is then compiled for the browser. The game's SQL is plain tables, subqueries, one
# attached pack, casts and two pragmas (quick_check, table_info): the grammar and the code
# of everything else (triggers, views, virtual tables, window functions, common table
# expressions, ALTER, ANALYZE, EXPLAIN, foreign keys, upserts, WAL, date and time
# functions, ...) are left out when the single file is made, so the parser shrinks too.
# So are the rest of the grammar it never writes (compound selects, AUTOINCREMENT, CHECK,
# blob and hex literals, the other pragmas) and planner shortcuts that only pay on
# tables far larger than its 450 levels (automatic indexes, LIKE/OR/BETWEEN rewrites, the
# copy-a-whole-table and truncate shortcuts); temporary tables stay in memory.
build_sqlite3() {
    local sqlite_omit sq
    sqlite_omit="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_JSON -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
        -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE \
        -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_DECLTYPE -DSQLITE_MAX_EXPR_DEPTH=0 \
        -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE -DSQLITE_OMIT_WINDOWFUNC \
        -DSQLITE_OMIT_CTE -DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_EXPLAIN \
        -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_UPSERT -DSQLITE_OMIT_WAL \
        -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_INCRBLOB \
        -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_DESERIALIZE \
        -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_CHECK \
        -DSQLITE_OMIT_COMPOUND_SELECT -DSQLITE_OMIT_HEX_INTEGER -DSQLITE_OMIT_TCL_VARIABLE \
        -DSQLITE_OMIT_FLAG_PRAGMAS -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS \
        -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA -DSQLITE_OMIT_COMPILEOPTION_DIAGS \
        -DSQLITE_OMIT_LOCALTIME -DSQLITE_UNTESTABLE -DSQLITE_OMIT_AUTORESET -DSQLITE_TEMP_STORE=3 \
        -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_LIKE_OPTIMIZATION \
        -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION"
    echo "webdeps: SQLite" >&2
    sq="$(srcdir sqlite3)"
    (mkdir -p "$work/sqlite-host" && cd "$work/sqlite-host" &&
        "$sq/configure" --disable-tcl --disable-readline >>"$log" 2>&1 &&
        make -j "$jobs" sqlite3.c OPT_FEATURE_FLAGS="$sqlite_omit" >>"$log" 2>&1) ||
        die "making sqlite3.c failed (see $log)"
    archive sqlite3 "$sqlite_omit" "$work/sqlite-host/sqlite3.c"
    cp "$work/sqlite-host/sqlite3.h" "$prefix/include/"
}

# In the order of the packages above: SDL2_ttf compiles against FreeType's headers.
build_sdl2
build_freetype
build_sdl2_image
build_sdl2_ttf
build_sdl2_mixer
build_sqlite3
build_jsoncpp
build_tinyxml2

printf '%s\n' "emscripten=$emcc_version" "$versions" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "webdeps: built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
