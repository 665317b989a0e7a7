# Helpers shared by every folder's CMakeLists.txt.

# Compile options for all of the project's own code.
function(lugora_compile_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(LUGORA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # Gameplay geometry depends on exact IEEE single-precision results.
    target_compile_options(${target} PRIVATE -fno-fast-math -ffp-contract=off)
endfunction()

# One static library per source folder.
function(lugora_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    lugora_compile_options(${name})
endfunction()

# Executables link project libraries whole, so that components registering themselves by
# name from static initializers are never dropped by the linker. The libraries are also
# linked normally for their usage requirements; the second mention adds nothing. Each
# library's flags form one option, because CMake drops repeated identical options.
function(lugora_link_whole target)
    foreach(lib ${ARGN})
        target_link_libraries(${target} PRIVATE ${lib})
        if(TARGET ${lib} AND NOT lib MATCHES "::")
            get_target_property(type ${lib} TYPE)
            if(type STREQUAL "STATIC_LIBRARY")
                target_link_options(${target} PRIVATE
                    "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
                add_dependencies(${target} ${lib})
            endif()
        endif()
    endforeach()
endfunction()

# lugora_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIMEOUT seconds] [LIST_AT_TEST_TIME])
# LIST_AT_TEST_TIME lists the tests when ctest runs rather than after the build, for tests
# made from the content (one per world, say), which changes without a rebuild.
function(lugora_test name)
    cmake_parse_arguments(ARG "LIST_AT_TEST_TIME" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    lugora_compile_options(${name})
    lugora_link_whole(${name} ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    set(timeout)
    if(ARG_TIMEOUT)
        set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    target_compile_definitions(${name} PRIVATE
        LUGORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        LUGORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Scratch files go to a folder of the build's own, so that two builds testing at the same
    # time on one machine never clear each other's fixtures.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-tmp)
    set(discovery)
    if(ARG_LIST_AT_TEST_TIME)
        set(discovery DISCOVERY_MODE PRE_TEST)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        ${discovery}
        PROPERTIES ENVIRONMENT "TEST_TMPDIR=${PROJECT_BINARY_DIR}/test-tmp/" ${timeout})
endfunction()

# lugora_bench(name SOURCES a.cpp LIBS lib1)
function(lugora_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    lugora_compile_options(${name})
    lugora_link_whole(${name} ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE LUGORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
