# The UI font's atlas, baked at build time by tools/FontBake.cpp from the characters the
# game's sources use: the game packs the atlas and its metrics, never the TrueType font.
# On the web the tool is built by em++ too and runs under node (the toolchain's emulator).

# rumblox_font_atlas(<out_var>): sets <out_var> to the two generated files.
function(rumblox_font_atlas out_var)
    add_executable(rumblox_fontbake "${CMAKE_SOURCE_DIR}/tools/FontBake.cpp")
    target_include_directories(rumblox_fontbake PRIVATE "${RUMBLOX_SRC}")
    target_link_libraries(rumblox_fontbake PRIVATE rumblox_stb)
    rumblox_warnings(rumblox_fontbake)
    if(EMSCRIPTEN)
        # Synchronous start: this emscripten fetches an async-compiled module, which node
        # cannot do for a file path.
        target_link_options(rumblox_fontbake PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
                            -sWASM_ASYNC_COMPILATION=0)
    endif()

    file(GLOB_RECURSE texts CONFIGURE_DEPENDS "${RUMBLOX_SRC}/*.cpp" "${RUMBLOX_SRC}/*.h"
         "${CMAKE_SOURCE_DIR}/assets/*.json")
    list(SORT texts)
    set(dir "${CMAKE_BINARY_DIR}/fonts")
    set(list_file "${dir}/UiFontTexts.txt")
    string(REPLACE ";" "\n" lines "${texts}")
    file(CONFIGURE OUTPUT "${list_file}" CONTENT "${lines}\n")
    set(atlas "${dir}/UiFontAtlas.bin")
    set(metrics "${dir}/UiFontMetrics.bin")
    add_custom_command(
        OUTPUT "${atlas}" "${metrics}"
        COMMAND rumblox_fontbake "${RUMBLOX_FONT}" "${atlas}" "${metrics}" "${list_file}"
        DEPENDS rumblox_fontbake "${RUMBLOX_FONT}" "${list_file}" ${texts}
        COMMENT "Baking the UI font atlas"
        VERBATIM)
    set(${out_var} "${atlas}" "${metrics}" PARENT_SCOPE)
endfunction()
