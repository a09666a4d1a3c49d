# Link settings of the web game: zorvane.js and zorvane.wasm, the data file zorvane.data (assets/
# and the font), and the page from web/, all in the build directory, which is the site to serve.
set(ZORVANE_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The font packaged into the web build's data file, at the same path")
if(NOT EXISTS "${ZORVANE_WEB_FONT}")
  message(FATAL_ERROR "The web build packages ${ZORVANE_WEB_FONT}: install fonts-wqy-microhei")
endif()

set_target_properties(zorvane PROPERTIES SUFFIX ".js")
target_link_options(zorvane PRIVATE
  "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s FORCE_FILESYSTEM=1" -lidbfs.js
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"callMain\",\"ccall\",\"cwrap\"]"
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\",\"_zorvane_run_commands\",\"_zorvane_page_hidden\",\"_zorvane_page_shown\"]"
  # SDL's audio needs these runtime helpers, which emscripten leaves out otherwise.
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${ZORVANE_WEB_FONT}@${ZORVANE_WEB_FONT}"
  "SHELL:--exclude-file *.md")
# The data file is packed at link time: a changed asset links again.
file(GLOB ZORVANE_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET zorvane APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/library-funcs.json" "${ZORVANE_WEB_FONT}" ${ZORVANE_WEB_ASSETS})

# The page and its pieces go beside the game.
file(GLOB ZORVANE_WEB_PAGE CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.js"
     "${CMAKE_SOURCE_DIR}/web/*.css" "${CMAKE_SOURCE_DIR}/web/*.png" "${CMAKE_SOURCE_DIR}/web/*.svg"
     "${CMAKE_SOURCE_DIR}/web/*.webmanifest")
add_custom_command(TARGET zorvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORVANE_WEB_PAGE} "$<TARGET_FILE_DIR:zorvane>"
  COMMENT "Copying the web page")
