# zarn_target_defaults(<target>): the warnings every target of ours compiles with.
# Applied per target so that third-party code (GoogleTest) keeps its own flags.
function(zarn_target_defaults target)
  if(MSVC)
    # clang-cl: /W4 is -Wall -Wextra (its -Wall is every warning it has).
    target_compile_options(${target} PRIVATE /W4 -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
  endif()
  if(ZARN_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE $<IF:$<BOOL:${MSVC}>,/WX,-Werror>)
  endif()
  if(WIN32)
    # The programs talk to Windows in the 8-bit code page, as the game does.
    target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
  endif()
endfunction()

# zarn_shares_exceptions(<target>): C++ exceptions cross between <target> and
# whatever links it, so on Windows all of them take the compiler's runtime as
# DLLs (cmake/windows_runtime.cmake).
function(zarn_shares_exceptions target)
  set_property(TARGET ${target} PROPERTY ZARN_SHARES_EXCEPTIONS ON)
  set_property(TARGET ${target} PROPERTY INTERFACE_ZARN_SHARES_EXCEPTIONS ON)
  set_property(TARGET ${target} APPEND PROPERTY COMPATIBLE_INTERFACE_BOOL ZARN_SHARES_EXCEPTIONS)
endfunction()

# zarn_program_path(<var> <path>): <path> as a program of this build sees it.
# Under Wine the Unix root is drive Z:.
function(zarn_program_path var path)
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set(path Z:${path})
  endif()
  set(${var} ${path} PARENT_SCOPE)
endfunction()

# zarn_add_test(<name> [ON_SCREEN] SOURCES <files...> LIBS <libs...>): one GoogleTest
# program, registered as one CTest test that writes its results as XML for
# scripts/check. ON_SCREEN: it drives real windows, so it runs on an X screen of
# its own (scripts/xvfb-wine-run) in the Wine prefix kept for that, one such
# test at a time, and may photograph the windows into build/<preset>/screenshots.
function(zarn_add_test name)
  cmake_parse_arguments(ARG "ON_SCREEN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zarn_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  zarn_program_path(results ${CMAKE_BINARY_DIR}/test-results/${name}.xml)
  set(environment "GTEST_OUTPUT=xml:${results}")
  if(ARG_ON_SCREEN)
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-wine-run ${ZARN_WINE_ARCH}
                     ${CMAKE_BINARY_DIR}/gui-wineprefix $<TARGET_FILE:${name}>)
    list(APPEND environment "ZARN_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
    set_tests_properties(${name} PROPERTIES TIMEOUT 400 RESOURCE_LOCK gui-wineprefix)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS gtest ENVIRONMENT "${environment}")
endfunction()

# zarn_add_fuzz_target(<name> SOURCES <files...> LIBS <libs...>
#                      [NOT_ON_WINDOWS <reason>]): one fuzz target, its source
# fuzz/<name>.cc beside the code it fuzzes and its committed seeds in the folder
# <name>_seeds beside the source. With ZARN_FUZZ it is a libFuzzer program,
# built by the target `fuzz`, which scripts/fuzz finds through the list
# build/<preset>/fuzz-targets. With the tests it is the same source over our
# main (testing/fuzz_replay_main.cc), run on its seeds by the CTest test
# <name>_seeds, so that a seed whose property breaks fails every configuration.
# NOT_ON_WINDOWS: the target cannot run on Windows; there that test is skipped
# and says <reason> (no semicolons: CMake would cut it there).
function(zarn_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "NOT_ON_WINDOWS" "SOURCES;LIBS" ${ARGN})
  list(GET ARG_SOURCES 0 source)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${source} DIRECTORY)
  if(ZARN_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    zarn_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${name})
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets "${name} ${folder}/${name}_seeds\n")
  elseif(ZARN_BUILD_TESTS)
    if(WIN32 AND ARG_NOT_ON_WINDOWS)
      add_test(NAME ${name}_seeds
               COMMAND ${CMAKE_COMMAND} -E echo "${name}_seeds: not on Windows: ${ARG_NOT_ON_WINDOWS}")
      set_tests_properties(${name}_seeds PROPERTIES SKIP_REGULAR_EXPRESSION ": not on Windows: ")
      return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    zarn_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zarn_fuzz_replay)
    zarn_program_path(seeds ${folder}/${name}_seeds)
    add_test(NAME ${name}_seeds COMMAND ${name} ${seeds})
  endif()
endfunction()
