# The browser build's libraries, as the same target names the desktop build gets from
# pkg-config and CMake's own modules. ONESTROKE_WEB_DEPS is the prefix tools/web/webdeps.sh
# printed.
set(ONESTROKE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built by tools/web/webdeps.sh")
if(NOT EXISTS "${ONESTROKE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ONESTROKE_WEB_DEPS (${ONESTROKE_WEB_DEPS}) is no finished tools/web/webdeps.sh prefix")
endif()

function(onestroke_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${ONESTROKE_WEB_DEPS}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ONESTROKE_WEB_DEPS}/include;${ONESTROKE_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

onestroke_web_library(SQLite::SQLite3 sqlite3)
onestroke_web_library(PkgConfig::JSONCPP jsoncpp)
onestroke_web_library(PkgConfig::TINYXML2 tinyxml2)
onestroke_web_library(PkgConfig::SDL2 SDL2)
onestroke_web_library(PkgConfig::SDL2_IMAGE SDL2_image)
onestroke_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
onestroke_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
# No threads in the browser build: nothing would start one, and a worker would need
# cross-origin isolation headers from whatever server hosts the files.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Built for size: the first load is what a phone waits for. Link-time optimisation lets
# the linker drop what the game never calls across the engine, the game and the runtime.
set(CMAKE_C_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -flto")
