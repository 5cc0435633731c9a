# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles one help file: copies PAGES and SITEMAPS from SOURCE_DIR into
# WORK_DIR, writes the project file there from PROJECT_TEMPLATE (the file's
# name, TITLE, DEFAULT_PAGE and the list of pages), runs chmcmd in WORK_DIR
# and copies the result to OUTPUT.
# chmcmd reads the pages beside its project file and writes the compiled
# file into its working folder; it reports broken links and missing pages
# only as warnings, and here they fail the build.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(source IN LISTS SITEMAPS PAGES)
    file(COPY ${SOURCE_DIR}/${source} DESTINATION ${WORK_DIR})
endforeach()

get_filename_component(COMPILED_FILE ${OUTPUT} NAME)
list(JOIN PAGES "\n" FILES)
get_filename_component(project_name ${OUTPUT} NAME_WE)
set(project_file ${WORK_DIR}/${project_name}.hhp)
configure_file(${PROJECT_TEMPLATE} ${project_file} @ONLY)

execute_process(
    COMMAND ${CHMCMD} ${project_file}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
)
if(NOT result EQUAL 0 OR output MATCHES "Warning|Error|exception")
    message(FATAL_ERROR "chmcmd failed on ${project_file}:\n${output}")
endif()
if(NOT EXISTS ${WORK_DIR}/${COMPILED_FILE})
    message(FATAL_ERROR "chmcmd did not write ${COMPILED_FILE}:\n${output}")
endif()
file(COPY_FILE ${WORK_DIR}/${COMPILED_FILE} ${OUTPUT})
