# SPDX-License-Identifier: GPL-3.0-or-later
# Compresses INPUT into OUTPUT with gzip -9n: best compression, and neither
# the file's name nor its time stamp stored, so the same text always gives the
# same bytes.
#
# usage: cmake -D GZIP=gzip -D INPUT=file -D OUTPUT=file.gz -P gzip_file.cmake
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
execute_process(
    COMMAND ${GZIP} -9n -c ${INPUT}
    OUTPUT_FILE ${OUTPUT}.part
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.part)
    message(FATAL_ERROR "gzip could not compress ${INPUT}: ${result}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
