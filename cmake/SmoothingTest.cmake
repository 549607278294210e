# ctest script: the desktop back end smooths edges, by a post pass and by samples, and leaves
# flat areas alone: the same first frame drawn without smoothing, with the post pass and with 4x
# samples, each against the plain one. Run with -DGAME=... -DOUT=... (a folder)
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
# The flat orange under the fight button's text on a 540 x 1170 phone.
foreach(mode post msaa)
    execute_process(COMMAND "${NODE}" "${CHECKER}" "${OUT}/off.png" "${OUT}/${mode}.png" 185 1086 350 1096
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "--antialias ${mode} does not smooth the edges alone")
    endif()
endforeach()
