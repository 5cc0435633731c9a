# SPDX-License-Identifier: GPL-3.0-or-later
# Runs chmcmd on PROJECT_FILE inside WORK_DIR and copies the result to OUTPUT.
# chmcmd writes the compiled file into its working folder and reports broken
# links and missing pages only as warnings; here they fail the build.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
    COMMAND ${CHMCMD} ${PROJECT_FILE}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
)
if(NOT result EQUAL 0 OR output MATCHES "Warning|Error|exception")
    message(FATAL_ERROR "chmcmd failed on ${PROJECT_FILE}:\n${output}")
endif()
get_filename_component(compiled_name ${OUTPUT} NAME)
if(NOT EXISTS ${WORK_DIR}/${compiled_name})
    message(FATAL_ERROR "chmcmd did not write ${compiled_name}:\n${output}")
endif()
file(COPY_FILE ${WORK_DIR}/${compiled_name} ${OUTPUT})
