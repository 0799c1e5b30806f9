# Language level, warnings and link options, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

include_directories(${PROJECT_SOURCE_DIR}/src)

set(warnings -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these inside correct uses of std::string, std::vector and std::optional.
    list(APPEND warnings -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread
                         -Wno-array-bounds)
    list(APPEND warnings -Wshadow=local -Wno-shadow)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang flags GCC 12's own std::stable_sort, which still calls get_temporary_buffer.
    list(APPEND warnings -Wno-deprecated-declarations)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${warnings}>")

if(WIN32)
    enable_language(RC)
    set(CMAKE_RC_FLAGS "--codepage=65001")
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN STRICT _WIN32_WINNT=0x0601)
    # The output folder runs on a Windows PC as it is, so nothing may need the compiler's runtime libraries.
    add_link_options(-static)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,--large-address-aware")
        # The 32-bit run-time's malloc aligns to 8 bytes, not to the 16 that the compiler assumes, so types aligned to
        # more, such as vector registers, must come from the aligned operator new.
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)
    endif()
else()
    find_program(MOLD mold)
    if(MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
    link_libraries(pthread)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache; the sloppiness is what precompiled headers need.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
