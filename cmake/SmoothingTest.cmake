# ctest script: the desktop back end smooths the world's edges, by a post pass and by samples,
# and leaves the UI sharp: the same first frame drawn without smoothing, with the post pass and
# with 4x samples, each against the plain one. Run with -DGAME=... -DOUT=... (a folder)
# -DCHECKER=... -DNODE=...
file(REMOVE_RECURSE "${OUT}")
foreach(mode off post msaa)
    execute_process(COMMAND xvfb-run -a "${GAME}" --screenshot "${OUT}/${mode}.png" --frames 60 --mute
                            --data-dir "${OUT}/data-${mode}" --antialias ${mode}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the game exited with ${rc} (--antialias ${mode})")
    endif()
endforeach()
# The inside of the fight button on a 540 x 1170 phone, its text included.
foreach(mode post msaa)
    execute_process(COMMAND "${NODE}" "${CHECKER}" "${OUT}/off.png" "${OUT}/${mode}.png" 180 1030 360 1095
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "--antialias ${mode} does not smooth the world's edges alone")
    endif()
endforeach()
