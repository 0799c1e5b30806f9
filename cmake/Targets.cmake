# How folders become targets. Sources are found by their place, so adding a file needs no edit here.

# kiv_glob(<variable> <pattern>...): the matching files in and below the current folder.
macro(kiv_glob variable)
    file(GLOB_RECURSE ${variable} CONFIGURE_DEPENDS ${ARGN})
endmacro()

# kiv_add_precompiled(<name> <header>...): a precompiled header that other targets reuse.
function(kiv_add_precompiled name)
    set(source ${PROJECT_BINARY_DIR}/precompiled/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

set(KIV_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <mutex>
    <optional> <span> <string> <string_view> <thread> <vector>)
kiv_add_precompiled(kiv_portable_pch ${KIV_STANDARD_HEADERS})
if(WIN32)
    kiv_add_precompiled(kiv_windows_pch ${KIV_STANDARD_HEADERS} <windows.h> <commctrl.h>)
endif()

# kiv_add_library(<name> PORTABLE|WINDOWS SOURCES <file>... USES <target>...)
function(kiv_add_library name kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;USES")
    if(NOT arg_SOURCES)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_USES})
        return()
    endif()
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_USES})
    string(TOLOWER ${kind} kind)
    target_precompile_headers(${name} REUSE_FROM kiv_${kind}_pch)
endfunction()

# kiv_add_portable_folder(<folder> <target>...): kiv_<folder>, a folder that is portable throughout.
function(kiv_add_portable_folder folder)
    kiv_glob(sources ${folder}/*.cpp)
    kiv_add_library(kiv_${folder} PORTABLE SOURCES ${sources} USES ${ARGN})
endfunction()

# kiv_add_subsystem(<folder> <lower subsystem>...): kiv_<folder>_core from the files in core/ and, on Windows,
# kiv_<folder> from the others.
function(kiv_add_subsystem folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    list(TRANSFORM ARGN PREPEND kiv_ OUTPUT_VARIABLE lower)
    list(TRANSFORM lower APPEND _core OUTPUT_VARIABLE lowerCores)

    set(portable ${sources})
    list(FILTER portable INCLUDE REGEX /core/)
    kiv_add_library(kiv_${folder}_core PORTABLE SOURCES ${portable} USES kiv_instrument ${lowerCores})

    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/core/|/main\\.cpp$")
        kiv_add_library(kiv_${folder} WINDOWS SOURCES ${sources} USES kiv_${folder}_core kiv_win ${lower})
    endif()
endfunction()
