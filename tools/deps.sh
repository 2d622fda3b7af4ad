# Shared set-up of ./play and ./test: installs the Debian packages the build needs
# (only the missing ones, quietly), then configures and builds one preset.
# Sourced, not run.

ONESTROKE_PACKAGES=(
  g++ cmake make pkg-config
  libsqlite3-dev libjsoncpp-dev libtinyxml2-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-fonttools
)
# Only for the static checks (./test tidy, and the checked run with CI=true).
ONESTROKE_TIDY_PACKAGES=(clang-tidy)

# The browser build's tools on top (Emscripten; dpkg-source and tclsh for the libraries'
# sources), and the browser its test drives.
ONESTROKE_WEB_PACKAGES=(emscripten dpkg-dev tcl python3)
ONESTROKE_WEB_TEST_PACKAGES=(chromium)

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
  echo "installing:" $missing
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null || return 1
}

# The checked build (CI=true, as on the CI machine) makes warnings errors; the choice is
# a cache setting, so the build folder is configured again when it changes.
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
  local strict
  strict=$(onestroke_strict)
  mkdir -p "$dir"
  if ! grep -q "^ONESTROKE_STRICT:BOOL=$strict\$" "$dir/CMakeCache.txt" 2>/dev/null; then
    if ! cmake --preset "$preset" -DONESTROKE_STRICT="$strict" >"$dir/configure.log" 2>&1; then
      cat "$dir/configure.log" >&2; return 1
    fi
  fi
  # Quiet when the build is clean; the log (less its progress lines) is shown when the
  # build fails or when it succeeded with warnings.
  if ! cmake --build --preset "$preset" -j "$(nproc)" >"$dir/build.log" 2>&1; then
    onestroke_show_log "$dir/build.log"; return 1
  fi
  if grep -q 'warning:' "$dir/build.log"; then
    echo "the build succeeded with warnings:" >&2
    onestroke_show_log "$dir/build.log"
  fi
  return 0
}

# The browser build into build-web/ (dist/ is what a web server hosts), on the libraries
# tools/webdeps.sh builds once into its cache. Needs the desktop build (the level pack and
# the subset fonts come from build/Resources).
onestroke_build_web() {
  local dir=build-web prefix
  onestroke_install_packages "${ONESTROKE_WEB_PACKAGES[@]}" || return 1
  # Emscripten's JavaScript tools find Debian's node modules (acorn) here.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  prefix=$(tools/webdeps.sh) || return 1
  mkdir -p "$dir"
  if ! grep -q "^ONESTROKE_WEB_DEPS:PATH=$prefix\$" "$dir/CMakeCache.txt" 2>/dev/null; then
    if ! emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DONESTROKE_WEB_DEPS="$prefix" \
      -DONESTROKE_HOST_BUILD="$PWD/build" >"$dir/configure.log" 2>&1; then
      cat "$dir/configure.log" >&2; return 1
    fi
  fi
  if ! cmake --build "$dir" -j "$(nproc)" >"$dir/build.log" 2>&1; then
    onestroke_show_log "$dir/build.log"; return 1
  fi
}

# The static checks of .clang-tidy over the sources of the game, the engine, the host and
# the tools that the native build compiles, with its compile commands (so after
# onestroke_build default). Any finding fails. Compiler warnings are the compiler's to report: -Wno-error keeps
# the checked build's -Werror from turning clang's own warnings into findings.
onestroke_tidy() {
  local jobs
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  if ! sed -n -E "s#^ *\"file\": \"($PWD/(Classes|engine|desktop|tools)/[^\"]*)\"\$#\\1#p" build/compile_commands.json |
      sort -u | xargs -P "$jobs" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-error >build/tidy.log 2>&1; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed [0-9]+ warnings|^Use -header-filter' build/tidy.log >&2
    echo "clang-tidy found the above (see .clang-tidy)" >&2
    return 1
  fi
}
