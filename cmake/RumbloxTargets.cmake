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

# Unity builds: a target's files are compiled in batches of eight, so the standard library,
# nlohmann-json and gtest are parsed and their templates instantiated once per batch instead of
# once per file (a fresh build, as in CI, costs about a third of the CPU). It is on in every
# build, so that two files which define the same name in an anonymous namespace fail on the
# developer's machine and not only in CI; rumblox_unity_skip() keeps such a file apart.
# RUMBLOX_UNITY=OFF compiles file by file (a one-file edit then rebuilds only that file).
option(RUMBLOX_UNITY "Compile each target's files in batches" ON)
function(rumblox_unity target)
    if(RUMBLOX_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # g++ takes a type from an anonymous namespace in a batched file for one in a header.
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

# rumblox_unity_skip(FILE...): these files (relative to the source root) compile on their own.
function(rumblox_unity_skip)
    foreach(file IN LISTS ARGN)
        set_source_files_properties("${CMAKE_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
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
    rumblox_unity(${name})
    list(GET ARGN 0 first)
    if(NOT first MATCHES "^app/")
        set_property(GLOBAL APPEND PROPERTY RUMBLOX_CHECKED_LIBRARIES ${name})
    endif()
endfunction()

# The static libraries do not refuse a symbol from a layer they may not use: the program links
# the whole closure, and an archive is never checked on its own. With RUMBLOX_LAYER_CHECK every
# library of rumblox_library (but the app's) is linked once more as a shared object with
# --no-undefined, against only the check objects of the libraries it links itself and its own
# system libraries: a call into a layer it does not link (above it, or a back end it may not
# see) is an undefined symbol and fails the build, naming the symbol and the object file. So
# what the build enforces is what each library's target_link_libraries says, and the links
# follow the layering (tests/layering_test.cpp checks the includes the same way). The objects
# are the library's own, compiled position-independent: nothing is compiled twice. The checks
# are made when the top directory is done, so they see every link added after the library.
option(RUMBLOX_LAYER_CHECK "Link each layer alone to prove it uses only the layers it links" OFF)

function(_rumblox_layer_checks)
    get_property(libs GLOBAL PROPERTY RUMBLOX_CHECKED_LIBRARIES)
    foreach(lib IN LISTS libs)
        set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endforeach()
    foreach(lib IN LISTS libs)
        get_target_property(links ${lib} LINK_LIBRARIES)
        set(uses)
        foreach(item IN LISTS links)
            if(item IN_LIST libs)
                list(APPEND uses ${item}_layer_check)
            elseif(item)
                list(APPEND uses ${item})  # a system or header-only library
            endif()
        endforeach()
        add_library(${lib}_layer_check SHARED $<TARGET_OBJECTS:${lib}>)
        # PUBLIC: what a layer links brings its own links, as the static libraries do.
        target_link_libraries(${lib}_layer_check PUBLIC ${uses})
        target_link_options(${lib}_layer_check PRIVATE "LINKER:--no-undefined")
        set_target_properties(${lib}_layer_check PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-check")
    endforeach()
endfunction()

if(RUMBLOX_LAYER_CHECK AND NOT EMSCRIPTEN)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _rumblox_layer_checks)
endif()
