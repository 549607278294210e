# ctest script: the desktop back end under a virtual X server renders the first scene and
# writes a PNG, which must show a drawn, lit scene. Run with -DGAME=... -DOUT=... -DDATA=...
# -DCHECKER=... -DNODE=...
execute_process(COMMAND xvfb-run -a "${GAME}" --screenshot "${OUT}" --frames 60 --mute --data-dir "${DATA}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}")
endif()
execute_process(COMMAND "${NODE}" "${CHECKER}" "${OUT}" 540 1170 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the screenshot does not show the scene")
endif()
