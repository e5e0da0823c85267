# Shared compile settings and helpers for every target of the project.

add_library(jv_options INTERFACE)
target_compile_options(jv_options INTERFACE -Wall -Wextra -Wpedantic)
if(JV_WERROR)
  target_compile_options(jv_options INTERFACE -Werror)
endif()
target_compile_definitions(jv_options INTERFACE
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
if(JV_SANITIZE)
  target_compile_options(jv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(jv_options INTERFACE -fsanitize=address,undefined)
endif()

# jv_add_library(NAME DIR [LIBS ...]): one library of every .cpp in DIR (not recursive), so a
# layer picks up new files without editing its CMakeLists. Static, or shared with JV_SHARED_LIBS.
function(jv_add_library name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  if(NOT sources)
    # A layer that has no code yet still links.
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE ${sources} "")
  endif()
  if(JV_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC jv_options ${ARG_LIBS})
endfunction()

# jv_add_tests(DIR LIBS ...): one QtTest executable per tst_*.cpp in DIR, each registered with
# CTest under its file name. Every test binary uses the deterministic test main.
function(jv_add_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${dir}/tst_*.cpp")
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source})
    target_link_libraries(${test_name} PRIVATE jv_testmain ${ARG_LIBS} Qt6::Test)
    target_include_directories(${test_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dir})
    target_compile_definitions(${test_name} PRIVATE
      JV_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
