# SPDX-License-Identifier: GPL-3.0-or-later
# `check-format`: fails when a source file of the project differs from what clang-format makes
# of it with the committed .clang-format. The test command runs it after the build; to mend a
# file, run `clang-format -i FILE` (the whole tree: the `format` target).

set(jv_format_globs)
foreach(dir src tests bench tools)
  list(APPEND jv_format_globs ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
endforeach()
file(GLOB_RECURSE jv_formatted_sources CONFIGURE_DEPENDS ${jv_format_globs})
# Fixtures are other programs' files, kept byte for byte.
list(FILTER jv_formatted_sources EXCLUDE REGEX "/tests/data/")
list(SORT jv_formatted_sources)

find_program(JV_CLANG_FORMAT NAMES clang-format)
if(JV_CLANG_FORMAT)
  add_custom_target(check-format
    COMMAND ${JV_CLANG_FORMAT} --style=file --dry-run --Werror ${jv_formatted_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the sources' format"
    VERBATIM)
  add_custom_target(format
    COMMAND ${JV_CLANG_FORMAT} --style=file -i ${jv_formatted_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the sources"
    VERBATIM)
else()
  add_custom_target(check-format
    COMMAND ${CMAKE_COMMAND} -E echo "check-format: clang-format was not found (scripts/deps.sh installs it)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
