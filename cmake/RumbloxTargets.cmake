# Helpers shared by every target of the game. Libraries are globbed per folder so that a
# new source file needs no edit here, only a re-run of the configure step (which
# CONFIGURE_DEPENDS triggers by itself on the next build).

# Warnings are errors on our own code only; third-party headers come in as SYSTEM.
function(rumblox_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # g++ 12 reports std::string concatenation at -O2/-O3 as overlapping memcpy (GCC bug
        # 105329): a false positive that would fail every release build.
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(EMSCRIPTEN)
        # The coroutine TS header of emscripten's libc++ 13 is the only one there is.
        target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
    endif()
endfunction()

# Collects the sources under the given folders (relative to src/), keeping the files
# meant for the other kind of build out: *_web.cpp only on the web, *_native.cpp only natively.
function(rumblox_collect_sources out_var)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${RUMBLOX_SRC}/${dir}/*.cpp")
        list(APPEND files ${found})
    endforeach()
    if(EMSCRIPTEN)
        list(FILTER files EXCLUDE REGEX "_native\\.cpp$")
    else()
        list(FILTER files EXCLUDE REGEX "_web\\.cpp$")
    endif()
    list(SORT files)
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# A static library over some source folders. A folder that has no source yet still gets its
# target (with an empty translation unit) so that the link graph never changes shape.
function(rumblox_library name)
    rumblox_collect_sources(srcs ${ARGN})
    if(NOT srcs)
        set(stub "${CMAKE_BINARY_DIR}/stub/${name}.cpp")
        if(NOT EXISTS "${stub}")
            file(WRITE "${stub}" "// ${name} has no sources yet.\n")
        endif()
        set(srcs "${stub}")
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${RUMBLOX_SRC}")
    rumblox_warnings(${name})
endfunction()
