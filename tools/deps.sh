# Shared set-up of ./play and ./test: installs the Debian packages the build needs
# (only the missing ones, quietly), then configures and builds one preset.
# Sourced, not run.

ONESTROKE_PACKAGES=(
  g++ cmake make pkg-config
  libsqlite3-dev libjsoncpp-dev libtinyxml2-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-fonttools
  desktop-file-utils appstream dpkg-dev file  # the install tests: validators; dpkg-shlibdeps and file for cpack
  xvfb xauth  # xvfb-run (xauth is only its recommendation): the benchmarks' start in a real window
)
# Only for the static checks (./test tidy, and the checked run with CI=true): clang-tidy,
# and clang-format for the house style.
ONESTROKE_TIDY_PACKAGES=(clang-tidy clang-format)
# Only for ./test fuzz: clang with its libFuzzer and sanitizer runtimes.
ONESTROKE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The browser build's tools on top (Emscripten; dpkg-source and tclsh for the libraries'
# sources; pngquant and zopflipng for its pictures), and the browser its test drives.
ONESTROKE_WEB_PACKAGES=(emscripten dpkg-dev tcl python3 pngquant zopfli)
ONESTROKE_WEB_TEST_PACKAGES=(chromium)
# npm, for the Closure compiler below, only where no npm is on PATH: a Node.js of another
# origin brings its own, which Debian's package would conflict with.
ONESTROKE_CLOSURE_PACKAGES=(npm)

# With no arguments, the build's packages; otherwise the packages named.
onestroke_missing_packages() {
  local p
  [ $# -gt 0 ] || set -- "${ONESTROKE_PACKAGES[@]}"
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      printf '%s\n' "$p"
    fi
  done
}

onestroke_install_packages() {
  local missing
  missing=$(onestroke_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "missing packages and no sudo: $missing" >&2; return 1; fi
  fi
  echo "installing:" $missing >&2  # stdout is for what a function prints as its result
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null || return 1
}

# The checked build (CI=true, as on the CI machine) makes warnings errors and, in the
# default preset, runs the static checks beside the compiler. Both are cache settings,
# so the build folder is configured again when they change.
onestroke_strict() {
  if [ "${CI:-}" = "true" ]; then echo ON; else echo OFF; fi
}

# Shows a build log without the progress lines: warnings and errors with their context.
onestroke_show_log() {
  grep -v -E '^\[ *[0-9]+%\] (Building|Linking|Built|Generating)|^(Consolidate compiler generated dependencies|gmake)' "$1" >&2
}

onestroke_build() {
  local preset="${1:-default}"
  local dir=build
  [ "$preset" = "default" ] || dir="build-$preset"
  local strict tidy
  strict=$(onestroke_strict)
  tidy=OFF
  [ "$preset" = "default" ] && tidy=$strict
  mkdir -p "$dir"
  if ! grep -q "^ONESTROKE_STRICT:BOOL=$strict\$" "$dir/CMakeCache.txt" 2>/dev/null ||
     ! grep -q "^ONESTROKE_TIDY:BOOL=$tidy\$" "$dir/CMakeCache.txt" 2>/dev/null; then
    if ! cmake --preset "$preset" -DONESTROKE_STRICT="$strict" -DONESTROKE_TIDY="$tidy" >"$dir/configure.log" 2>&1; then
      cat "$dir/configure.log" >&2; return 1
    fi
  fi
  # Quiet when the build is clean; the log (less its progress lines) is shown when the
  # build fails or when it succeeded with warnings.
  if ! cmake --build --preset "$preset" -j "${ONESTROKE_JOBS:-$(nproc)}" >"$dir/build.log" 2>&1; then
    onestroke_show_log "$dir/build.log"; return 1
  fi
  if grep -q 'warning:' "$dir/build.log"; then
    echo "the build succeeded with warnings:" >&2
    onestroke_show_log "$dir/build.log"
  fi
  return 0
}

# Emscripten's Closure pass shortens the browser build's JavaScript by a third. It runs
# Google's Closure compiler of Emscripten's own time (Debian has none that reads today's
# JavaScript), installed once from npm into the cache beside the libraries; prints the
# compiler's path.
ONESTROKE_CLOSURE_VERSION=20220104.0.0
onestroke_closure_compiler() {
  local root="${ONESTROKE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/onestroke/webdeps}"
  local dir="$root/closure-compiler-$ONESTROKE_CLOSURE_VERSION"
  local bin="$dir/node_modules/.bin/google-closure-compiler"
  if [ -x "$bin" ] && "$bin" --version >/dev/null 2>&1; then
    echo "$bin"
    return 0
  fi
  command -v npm >/dev/null 2>&1 || onestroke_install_packages "${ONESTROKE_CLOSURE_PACKAGES[@]}" || return 1
  # Into a folder of its own first, so a broken download never looks like an installed one.
  rm -rf "$dir.partial" && mkdir -p "$dir.partial" || return 1
  if ! npm install --prefix "$dir.partial" --no-audit --no-fund --no-save --loglevel=error \
      "google-closure-compiler@$ONESTROKE_CLOSURE_VERSION" >/dev/null; then
    echo "could not install google-closure-compiler@$ONESTROKE_CLOSURE_VERSION from npm" >&2
    return 1
  fi
  rm -rf "$dir" && mv "$dir.partial" "$dir" && echo "$bin"
}

# Lighthouse, the web audit that bench/web_lighthouse.py runs on the browser build and
# its floor (a smoke run of it is in the checked run), pinned and installed once from npm
# into the cache beside the Closure compiler, like it; prints the command's path.
ONESTROKE_LIGHTHOUSE_VERSION=12.2.3
onestroke_lighthouse() {
  local root="${ONESTROKE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/onestroke/webdeps}"
  local dir="$root/lighthouse-$ONESTROKE_LIGHTHOUSE_VERSION"
  local bin="$dir/node_modules/.bin/lighthouse"
  if [ -x "$bin" ] && [ "$("$bin" --version 2>/dev/null)" = "$ONESTROKE_LIGHTHOUSE_VERSION" ]; then
    echo "$bin"
    return 0
  fi
  command -v npm >/dev/null 2>&1 || onestroke_install_packages "${ONESTROKE_CLOSURE_PACKAGES[@]}" || return 1
  rm -rf "$dir.partial" && mkdir -p "$dir.partial" || return 1
  if ! npm install --prefix "$dir.partial" --no-audit --no-fund --no-save --save-exact --loglevel=error \
      "lighthouse@$ONESTROKE_LIGHTHOUSE_VERSION" >/dev/null; then
    echo "could not install lighthouse@$ONESTROKE_LIGHTHOUSE_VERSION from npm" >&2
    return 1
  fi
  rm -rf "$dir" && mv "$dir.partial" "$dir" && echo "$bin"
}

# The browser build into build-web/ (dist/ is what a web server hosts), on the libraries
# tools/web/webdeps.sh builds once into its cache. Needs the desktop build (the level pack and
# the subset fonts come from build/Resources).
onestroke_build_web() {
  local dir=build-web prefix strict closure
  onestroke_install_packages "${ONESTROKE_WEB_PACKAGES[@]}" || return 1
  # Emscripten's JavaScript tools find Debian's node modules (acorn) here.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  prefix=$(tools/web/webdeps.sh) || return 1
  closure=$(onestroke_closure_compiler) || return 1
  strict=$(onestroke_strict)
  mkdir -p "$dir"
  if ! grep -q "^ONESTROKE_WEB_DEPS:PATH=$prefix\$" "$dir/CMakeCache.txt" 2>/dev/null ||
     ! grep -q "^ONESTROKE_CLOSURE_COMPILER:FILEPATH=$closure\$" "$dir/CMakeCache.txt" 2>/dev/null ||
     ! grep -q "^ONESTROKE_STRICT:BOOL=$strict\$" "$dir/CMakeCache.txt" 2>/dev/null; then
    if ! emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DONESTROKE_WEB_DEPS="$prefix" \
      -DONESTROKE_CLOSURE_COMPILER="$closure" \
      -DONESTROKE_HOST_BUILD="$PWD/build" -DONESTROKE_STRICT="$strict" >"$dir/configure.log" 2>&1; then
      cat "$dir/configure.log" >&2; return 1
    fi
  fi
  # As the desktop build: quiet when clean, the log shown on failure or with warnings.
  if ! cmake --build "$dir" -j "${ONESTROKE_JOBS:-$(nproc)}" >"$dir/build.log" 2>&1; then
    onestroke_show_log "$dir/build.log"; return 1
  fi
  if grep -q 'warning:' "$dir/build.log"; then
    echo "the browser build succeeded with warnings:" >&2
    onestroke_show_log "$dir/build.log"
  fi
}

# The static checks of .clang-tidy over the product code that the native build compiles
# (game, engine, host, tools, plug-ins), with its compile commands, so after
# onestroke_build default. Any finding fails. -Wno-error: compiler warnings are the
# compiler's to report, and -Werror would make clang's own (not g++'s) findings.
onestroke_tidy() {
  local jobs
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  if ! sed -n -E "s#^ *\"file\": \"($PWD/(Classes|engine|desktop|tools|plugins)/[^\"]*)\"\$#\\1#p" build/compile_commands.json |
      sort -u | xargs -P "$jobs" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-error >build/tidy.log 2>&1; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed [0-9]+ warnings|^Use -header-filter' build/tidy.log >&2
    echo "clang-tidy found the above (see .clang-tidy)" >&2
    return 1
  fi
}

# The house style (.clang-format) over every C++ file of the tree: any file clang-format
# would change fails, with its name and the first changes shown. `clang-format -i FILE`
# mends one.
onestroke_format_check() {
  local files
  files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find Classes engine host desktop web tools plugins tests bench fuzz -name '*.cpp' -o -name '*.h')
  # shellcheck disable=SC2086
  if ! clang-format --dry-run --Werror $files >build/format.log 2>&1; then
    grep -E '^[^ ].*: error:' build/format.log | sed -E 's/:[0-9]+:[0-9]+: error:.*//' | sort -u | sed 's/^/not in the house style: /' >&2
    head -n 40 build/format.log >&2
    echo "clang-format would change the files above (clang-format -i FILE mends one)" >&2
    return 1
  fi
}

# The same static checks over what only the browser build compiles: web/ and the files
# that stand in for plug-ins and HTTP there or take the place of a desktop form
# (SideWorkInline.cpp, MixerLibraryLinked.cpp), with the browser build's compile commands
# (after onestroke_build_web). clang-tidy is told what em++ knows: the target and
# Emscripten's system headers.
onestroke_tidy_web() {
  local sysroot
  sysroot="$(em-config CACHE)/sysroot"
  if ! sed -n -E "s#^ *\"file\": \"($PWD/(web/[^\"]*|engine/(src/[a-z]+|sdl)/[A-Za-z]+(Unavailable|Inline|Linked)\.cpp))\"\$#\1#p" \
      build-web/compile_commands.json | sort -u |
      xargs clang-tidy -p build-web --quiet --extra-arg=-Wno-error --extra-arg=--target=wasm32-unknown-emscripten \
        --extra-arg=--sysroot="$sysroot" --extra-arg=-isystem"$sysroot/include/compat" \
        --extra-arg=-D__EMSCRIPTEN__ >build-web/tidy.log 2>&1; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed [0-9]+ warnings|^Use -header-filter' build-web/tidy.log >&2
    echo "clang-tidy found the above in the browser build's files (see .clang-tidy)" >&2
    return 1
  fi
}

# Builds the libFuzzer targets (fuzz preset, build-fuzz/) and runs each for the given
# number of seconds on a working copy of its seed corpus. A finding stops the run: the
# input is left in build-fuzz/findings/NAME/ and belongs, once mended, in
# fuzz/regressions/NAME/, where the normal tests replay it.
onestroke_fuzz() {
  local seconds="${1:-60}"
  onestroke_build fuzz || return 1
  local target name work found=0
  for target in build-fuzz/bin/fuzz_*; do
    name=${target##*/fuzz_}
    work="build-fuzz/corpus/$name"
    mkdir -p "$work" "build-fuzz/findings/$name"
    cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
    [ -d "fuzz/regressions/$name" ] && cp -n fuzz/regressions/"$name"/* "$work"/ 2>/dev/null || true
    echo "fuzzing $name for $seconds s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$name/" "$work" >"build-fuzz/$name.log" 2>&1; then
      tail -n 40 "build-fuzz/$name.log" >&2
      echo "fuzz_$name found a failing input: build-fuzz/findings/$name/" >&2
      found=1
    else
      grep -E '^stat::(number_of_executed_units|new_units_added)' "build-fuzz/$name.log" | tr '\n' ' '
      echo
    fi
  done
  return "$found"
}
