# SPDX-License-Identifier: GPL-3.0-or-later

# The installed desktop files as a distribution packages them: a tree configured for /usr and
# installed into a staging folder (DESTDIR), and the test's own tree installed with another
# prefix given only when installing. Each time the session bus's service file starts the
# program of that prefix, the notifier's and the widget host's login entries are in the system's
# autostart folder, every desktop entry and the AppStream metadata pass their validators, and
# nothing lands outside the prefix and its configuration folder.
#
# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=... -DGENERATOR=... -P tst_installlayout.cmake

foreach(var SOURCE_DIR BINARY_DIR WORK_DIR GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${status}):\n${out}")
  endif()
endfunction()

# check(ROOT PREFIX SYSCONFDIR): the staged tree ROOT of an install to PREFIX.
function(check root prefix sysconfdir)
  set(service "${root}${prefix}/share/dbus-1/services/com.lumbrook.Jorvane3.service")
  if(NOT EXISTS "${service}")
    message(FATAL_ERROR "no service file at ${service}")
  endif()
  file(STRINGS "${service}" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${prefix}/bin/jorvane")
    message(FATAL_ERROR "${service}: '${exec}', expected 'Exec=${prefix}/bin/jorvane'")
  endif()
  foreach(entry jorvane-notifier.desktop jorvane-widgets.desktop)
    if(NOT EXISTS "${root}${sysconfdir}/xdg/autostart/${entry}")
      message(FATAL_ERROR "no autostart entry ${root}${sysconfdir}/xdg/autostart/${entry}")
    endif()
  endforeach()
  foreach(entry jorvane.desktop jorvane-share.desktop jorvane-widgets.desktop
                jorvane-todaywidget.desktop)
    if(NOT EXISTS "${root}${prefix}/share/applications/${entry}")
      message(FATAL_ERROR "no menu entry ${root}${prefix}/share/applications/${entry}")
    endif()
  endforeach()
  file(GLOB_RECURSE entries "${root}/*.desktop")
  foreach(entry IN LISTS entries)
    run(desktop-file-validate "${entry}")
  endforeach()
  file(GLOB metainfo "${root}${prefix}/share/metainfo/*.metainfo.xml")
  if(NOT metainfo)
    message(FATAL_ERROR "no AppStream metadata under ${root}${prefix}/share/metainfo")
  endif()
  foreach(file IN LISTS metainfo)
    run(appstreamcli validate --no-net "${file}")
  endforeach()
  file(GLOB_RECURSE installed RELATIVE "${root}" "${root}/*")
  foreach(file IN LISTS installed)
    if(NOT "/${file}" MATCHES "^(${prefix}|${sysconfdir})/")
      message(FATAL_ERROR "/${file} is outside ${prefix} and ${sysconfdir}")
    endif()
  endforeach()
endfunction()

# A tree of shared libraries installs every library it builds: each layer's jv_add_library and
# each library added as SHARED in the program's sources has an install rule, so the installed
# program starts.
file(STRINGS "${BINARY_DIR}/CMakeCache.txt" shared REGEX "^JV_SHARED_LIBS:BOOL=")
if(shared MATCHES "=(ON|TRUE|1)$")
  file(GLOB_RECURSE lists "${SOURCE_DIR}/src/CMakeLists.txt" "${SOURCE_DIR}/src/*/CMakeLists.txt")
  set(libraries "")
  foreach(list IN LISTS lists)
    file(READ "${list}" text)
    string(REGEX MATCHALL "jv_add_library\\([a-z_]+|add_library\\([a-z_]+ SHARED" found "${text}")
    foreach(entry IN LISTS found)
      string(REGEX REPLACE "^(jv_)?add_library\\(([a-z_]+).*$" "\\2" name "${entry}")
      list(APPEND libraries ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  if(NOT libraries)
    message(FATAL_ERROR "no library found in ${SOURCE_DIR}/src")
  endif()
  file(GLOB_RECURSE scripts "${BINARY_DIR}/src/cmake_install.cmake"
       "${BINARY_DIR}/src/*/cmake_install.cmake")
  list(APPEND scripts "${BINARY_DIR}/cmake_install.cmake")
  set(rules "")
  foreach(script IN LISTS scripts)
    file(READ "${script}" text)
    string(APPEND rules "${text}")
  endforeach()
  foreach(name IN LISTS libraries)
    if(NOT rules MATCHES "/lib${name}\\.so")
      message(FATAL_ERROR "lib${name}.so is built but not installed")
    endif()
  endforeach()
endif()

# A tree configured for /usr, as a distribution's build does it.
run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/usr-tree" -G "${GENERATOR}"
    -DCMAKE_INSTALL_PREFIX=/usr -DJV_BUILD_TESTS=OFF -DJV_BUILD_BENCH=OFF -DJV_PCH=OFF)
run("${CMAKE_COMMAND}" -E env "DESTDIR=${WORK_DIR}/usr-root"
    "${CMAKE_COMMAND}" --install "${WORK_DIR}/usr-tree" --component desktop)
check("${WORK_DIR}/usr-root" /usr /etc)

# The prefix given only when installing decides as well.
run("${CMAKE_COMMAND}" -E env "DESTDIR=${WORK_DIR}/opt-root"
    "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --component desktop --prefix /opt/jorvane)
check("${WORK_DIR}/opt-root" /opt/jorvane /etc/opt/jorvane)
run("${CMAKE_COMMAND}" -E env "DESTDIR=${WORK_DIR}/home-root"
    "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --component desktop --prefix /home/pat/.local)
check("${WORK_DIR}/home-root" /home/pat/.local /home/pat/.local/etc)
