# The web build's libraries, as the same targets the desktop build gets from Debian's packages.
# scripts/web/deps.sh builds them with emscripten into a prefix in the user's cache and prints it
# (ZORVANE_WEB_DEPS); header-only libraries come from Debian's -dev packages through its folder
# of links.
set(ZORVANE_WEB_DEPS "" CACHE PATH "Where scripts/web/deps.sh installed the web build's libraries")
if(NOT EXISTS "${ZORVANE_WEB_DEPS}/header-only")
  message(FATAL_ERROR "The web libraries are not built in ${ZORVANE_WEB_DEPS}: run scripts/web/deps.sh "
                      "(scripts/build.sh web does it)")
endif()

function(zorvane_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name IN LISTS ARGN)
    list(APPEND libs "${ZORVANE_WEB_DEPS}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

set(_inc "${ZORVANE_WEB_DEPS}/include")
set(_hdr "${ZORVANE_WEB_DEPS}/header-only")

# Linked by path: the -lSDL2_mixer spelling would switch emscripten's downloading port on.
zorvane_web_library(SDL2::SDL2 SDL2)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/SDL2;${_inc}")
zorvane_web_library(zorvane_freetype freetype)
zorvane_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf)
set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES zorvane_freetype SDL2::SDL2)
zorvane_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
set_property(TARGET SDL2_mixer::SDL2_mixer APPEND PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
zorvane_web_library(SDL2_image::SDL2_image SDL2_image)
set_property(TARGET SDL2_image::SDL2_image APPEND PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
zorvane_web_library(SQLite::SQLite3 sqlite3)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
if(EXISTS "${ZORVANE_WEB_DEPS}/lib/libunibreak.a")
  zorvane_web_library(zorvane_unibreak unibreak)
  set_target_properties(zorvane_unibreak PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
else()
  # Without the library the texts break after spaces and between ideographs only.
  message(WARNING "No libunibreak in ${ZORVANE_WEB_DEPS}: texts break by the simple rules")
  add_library(zorvane_unibreak INTERFACE IMPORTED GLOBAL)
  set_target_properties(zorvane_unibreak PROPERTIES INTERFACE_COMPILE_DEFINITIONS ZORVANE_NO_UNIBREAK)
endif()

set(BULLET_INCLUDE_DIRS "${_inc}/bullet")
set(BULLET_LIBRARIES
    "${ZORVANE_WEB_DEPS}/lib/libBulletDynamics.a" "${ZORVANE_WEB_DEPS}/lib/libBulletCollision.a"
    "${ZORVANE_WEB_DEPS}/lib/libLinearMath.a")

foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11 spdlog::spdlog)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_hdr}")
endforeach()
# spdlog and fmt compiled into the game from their headers.
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
