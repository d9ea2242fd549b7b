# Shared build helpers: every library and test goes through these so that
# warnings, precompiled headers and test registration stay the same.

function(velorin_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Two precompiled headers serve the whole tree, each built once: cmake/pch/code.h
# for the libraries and programs, cmake/pch/tests.h for the test programs
# (their own optimisation level, GoogleTest and QtTest). Every target reuses
# one of them; a header per target would be parsed and written again for each.
#
# A header built with a macro on its command line serves only compiles that
# define it the same way, so each one is built with the macros all of its
# users share: Qt Core's for code.h (Gui, Widgets and Sql lend it their include
# folders only), those of Qt Widgets, QtTest and GoogleTest for tests.h. A
# target that does not fit (another macro the headers test, other code
# flags) gets an "invalid-pch ... not used because" warning and parses them.
# The headers are named from the source root, so that the generated includer
# is the same in every clone and a fresh clone reuses the compiler cache.
set(VELORIN_TEST_OPTIMISATION)
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR CMAKE_BUILD_TYPE STREQUAL "Release")
    # Test code itself gains nothing from optimisation: the suite runs as fast
    # at -O0, which builds the tests in two thirds of the time -O1 takes. The
    # code under test keeps its own flags in its libraries.
    set(VELORIN_TEST_OPTIMISATION -O0)
endif()

add_library(velorin_pch_code OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/empty.cpp)
target_link_libraries(velorin_pch_code PRIVATE Qt6::Core)
target_include_directories(velorin_pch_code SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)
target_include_directories(velorin_pch_code PRIVATE ${PROJECT_SOURCE_DIR})
target_precompile_headers(velorin_pch_code PRIVATE <cmake/pch/code.h>)
set_target_properties(velorin_pch_code PROPERTIES AUTOMOC OFF)
velorin_warnings(velorin_pch_code)

add_library(velorin_pch_tests OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/empty.cpp)
target_link_libraries(velorin_pch_tests PRIVATE Qt6::Widgets Qt6::Test GTest::gtest)
target_include_directories(velorin_pch_tests SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)
target_include_directories(velorin_pch_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(velorin_pch_tests PRIVATE ${VELORIN_TEST_OPTIMISATION})
target_precompile_headers(velorin_pch_tests PRIVATE <cmake/pch/tests.h>)
set_target_properties(velorin_pch_tests PROPERTIES AUTOMOC OFF)
velorin_warnings(velorin_pch_tests)

# Warnings and the shared precompiled header of a library or program.
function(velorin_target_defaults target)
    velorin_warnings(${target})
    target_precompile_headers(${target} REUSE_FROM velorin_pch_code)
endfunction()

# velorin_add_library(name SOURCES ... DEPS ...). A PCH list is still taken
# and ignored: the shared header serves every library.
function(velorin_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PCH" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    velorin_target_defaults(${name})
endfunction()

# The current radio's record is written only by the radio's own libraries
# (main/radio/) and the tests: main/core/rigwrite.h refuses every other
# target.
function(velorin_rig_writer target)
    target_compile_definitions(${target} PRIVATE VELORIN_RIG_WRITER)
endfunction()

# Test stand-ins for web services run on Debian's python3, never on a
# per-user shim found first on the PATH (slow to start, and not what CI has).
find_program(VELORIN_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VELORIN_PYTHON3)
    set(VELORIN_PYTHON3 python3)
endif()

# velorin_add_test(name SOURCES ... DEPS ... [RESOURCE_LOCK lock] [RUN_SERIAL]):
# one GoogleTest program, its cases registered with ctest. Widgets run
# offscreen. Cases holding the same lock never run at the same time (the bus
# servers are one per session bus); RUN_SERIAL cases run with nothing beside
# them (the whole program's timers and peers on a quiet machine).
function(velorin_add_test name)
    cmake_parse_arguments(ARG "RUN_SERIAL" "RESOURCE_LOCK" "SOURCES;DEPS;PCH" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} velorin_testsupport)
    # The shared test header brings testsupport/qtprinters.h to every test.
    target_precompile_headers(${name} REUSE_FROM velorin_pch_tests)
    target_compile_options(${name} PRIVATE ${VELORIN_TEST_OPTIMISATION})
    velorin_warnings(${name})
    # Test files compile four to a batch: a test file is mostly GoogleTest and
    # Qt templates, which a batch instantiates once, and a batch rebuilds in
    # about the time one test file took alone. The names in the anonymous
    # namespaces of one program's test files are kept apart, as any of its
    # files may share a batch: a clash of types or variables is a
    # redefinition or ambiguity error naming both files, and one of functions
    # (which would overload silently) fails cmake/batchnames.py. Either is
    # mended by renaming one of the two, or sharing the helper in a header.
    # TEST_F classes deriving from a fixture of the anonymous namespace are
    # fine within their program, which -Wsubobject-linkage cannot tell.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    set(checked)
    foreach(source IN LISTS ARG_SOURCES)
        if(source MATCHES "\\.cpp$")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE path)
            list(APPEND checked ${path})
        endif()
    endforeach()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_batchnames.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${VELORIN_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/batchnames.py ${name} ${checked}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/batchnames.py ${checked}
        COMMENT "Checking the file-local function names of ${name}"
        VERBATIM)
    target_sources(${name} PRIVATE ${stamp})
    target_compile_definitions(${name} PRIVATE VELORIN_PYTHON3="${VELORIN_PYTHON3}")
    velorin_rig_writer(${name})
    set(lock)
    if(ARG_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_RUN_SERIAL)
        list(APPEND lock RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
endfunction()
