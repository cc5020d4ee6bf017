# The page: the game in a WebGL 2 canvas (included from app/CMakeLists.txt). Everything the
# browser loads lands in ${CMAKE_BINARY_DIR}/page: index.html, the module (game.js, game.wasm),
# the content packed into game.data, the manifest, the icons and the service worker.
set(page_dir ${CMAKE_BINARY_DIR}/page)
set(web_src ${PROJECT_SOURCE_DIR}/web)
file(GLOB window_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp)
add_executable(stillhouse_page ${app_srcs} ${window_srcs})
target_include_directories(stillhouse_page PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(stillhouse_page PRIVATE stillhouse_game stillhouse_autoplay engine_gl PkgConfig::SDL2 CLI11::CLI11)
target_compile_definitions(stillhouse_page PRIVATE STILLHOUSE_DEFAULT_CONTENT_DIR="/content" STILLHOUSE_HAS_GL=1)
set_target_properties(stillhouse_page PROPERTIES OUTPUT_NAME game RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(stillhouse_page PRIVATE
  -sUSE_SDL=0 -lidbfs.js -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web
  "--preload-file=${PROJECT_SOURCE_DIR}/content@/content"
  # The UI font where the renderer looks for it on Debian (fonts-dejavu-core).
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "--pre-js=${web_src}/pre.js")
set_property(TARGET stillhouse_page APPEND PROPERTY LINK_DEPENDS ${web_src}/pre.js)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET stillhouse_page APPEND PROPERTY LINK_DEPENDS ${content_files})

# The page's own files, copied beside the module; the service worker's cache is named after
# the build, so a new build replaces what a browser kept.
# A change to one of them links again, which copies them and stamps the worker anew.
file(GLOB page_files CONFIGURE_DEPENDS ${web_src}/index.html ${web_src}/manifest.webmanifest ${web_src}/sw.js
  ${web_src}/StampWorker.cmake ${web_src}/icons/*.png)
set_property(TARGET stillhouse_page APPEND PROPERTY LINK_DEPENDS ${page_files})
add_custom_command(TARGET stillhouse_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${web_src}/index.html ${web_src}/manifest.webmanifest ${page_dir}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${web_src}/icons ${page_dir}/icons
  COMMAND ${CMAKE_COMMAND} -DSRC=${web_src}/sw.js -DPAGE=${page_dir} -P ${web_src}/StampWorker.cmake
  VERBATIM)
