# The web build's tests, in wasm under Node (included from tests/CMakeLists.txt).
# Left out: the store's fault tests, which kill writers with fork and mount a small tmpfs; a
# page has neither processes nor mounts.
set(web_test_exclude "/StoreFaultTest\\.cpp$")
# And two that need what the browser's file system lacks: a lock another descriptor sees,
# and a named pipe.
set(web_test_filter "-PreferenceStore.OpeningSweepsTemporaryFilesOfKilledSavesOnly:EncryptedPrefsTest.AKeyFileThatIsNotAFileIsAnErrorAndLeftAlone")
foreach(d nav store platform serial)
  test_folder(engine ${d} "engine_${d};engine_core")
endforeach()
# The content's nesting limits are checked on the stack a phone's loader thread has.
target_link_options(test_engine_serial PRIVATE -sTOTAL_STACK=1048576)
test_folder(game content "stillhouse_game")

# The game itself, headless: the bot plays level 1 from the menu.
add_test(NAME web_autoplay_level1 COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:stillhouse>
  --headless --autoplay --level 0 --seed 1 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/autoplay-data --log-level warn)
set_tests_properties(web_autoplay_level1 PROPERTIES LABELS web TIMEOUT 600
  PASS_REGULAR_EXPRESSION "level 1 complete: time")
