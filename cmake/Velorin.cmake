# Shared build helpers: every library and test goes through these so that
# warnings, precompiled headers and test registration stay the same.

function(velorin_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# velorin_add_library(name SOURCES ... DEPS ... [PCH header ...])
function(velorin_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PCH" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    endif()
    velorin_target_defaults(${name})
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
    if(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    endif()
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/testsupport/qtprinters.h)
    # Test code itself gains nothing from -O2 and takes a third longer to build;
    # the code under test keeps its own flags in its libraries.
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR CMAKE_BUILD_TYPE STREQUAL "Release")
        target_compile_options(${name} PRIVATE -O1)
    endif()
    velorin_target_defaults(${name})
    target_compile_definitions(${name} PRIVATE VELORIN_PYTHON3="${VELORIN_PYTHON3}")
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
