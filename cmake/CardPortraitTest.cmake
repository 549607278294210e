# ctest script: a new player's first touches on the desktop back end under a virtual X server
# (the tutorial's first touch, the warrior purchase it points at, its panel put away), then the
# card collection; the first card's picture must be the rendered 3D portrait (shaded, many
# colours), not the flat drawing kept for back ends without a renderer (about 50 colours).
# Run with -DGAME=... -DOUT=... -DDATA=... -DCHECKER=... -DNODE=...
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND xvfb-run -a "${GAME}" --screenshot "${OUT}" --frames 180 --mute --data-dir "${DATA}"
                        --script "80:tap:270,585;100:tap:454,1020;130:tap:270,585;150:tap:48,194"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}")
endif()
# The first cell's picture on a 540 x 1170 phone.
execute_process(COMMAND "${NODE}" "${CHECKER}" "${OUT}" 60 400 165 505 120 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the first card shows no rendered portrait")
endif()
