# Link settings of the web game: zorvane.js and zorvane.wasm, the data file zorvane.data (assets/
# and a Latin and Cyrillic cut of the font), the whole font beside them for the languages that need
# it (fetched by the page only then), the page from web/, the build's file list and its service
# worker, all in the build directory, which is the site to serve.
set(ZORVANE_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The game's font: cut for the data file, and whole beside it as zorvane-cjk.ttc")
if(NOT EXISTS "${ZORVANE_WEB_FONT}")
  message(FATAL_ERROR "The web build packages ${ZORVANE_WEB_FONT}: install fonts-wqy-microhei")
endif()
# The cut is made with fontTools (Debian's python3-fonttools, in the system's python).
find_program(ZORVANE_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZORVANE_FONT_PYTHON)
  find_program(ZORVANE_FONT_PYTHON NAMES python3 REQUIRED)
endif()
execute_process(COMMAND "${ZORVANE_FONT_PYTHON}" -c "import fontTools.subset"
                RESULT_VARIABLE _fonttools OUTPUT_QUIET ERROR_QUIET)
if(NOT _fonttools EQUAL 0)
  message(FATAL_ERROR "The web build cuts its font with fontTools: install python3-fonttools")
endif()
# Latin with its extensions, Cyrillic, punctuation, currency, arrows and the shapes the interface
# draws (the play triangle): every text of the languages without CJK.
set(ZORVANE_LATIN_FONT "${CMAKE_BINARY_DIR}/web-fonts/zorvane-latin.ttf")
add_custom_command(OUTPUT "${ZORVANE_LATIN_FONT}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/web-fonts"
  COMMAND "${ZORVANE_FONT_PYTHON}" -m fontTools.subset "${ZORVANE_WEB_FONT}" --font-number=0
          "--unicodes=U+0000-024F,U+0300-036F,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-218F,U+2190-21FF,U+2200-22FF,U+2460-24FF,U+25A0-25FF,U+2600-27BF,U+FFFD"
          "--layout-features=*" "--output-file=${ZORVANE_LATIN_FONT}"
  DEPENDS "${ZORVANE_WEB_FONT}"
  COMMENT "Cutting the Latin and Cyrillic font for the web data file")
add_custom_target(zorvane_web_font DEPENDS "${ZORVANE_LATIN_FONT}")
add_dependencies(zorvane zorvane_web_font)

set_target_properties(zorvane PROPERTIES SUFFIX ".js")
target_link_options(zorvane PRIVATE
  "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s FORCE_FILESYSTEM=1" -lidbfs.js
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"callMain\",\"ccall\",\"cwrap\"]"
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\",\"_zorvane_run_commands\",\"_zorvane_page_hidden\",\"_zorvane_page_shown\",\"_zorvane_font_arrived\"]"
  # SDL's audio needs these runtime helpers, which emscripten leaves out otherwise.
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${ZORVANE_LATIN_FONT}@/usr/share/fonts/zorvane/zorvane-latin.ttf"
  "SHELL:--exclude-file *.md")
# The data file is packed at link time: a changed asset links again.
file(GLOB ZORVANE_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET zorvane APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/library-funcs.json" "${ZORVANE_LATIN_FONT}" ${ZORVANE_WEB_ASSETS})

# The page and its pieces go beside the game, then the list of the site's files and the worker
# that keeps them.
file(GLOB ZORVANE_WEB_PAGE CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.js"
     "${CMAKE_SOURCE_DIR}/web/*.css" "${CMAKE_SOURCE_DIR}/web/*.png" "${CMAKE_SOURCE_DIR}/web/*.svg"
     "${CMAKE_SOURCE_DIR}/web/*.webmanifest")
set(ZORVANE_WEB_CORE index.html zorvane-page.js zorvane-page.css zorvane.webmanifest icon.svg
    icon-192.png icon-512.png apple-touch-icon.png zorvane.js zorvane.wasm zorvane.data)
list(JOIN ZORVANE_WEB_CORE "," _core)
# A changed page links again too, so that the copy and the list follow it.
set_property(TARGET zorvane APPEND PROPERTY LINK_DEPENDS ${ZORVANE_WEB_PAGE}
  "${CMAKE_SOURCE_DIR}/web/service-worker.js.in" "${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake")
add_custom_command(TARGET zorvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORVANE_WEB_PAGE} "$<TARGET_FILE_DIR:zorvane>"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ZORVANE_WEB_FONT}" "$<TARGET_FILE_DIR:zorvane>/zorvane-cjk.ttc"
  # The remote settings the page asks for at every start: the game's own until the host's replace
  # them. Not one of the worker's files, so that a change on the host reaches every player.
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/remote-config.json"
          "$<TARGET_FILE_DIR:zorvane>/remote-config.json"
  COMMAND ${CMAKE_COMMAND} "-DDIR=$<TARGET_FILE_DIR:zorvane>"
          "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in" "-DCORE=${_core}"
          "-DOPTIONAL=zorvane-cjk.ttc" -P "${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake"
  COMMENT "Copying the web page and listing the site's files")
