# The libraries of the web build: SDL2, Bullet, Recast & Detour and libsodium compiled with
# emscripten by scripts/setup-web into STILLHOUSE_WEB_DEPS; header-only ones linked in there
# from their Debian packages; OpenAL is emscripten's own (WebAudio). The targets carry the
# names the native build's find_package and pkg-config give, so the rest of the tree is the same.
set(STILLHOUSE_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built by scripts/setup-web")
if(NOT EXISTS "${STILLHOUSE_WEB_DEPS}/.googletest")
  message(FATAL_ERROR "No web libraries in ${STILLHOUSE_WEB_DEPS}: run scripts/setup-web first")
endif()
set(dep_include "${STILLHOUSE_WEB_DEPS}/include")
set(dep_lib "${STILLHOUSE_WEB_DEPS}/lib")

# JavaScript exceptions: the content loaders and the store catch what nlohmann-json throws.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

function(web_interface name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${dep_include};${W_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${W_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()

web_interface(fmt::fmt DEFINES FMT_HEADER_ONLY)
web_interface(spdlog::spdlog LIBS fmt::fmt DEFINES SPDLOG_FMT_EXTERNAL)
web_interface(nlohmann_json::nlohmann_json)
web_interface(glm::glm)
web_interface(CLI11::CLI11)
web_interface(Threads::Threads)
web_interface(GTest::gtest LIBS "${dep_lib}/libgtest.a")
web_interface(GTest::gmock LIBS "${dep_lib}/libgmock.a;GTest::gtest")
web_interface(PkgConfig::BULLET INCLUDES "${dep_include}/bullet"
  LIBS "${dep_lib}/libBulletDynamics.a;${dep_lib}/libBulletCollision.a;${dep_lib}/libLinearMath.a")
web_interface(PkgConfig::SODIUM LIBS "${dep_lib}/libsodium.a")
web_interface(PkgConfig::OPENAL LIBS "-lopenal")
web_interface(PkgConfig::SDL2 LIBS "${dep_lib}/libSDL2.a")
# Ahead of emscripten's own SDL 1 headers, which its compiler puts on every include path.
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_COMPILE_OPTIONS "-I${dep_include}/SDL2")
# WebGL 2 through emscripten's GLES 3 headers; no loader.
web_interface(PkgConfig::EPOXY LIBS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
set(RECAST_INCLUDE_DIR "${dep_include}/recastnavigation")
set(RECAST_LIB "${dep_lib}/libRecast.a")
set(DETOUR_LIB "${dep_lib}/libDetour.a")
set(STB_INCLUDE_DIR "${dep_include}/stb")

# Programs that run under Node (the tests, the headless game) see the real file system.
set(STILLHOUSE_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
# Test programs link without the whole-module optimiser: a few seconds each instead of twenty
# or more, and they run about as fast.
set(STILLHOUSE_TEST_LINK_OPTIONS ${STILLHOUSE_NODE_LINK_OPTIONS} -O1)
