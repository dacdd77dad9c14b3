# zorva: the game on the SDL backend, played from the run directory.
# Its entry point (main, the backend choice and the recording) lives in tools/zorva/.
zorva_add_executable(zorva zorva/main.cpp zorva/command_line.cpp)
target_link_libraries(zorva PRIVATE ${ZORVA_GAME_AND_ENGINE} zorva_platform_sdl)
# --version prints the version set once, in the project() line.
target_compile_definitions(zorva PRIVATE ZORVA_VERSION="${PROJECT_VERSION}")
set_target_properties(zorva PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZORVA_RUN_DIR})

# The end-to-end tests start the real game, so building them builds it. They are defined
# after the tools: add the dependency once the whole project is read.
function(zorva_e2e_needs_game)
  if(TARGET zorva_e2e_tests)
    add_dependencies(zorva_e2e_tests zorva)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zorva_e2e_needs_game)

