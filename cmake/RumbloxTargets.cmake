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

# The static libraries do not refuse a symbol from a layer they may not use: the program links
# the whole closure, and an archive is never checked on its own. With RUMBLOX_LAYER_CHECK each
# library's objects are linked once more as a shared object that may take symbols only from
# the check objects of the libraries it is allowed to use (and the given system libraries), with
# --no-undefined: a call into a layer above, or into a back end the layer may not see, is an
# undefined symbol and fails the build, naming the symbol and the object file. The objects are
# the library's own (compiled position-independent), so nothing is compiled twice.
option(RUMBLOX_LAYER_CHECK "Link each layer alone to prove it uses only the layers below it" OFF)

# rumblox_layer_check(<lib> [USES <rumblox lib>...] [SYSTEM <system lib>...])
function(rumblox_layer_check lib)
    if(NOT RUMBLOX_LAYER_CHECK OR EMSCRIPTEN)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "USES;SYSTEM" ${ARGN})
    set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(uses)
    foreach(used IN LISTS ARG_USES)
        list(APPEND uses ${used}_layer_check)
    endforeach()
    add_library(${lib}_layer_check SHARED $<TARGET_OBJECTS:${lib}>)
    # PUBLIC: a layer may use everything below the layers it uses, so their checks come along.
    target_link_libraries(${lib}_layer_check PUBLIC ${uses} ${ARG_SYSTEM})
    target_link_options(${lib}_layer_check PRIVATE "LINKER:--no-undefined")
    set_target_properties(${lib}_layer_check PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-check")
endfunction()
