# SPDX-License-Identifier: GPL-3.0-or-later

# Shared compile settings and helpers for every target of the project.

add_library(jv_options INTERFACE)
target_compile_options(jv_options INTERFACE -Wall -Wextra -Wpedantic)
if(JV_WERROR)
  target_compile_options(jv_options INTERFACE -Werror)
endif()
target_compile_definitions(jv_options INTERFACE
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
if(JV_UNITY)
  # A grouped unit includes each .cpp, and GCC then takes a type of a file's anonymous namespace
  # used in one of its named classes for one a header shares with other files. Each file is
  # still compiled once, in one unit: the warning keeps its meaning in the builds of single files.
  target_compile_options(jv_options INTERFACE -Wno-subobject-linkage)
endif()
if(JV_SANITIZE)
  # The layers, the programs and the tools are instrumented. A test program's own code is not
  # (its target sets JV_UNINSTRUMENTED): it links the sanitizers' runtime, so every fault in the
  # code it drives is still found, and it compiles in two thirds of the time.
  set(_jv_instrumented "$<NOT:$<BOOL:$<TARGET_PROPERTY:JV_UNINSTRUMENTED>>>")
  target_compile_options(jv_options INTERFACE
    "$<${_jv_instrumented}:-fsanitize=address$<COMMA>undefined>" -fno-omit-frame-pointer
    "$<${_jv_instrumented}:-fno-sanitize-recover=undefined>")
  target_link_options(jv_options INTERFACE -fsanitize=address,undefined)
endif()

# The headers most files of the layers include, precompiled once per group of libraries with
# the same flags. Only headers with include guards: GCC may read a #pragma once header twice
# when it comes both from a precompiled header and from an #include.
set(JV_PCH_HEADERS
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QHash>
  <QList> <QLocale> <QLoggingCategory> <QMap> <QMutex> <QObject> <QPointer>
  <QRegularExpression> <QSet> <QString> <QStringList> <QTimeZone> <QTimer> <QUrl> <QVariant>
  <QVariantMap>
  <algorithm> <cmath> <cstdint> <functional> <limits> <memory> <optional> <utility> <vector>)

# jv_use_pch(TARGET KEY HEADERS...): TARGET takes the precompiled header of the first target
# that asked for KEY, or makes it from HEADERS when it is the first. Targets of one KEY must
# agree on the flags and the macros the headers look at; GCC refuses a header made with other
# ones (-Winvalid-pch, an error with JV_WERROR).
function(jv_use_pch target key)
  if(NOT JV_PCH)
    return()
  endif()
  get_property(host GLOBAL PROPERTY JV_PCH_HOST_${key})
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY JV_PCH_HOST_${key} ${target})
  endif()
endfunction()

# jv_add_library(NAME DIR [LIBS ...] [DEFINITIONS ...]): one library of every .cpp in DIR (not
# recursive), so a layer picks up new files without editing its CMakeLists. Static, or shared
# with JV_SHARED_LIBS. DEFINITIONS are private compile definitions; libraries with the same
# ones share one precompiled header.
function(jv_add_library name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;DEFINITIONS" ${ARGN})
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
  # No per-library NAME_EXPORTS macro (nothing uses it): GCC takes a precompiled header only
  # where every macro defined when it was made is defined again.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC jv_options ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  string(MAKE_C_IDENTIFIER "lib_${ARG_DEFINITIONS}" key)
  jv_use_pch(${name} ${key} ${JV_PCH_HEADERS})
endfunction()

# jv_add_tests(DIR PCH GROUP LIBS ...): one QtTest executable per tst_*.cpp in DIR, each
# registered with CTest under its file name. Every test binary uses the deterministic test main.
# The tests of one GROUP share a precompiled header made by a small program with their flags:
# "core" for tests without Qt GUI, "gui" for tests that link it, "model" for the model's tests,
# which link Qt GUI but none of the services' libraries.
function(jv_add_tests dir)
  cmake_parse_arguments(ARG "" "PCH" "LIBS" ${ARGN})
  set(pch_host jv_testpch_${ARG_PCH})
  if(JV_PCH AND NOT TARGET ${pch_host})
    set(pch_main ${CMAKE_CURRENT_BINARY_DIR}/${pch_host}.cpp)
    file(WRITE ${pch_main} "int main() { return 0; }\n")
    add_executable(${pch_host} ${pch_main})
    set_target_properties(${pch_host} PROPERTIES AUTOMOC OFF)
    jv_test_settings(${pch_host})
    set(headers ${JV_PCH_HEADERS} <QtTest>)
    if(ARG_PCH MATCHES "^(gui|model)$")
      list(APPEND headers <QColor> <QGuiApplication>)
    endif()
    jv_use_pch(${pch_host} test_${ARG_PCH} ${headers})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${dir}/tst_*.cpp")
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source})
    jv_test_settings(${test_name})
    target_include_directories(${test_name} PRIVATE ${dir})
    jv_moc_test(${test_name} ${test_source})
    # One file (its moc output is included by it): a group would only wrap it.
    set_target_properties(${test_name} PROPERTIES UNITY_BUILD OFF)
    jv_use_pch(${test_name} test_${ARG_PCH})
    add_test(NAME ${test_name} COMMAND ${test_name})
    # A loaded build machine runs a test several times slower than an idle one: a limit of
    # 15 minutes for the test and for each of its functions (QtTest's own default is 5) still
    # ends a test that hangs, and no longer one that is only slow.
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=900000")
  endforeach()
endfunction()

# The flags of a test program (and of its group's precompiled header host).
macro(jv_test_settings target)
  set_target_properties(${target} PROPERTIES JV_UNINSTRUMENTED ON)
  target_link_libraries(${target} PRIVATE jv_testmain ${ARG_LIBS} Qt6::Test)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE JV_BINARY_DIR="${PROJECT_BINARY_DIR}")
endmacro()

# jv_moc_test(TARGET SOURCE): runs moc on a test file that ends with #include "NAME.moc". A test
# file declares its classes itself, so moc gets no include paths: following every Qt and
# standard header from the file made moc take seconds per test instead of a tenth of one.
function(jv_moc_test target source)
  get_filename_component(name ${source} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(out ${out_dir}/${name}.moc)
  set(defs "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  add_custom_command(OUTPUT ${out}
    COMMAND Qt6::moc "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>" ${source} -o ${out}
    DEPENDS ${source} Qt6::moc
    COMMENT "Running moc on ${name}.cpp"
    COMMAND_EXPAND_LISTS VERBATIM)
  set_source_files_properties(${out} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${out_dir})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
