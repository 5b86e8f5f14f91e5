# Shared build rules. Each module is a folder whose sources are picked up by
# glob, so adding a class means adding its .h/.cpp pair and nothing else.

set(QPV_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wshadow)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 reports std::string copies at -O2 as overlapping (a known false positive).
    # Likewise for std::optional members at -O2.
    list(APPEND QPV_WARNINGS -Wno-restrict -Wno-maybe-uninitialized)
endif()
if(QPV_FUZZ)
    # The fuzz build uses clang, whose warnings differ; g++ builds enforce them.
    set(QPV_WARNINGS -Wall -Wextra)
endif()

if(QPV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# qpv_library(NAME DIRS <dirs...> [EXCLUDE <regex>] [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# PRIVATE_DEPS are linked but not passed on to users: Qt stays inside the platform.
function(qpv_library name)
    cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS;EXTRA;PRIVATE_DEPS" ${ARGN})
    set(srcs)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
        list(APPEND srcs ${found})
    endforeach()
    if(ARG_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    list(APPEND srcs ${ARG_EXTRA})
    add_library(${name} STATIC ${srcs} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${QPV_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_PRIVATE_DEPS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
endfunction()

# qpv_test(NAME DIR <dir> LABEL <label> DEPS <targets...>)
# One executable per test folder; every TEST is registered with CTest.
function(qpv_test name)
    cmake_parse_arguments(ARG "" "DIR;LABEL" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.h)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_compile_options(${name} PRIVATE ${QPV_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} qpv_testing_main GTest::gtest GTest::gmock)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
