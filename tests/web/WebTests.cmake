# The web build's tests, in wasm under Node (included from tests/CMakeLists.txt).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
# Left out: the store's fault tests, which kill writers with fork and mount a small tmpfs; a
# page has neither processes nor mounts.
set(web_test_exclude "/StoreFaultTest\\.cpp$")
# And single tests: two need what the browser's file system lacks (a lock another descriptor
# sees, a named pipe); the menu's links start an opener program, where the page calls
# window.open (tested with the platform's tests); and one monster scenario hangs on where the
# monster's random picks send it, and libc++'s int distribution draws other numbers than
# libstdc++'s from the same seed. The hostile content cases that put a named pipe in place of a
# content file need a real pipe too, which the page's file system cannot make.
set(web_test_filter "-PreferenceStore.OpeningSweepsTemporaryFilesOfKilledSavesOnly:EncryptedPrefsTest.AKeyFileThatIsNotAFileIsAnErrorAndLeftAlone:MenuScene.EveryPieceIsThereAndEachLinkButtonOpensItsOwnLink:MonsterScenarioTest.PatrolHearsAFootstepInspectsTheRoomThenWoundsAndKillsAPlayerInTheOpen:Cases/HostileContent.*fifo")
# Every engine service but gl (the page's own test is the browser's) and time (its tests
# compare a type whose <=> clang 14 deletes), every game subsystem but interaction (its tests
# capture structured bindings, which clang 14 cannot).
foreach(d nav store platform serial core math physics text ui input anim audio render boot)
  test_folder(engine ${d} "engine_${d};engine_core")
endforeach()
# The content's nesting limits are checked on the stack a phone's loader thread has.
target_link_options(test_engine_serial PRIVATE -sTOTAL_STACK=1048576)
foreach(d content autoplay e2e enemies hazards host hud input level player props quests services tutorial)
  test_folder(game ${d} "stillhouse_game")
endforeach()
# The level tests' scripted player finds its way as the bot does.
if(TARGET test_game_level)
  target_link_libraries(test_game_level PRIVATE stillhouse_autoplay)
endif()

# The game itself, headless: the bot plays level 1 from the menu, on a fresh store each time.
set(autoplay_data ${CMAKE_CURRENT_BINARY_DIR}/autoplay-data)
add_test(NAME web_autoplay_level1 COMMAND bash -c "rm -rf \"$1\" && exec \"$2\" \"$3\" --headless --autoplay --level 1 --seed 1 --data-dir \"$1\" --log-level warn"
  web_autoplay ${autoplay_data} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:stillhouse>)
set_tests_properties(web_autoplay_level1 PROPERTIES LABELS web TIMEOUT 600
  PASS_REGULAR_EXPRESSION "level 1 complete: time")

# The same navigation as the desktop build: the house's mesh and 4096 path queries, against
# the table the native build's nav_table writes (skipped until build/default has one).
add_executable(nav_table ${CMAKE_CURRENT_SOURCE_DIR}/app/nav_table.cpp)
target_link_libraries(nav_table PRIVATE stillhouse_game)
target_link_options(nav_table PRIVATE ${STILLHOUSE_TEST_LINK_OPTIONS})
add_test(NAME web_nav_parity COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/nav_parity.py
  ${PROJECT_SOURCE_DIR}/build/default/tests/nav_table $<TARGET_FILE:nav_table> ${PROJECT_SOURCE_DIR}/content)
set_tests_properties(web_nav_parity PROPERTIES LABELS web TIMEOUT 300 SKIP_RETURN_CODE 77)

# The page in headless Chromium, driven over the DevTools protocol, tapping where the native
# build's e2e_layout finds the widgets at the phone's size (exit 77: no chromium, or no native
# e2e_layout yet).
add_test(NAME web_browser COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_e2e.py
  ${CMAKE_BINARY_DIR}/page ${PROJECT_SOURCE_DIR}/build/default/tests/e2e_layout ${PROJECT_SOURCE_DIR}/content
  ${CMAKE_CURRENT_BINARY_DIR}/e2e/web)
set_tests_properties(web_browser PROPERTIES LABELS web TIMEOUT 400 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
