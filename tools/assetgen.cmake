# zorva-assetgen draws and synthesises every picture and sound of the game; the build runs
# it into the run directory and copies the hand-made maps beside them. A build told to reuse
# another's assets (ZORVA_ASSETS_FROM) copies that build's instead and builds no generator.
set(ZORVA_ASSETS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/assets.stamp)
if(ZORVA_ASSETS_FROM)
  set(from ${ZORVA_ASSETS_FROM}/run)
  add_custom_command(
    OUTPUT ${ZORVA_ASSETS_STAMP}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${from}/Images ${ZORVA_RUN_DIR}/Images
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${from}/Sounds ${ZORVA_RUN_DIR}/Sounds
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${from}/Icons ${ZORVA_RUN_DIR}/Icons
    COMMAND ${CMAKE_COMMAND} -E touch ${ZORVA_ASSETS_STAMP}
    DEPENDS ${ZORVA_ASSETS_FROM}/tools/assets.stamp
    COMMENT "Copying Images/, Sounds/ and Icons/ from ${from}"
    VERBATIM)
else()
  file(GLOB ASSETGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/assetgen/*.cpp)
  # Its icons are PNG files, written by the engine's libpng writer (compiled in, no engine).
  find_package(PNG REQUIRED)
  zorva_add_executable(zorva-assetgen ${ASSETGEN_SOURCES} ${PROJECT_SOURCE_DIR}/engine/png_writer.cpp)
  target_link_libraries(zorva-assetgen PRIVATE PkgConfig::SDL2 PNG::PNG)
  add_custom_command(
    OUTPUT ${ZORVA_ASSETS_STAMP}
    COMMAND zorva-assetgen ${ZORVA_RUN_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${ZORVA_ASSETS_STAMP}
    DEPENDS zorva-assetgen
    COMMENT "Generating Images/ and Sounds/ in ${ZORVA_RUN_DIR}"
    VERBATIM)
endif()

# The maps: every file under assets/Maps, copied whenever one changes (none yet is fine).
set(ZORVA_MAPS_SOURCE ${PROJECT_SOURCE_DIR}/assets/Maps)
file(GLOB_RECURSE ZORVA_MAP_FILES CONFIGURE_DEPENDS ${ZORVA_MAPS_SOURCE}/*)
set(ZORVA_MAPS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp)
add_custom_command(
  OUTPUT ${ZORVA_MAPS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${ZORVA_MAPS_SOURCE} -DDESTINATION=${ZORVA_RUN_DIR}/Maps
          -P ${CMAKE_CURRENT_LIST_DIR}/assetgen/copy_maps.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${ZORVA_MAPS_STAMP}
  DEPENDS ${ZORVA_MAP_FILES} ${CMAKE_CURRENT_LIST_DIR}/assetgen/copy_maps.cmake
  COMMENT "Copying Maps/ to ${ZORVA_RUN_DIR}"
  VERBATIM)

add_custom_target(zorva-assets ALL DEPENDS ${ZORVA_ASSETS_STAMP} ${ZORVA_MAPS_STAMP})
