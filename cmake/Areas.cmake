# The areas above the core. Each line belongs to the area it names; keep one line per area.
pkg_check_modules(BULLET IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(GLES IMPORTED_TARGET glesv2 egl)
pkg_check_modules(OPENAL IMPORTED_TARGET openal)
pkg_check_modules(ENET IMPORTED_TARGET libenet)
find_package(nlohmann_json 3 REQUIRED)

korvath_area(engine_prefs   DIRS src/engine/prefs   DEPS engine_core engine_serial)
korvath_area(engine_serial  DIRS src/engine/serial  DEPS engine_core)
if(KORVATH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVATH_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every sanitizer report stops the run with an error, so a short run in CI fails on the
  # first undefined shift or overflow instead of printing it and going on.
  set(KORVATH_FUZZ_STRICT -fno-sanitize-recover=all)
  # The save-stream reader under libFuzzer (clang): the serial sources are built into the
  # target itself so they carry the fuzzer's coverage instrumentation.
  file(GLOB fuzz_serial_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/serial/*.cpp)
  add_executable(fuzz_nrbf_reader tests/engine/serial/fuzz/NrbfReaderFuzz.cpp ${fuzz_serial_srcs})
  target_include_directories(fuzz_nrbf_reader PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_nrbf_reader PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_options(fuzz_nrbf_reader PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_libraries(fuzz_nrbf_reader PRIVATE engine_core)
  if(KORVATH_TESTS)
    # A short run over the seed streams; new finds go to the build folder, not the sources.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/nrbf_reader)
    add_test(NAME fuzz.nrbfReaderShortRun
             COMMAND fuzz_nrbf_reader -max_total_time=30 -rss_limit_mb=1024
                     ${CMAKE_BINARY_DIR}/fuzz/nrbf_reader
                     ${CMAKE_SOURCE_DIR}/tests/engine/serial/fuzz/corpus)
    set_tests_properties(fuzz.nrbfReaderShortRun PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
endif()
korvath_area(engine_physics DIRS src/engine/physics DEPS engine_core LIBS PkgConfig::BULLET)
korvath_area(engine_input   DIRS src/engine/input   DEPS engine_core)
korvath_area(engine_audio   DIRS src/engine/audio   DEPS engine_core LIBS PkgConfig::OPENAL PkgConfig::SDL2)
korvath_area(engine_render  DIRS src/engine/render  DEPS engine_core engine_physics LIBS PkgConfig::GLES)
korvath_area(engine_window  DIRS src/engine/app/window DEPS engine_render engine_input engine_audio LIBS PkgConfig::SDL2)
korvath_area(engine_ui      DIRS src/engine/ui      DEPS engine_render engine_input TEST_LIBS engine_anim)
korvath_area(engine_anim    DIRS src/engine/anim    DEPS engine_core engine_render)
korvath_area(engine_nav     DIRS src/engine/nav     DEPS engine_physics engine_serial LIBS Recast Detour DetourCrowd)
if(KORVATH_FUZZ)
  # The navigation tile check under libFuzzer: the nav sources are built into the target so they
  # carry the fuzzer's coverage instrumentation (all but the scene walk and the surface). An
  # agent standing still hands its transform to the physics, which is linked plain.
  file(GLOB fuzz_nav_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/nav/*.cpp)
  list(FILTER fuzz_nav_srcs EXCLUDE REGEX "NavMeshBuilderSources|NavMeshSurface")
  add_executable(fuzz_nav_tile tests/engine/nav/fuzz/NavTileFuzz.cpp ${fuzz_nav_srcs}
                 ${CMAKE_SOURCE_DIR}/src/engine/serial/DataFile.cpp)
  target_include_directories(fuzz_nav_tile PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_nav_tile PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_options(fuzz_nav_tile PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_libraries(fuzz_nav_tile PRIVATE engine_physics engine_core Recast Detour DetourCrowd)
  if(KORVATH_TESTS)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/nav_tile)
    add_test(NAME fuzz.navTileShortRun
             COMMAND fuzz_nav_tile -max_total_time=30 -rss_limit_mb=1024 ${CMAKE_BINARY_DIR}/fuzz/nav_tile
                     ${CMAKE_SOURCE_DIR}/tests/engine/nav/fuzz/corpus)
    set_tests_properties(fuzz.navTileShortRun PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
endif()
korvath_area(platform_multiplayer DIRS src/platform/multiplayer DEPS engine_core engine_serial LIBS PkgConfig::ENET nlohmann_json::nlohmann_json)
if(KORVATH_FUZZ)
  # The room server's decoder and rules, built again with the fuzzer's coverage
  # instrumentation (clang).
  get_target_property(mp_srcs platform_multiplayer SOURCES)
  add_library(platform_multiplayer_fuzz STATIC ${mp_srcs})
  target_include_directories(platform_multiplayer_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(platform_multiplayer_fuzz PUBLIC engine_core engine_serial PkgConfig::ENET nlohmann_json::nlohmann_json)
  target_compile_options(platform_multiplayer_fuzz PRIVATE -fsanitize=fuzzer-no-link,address,undefined ${KORVATH_FUZZ_STRICT})
  add_executable(fuzz_room_service tests/platform/multiplayer/fuzz/RoomServiceFuzz.cpp)
  target_compile_options(fuzz_room_service PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_options(fuzz_room_service PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_libraries(fuzz_room_service PRIVATE platform_multiplayer_fuzz)
  if(KORVATH_TESTS)
    # A short run from a room of four; new finds go to the build folder.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/room_service)
    add_test(NAME fuzz.roomServiceShortRun
             COMMAND fuzz_room_service -max_total_time=30 -max_len=512 -rss_limit_mb=1024
                     ${CMAKE_BINARY_DIR}/fuzz/room_service
                     ${CMAKE_SOURCE_DIR}/tests/platform/multiplayer/fuzz/corpus)
    set_tests_properties(fuzz.roomServiceShortRun PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
  # The call decoder and the server's checks against the game's table of player calls (a
  # copy kept beside the corpus; a test in the multiplayer tests keeps it current).
  add_executable(fuzz_player_calls tests/platform/multiplayer/fuzz/PlayerCallsFuzz.cpp)
  target_compile_definitions(fuzz_player_calls PRIVATE
    KORVATH_PLAYER_CALLS="${CMAKE_SOURCE_DIR}/tests/platform/multiplayer/fuzz/player_calls.json")
  target_compile_options(fuzz_player_calls PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_options(fuzz_player_calls PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_libraries(fuzz_player_calls PRIVATE platform_multiplayer_fuzz)
  if(KORVATH_TESTS)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/player_calls)
    add_test(NAME fuzz.playerCallsShortRun
             COMMAND fuzz_player_calls -max_total_time=30 -max_len=1024 -rss_limit_mb=1024
                     ${CMAKE_BINARY_DIR}/fuzz/player_calls
                     ${CMAKE_SOURCE_DIR}/tests/platform/multiplayer/fuzz/player_corpus)
    set_tests_properties(fuzz.playerCallsShortRun PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
endif()
korvath_area(platform_analytics DIRS src/platform/analytics DEPS engine_core engine_serial LIBS nlohmann_json::nlohmann_json)
# Builds a text file of src/content into `target` as `const char* function()`.
function(korvath_embed_content_text target file function comment)
  set(out ${CMAKE_BINARY_DIR}/generated/${function}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/src/content/${file} -DOUT=${out}
            -DFUNCTION=${function} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/src/content/${file} ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
    COMMENT "${comment}")
  target_sources(${target} PRIVATE ${out})
endfunction()
# The remote values the game ships with are built into it: an installed or packaged game has
# no checkout to read src/content from. So are the account settings of the services (the
# advert app key, the test mode).
korvath_embed_content_text(platform_analytics remote_config.json ShippedRemoteConfigText
                           "Building the shipped remote values into the game")
korvath_embed_content_text(platform_analytics services_defaults.json ShippedServiceDefaultsText
                           "Building the shipped service settings into the game")
if(KORVATH_TESTS)
  # A test compares the built-in copy with the checked-in file.
  target_compile_definitions(test_platform_analytics PRIVATE KORVATH_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
endif()
if(KORVATH_FUZZ)
  # The services settings reader (JSON text to typed, range-checked values) under libFuzzer.
  add_executable(fuzz_service_settings tests/platform/analytics/fuzz/ServiceSettingsFuzz.cpp
                 ${CMAKE_SOURCE_DIR}/src/platform/analytics/ServiceSettings.cpp
                 ${CMAKE_SOURCE_DIR}/src/platform/analytics/JsonFile.cpp
                 ${CMAKE_BINARY_DIR}/generated/ShippedServiceDefaultsText.cpp)
  target_include_directories(fuzz_service_settings PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_service_settings PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_options(fuzz_service_settings PRIVATE -fsanitize=fuzzer,address,undefined ${KORVATH_FUZZ_STRICT})
  target_link_libraries(fuzz_service_settings PRIVATE engine_core engine_serial nlohmann_json::nlohmann_json)
  if(KORVATH_TESTS)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/service_settings)
    add_test(NAME fuzz.serviceSettingsShortRun
             COMMAND fuzz_service_settings -max_total_time=30 -max_len=4096 -rss_limit_mb=1024
                     ${CMAKE_BINARY_DIR}/fuzz/service_settings
                     ${CMAKE_SOURCE_DIR}/tests/platform/analytics/fuzz/corpus)
    set_tests_properties(fuzz.serviceSettingsShortRun PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
endif()
korvath_area(platform_notifications DIRS src/platform/notifications DEPS platform_analytics)
korvath_area(platform_share DIRS src/platform/share DEPS platform_analytics)
korvath_area(platform_ads DIRS src/platform/ads DEPS platform_analytics engine_ui)
korvath_area(platform_joystick DIRS src/platform/joystick DEPS engine_ui)
korvath_area(platform_camerashake DIRS src/platform/camerashake DEPS engine_core)

# Everything the game links against, in one target.
add_library(korvath_engine INTERFACE)
target_link_libraries(korvath_engine INTERFACE
  engine_core engine_prefs engine_serial engine_physics engine_input engine_audio
  engine_render engine_window engine_ui engine_anim engine_nav platform_multiplayer
  platform_analytics platform_notifications platform_share platform_ads platform_joystick
  platform_camerashake)

# The game's components: one library over every game folder.
korvath_area(game DIRS src/director src/player src/vehicles src/population src/interface
             src/activities src/services src/online/match src/online/player src/online/interface
             src/shared DEPS korvath_engine)

# Content is split into folders by scene and kind; every folder under src/content is part of it.
file(GLOB_RECURSE _content_entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/content/*)
set(_content_dirs src/content)
foreach(entry ${_content_entries})
  if(IS_DIRECTORY ${entry})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${entry})
    list(APPEND _content_dirs ${rel})
  endif()
endforeach()
korvath_area(content DIRS ${_content_dirs} DEPS game korvath_engine)
