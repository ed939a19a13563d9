# Test registration shared by every folder.
#
#   add_gtest_target(<name> SOURCES ... [LIBS ...] [LABELS ...] [TEST_PREFIX <p>] [OWN_MAIN]
#                    [PINNED_FONTS])
#   add_qttest_target(<name> SOURCES ... [LIBS ...] [LABELS ...] [ARGS ...] [PINNED_FONTS])
#
# Tests are labelled by the folder that registers them (platform, ravelin, model, sim, chip, app,
# sievra, ...) plus any LABELS given. Tests labelled "sanitize" also build into the target
# sanitize_tests, which `make test-sanitize` builds and runs under ASan and UBSan.
# GoogleTest cases are discovered before the tests run (PRE_TEST), so the build never runs a test
# binary. Every test runs with QT_QPA_PLATFORM=offscreen; discovery does not see that variable, so
# a test main that builds a QApplication sets it when it is unset.
# PINNED_FONTS runs the tests with PINNED_FONTS_CONFIG, so text compared with saved pictures, or
# layouts measured against text, come out in the same faces on any desktop.

include(GoogleTest)

set(PINNED_FONTS_CONFIG ${CMAKE_CURRENT_LIST_DIR}/fontconfig/dejavu-only.conf)

if(NOT TARGET sanitize_tests)
  add_custom_target(sanitize_tests)
endif()

function(_test_folder_label out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 first)
  if(first STREQUAL "quor")
    list(GET parts 1 first)
  endif()
  set(${out} ${first} PARENT_SCOPE)
endfunction()

function(add_gtest_target name)
  cmake_parse_arguments(T "OWN_MAIN;PINNED_FONTS" "TEST_PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    RUN_LAYOUT_DIR="${RUN_LAYOUT_DIR}" START_DIR="${START_DIR}"
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(${name} run_layout)
  _test_folder_label(folder)
  if(NOT T_TEST_PREFIX)
    set(T_TEST_PREFIX "")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${T_TEST_PREFIX}"
    TEST_LIST ${name}_TESTS
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # Discovery flattens a list-valued property, so the labels (and a second variable of the
  # environment) are set by a script of our own that ctest reads after the discovered tests.
  set(labels ${folder} ${T_LABELS})
  set(properties "LABELS \"${labels}\"")
  if(T_PINNED_FONTS)
    string(APPEND properties
      " ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${PINNED_FONTS_CONFIG}\"")
  endif()
  set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_script}
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES ${properties})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
  if("sanitize" IN_LIST T_LABELS)
    add_dependencies(sanitize_tests ${name})
  endif()
endfunction()

function(add_qttest_target name)
  cmake_parse_arguments(T "PINNED_FONTS" "" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    RUN_LAYOUT_DIR="${RUN_LAYOUT_DIR}" START_DIR="${START_DIR}"
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}" BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(${name} run_layout)
  _test_folder_label(folder)
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(T_PINNED_FONTS)
    list(APPEND environment "FONTCONFIG_FILE=${PINNED_FONTS_CONFIG}")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${folder};${T_LABELS}" ENVIRONMENT "${environment}")
  if("sanitize" IN_LIST T_LABELS)
    add_dependencies(sanitize_tests ${name})
  endif()
endfunction()
