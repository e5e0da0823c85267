# SPDX-License-Identifier: GPL-3.0-or-later

# Installed files whose place or content depends on the install prefix. They are placed and
# written when installing, from the prefix of that install: `cmake --install --prefix P` may
# differ from the prefix the tree was configured with, and a path decided at configure time
# would then point into the wrong tree.

include(GNUInstallDirs)

# The code every rule below runs first at install time: JV_INSTALLED_BINDIR and
# JV_INSTALLED_SYSCONFDIR as absolute paths for the prefix in force. A folder configured as
# an absolute path is kept; a relative one is placed under the prefix, the configuration folder
# as GNUInstallDirs places it (/etc for the /usr prefix, /etc/opt/... for /opt/...).
set(_jv_install_dirs_code "
set(JV_INSTALLED_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
if(NOT IS_ABSOLUTE \"\${JV_INSTALLED_BINDIR}\")
  set(JV_INSTALLED_BINDIR \"\${CMAKE_INSTALL_PREFIX}/\${JV_INSTALLED_BINDIR}\")
endif()
set(JV_INSTALLED_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
if(NOT IS_ABSOLUTE \"\${JV_INSTALLED_SYSCONFDIR}\")
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/(usr/?)?$\")
    set(JV_INSTALLED_SYSCONFDIR \"/\${JV_INSTALLED_SYSCONFDIR}\")
  elseif(CMAKE_INSTALL_PREFIX MATCHES \"^/opt/\")
    set(JV_INSTALLED_SYSCONFDIR \"/\${JV_INSTALLED_SYSCONFDIR}\${CMAKE_INSTALL_PREFIX}\")
  else()
    set(JV_INSTALLED_SYSCONFDIR \"\${CMAKE_INSTALL_PREFIX}/\${JV_INSTALLED_SYSCONFDIR}\")
  endif()
endif()
")

# jv_install_autostart(FILE): FILE into the desktop's autostart folder of the system
# (SYSCONFDIR/xdg/autostart, the first of the XDG configuration folders).
function(jv_install_autostart file)
  install(CODE "${_jv_install_dirs_code}
file(INSTALL DESTINATION \"\${JV_INSTALLED_SYSCONFDIR}/xdg/autostart\" TYPE FILE
     FILES \"${file}\")" COMPONENT desktop)
endfunction()

# jv_install_configured(TEMPLATE DESTINATION): TEMPLATE (@VAR@ references) written at install
# time with CMAKE_INSTALL_FULL_BINDIR of that install, then installed under DESTINATION
# (relative to the prefix) by the name of TEMPLATE without its ".in".
function(jv_install_configured template destination)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/installed/${name}")
  install(CODE "${_jv_install_dirs_code}
set(CMAKE_INSTALL_FULL_BINDIR \"\${JV_INSTALLED_BINDIR}\")
configure_file(\"${template}\" \"${generated}\" @ONLY)" COMPONENT desktop)
  install(FILES "${generated}" DESTINATION "${destination}" COMPONENT desktop)
endfunction()

# jv_install_shared_libraries(DIR): with JV_SHARED_LIBS, every shared library that DIR and its
# subfolders define goes into the library folder, so an installed program finds each layer it
# links (a library added later is installed without a list to keep).
function(jv_install_shared_libraries dir)
  set(pending "${dir}")
  set(libraries "")
  while(pending)
    list(POP_FRONT pending current)
    get_property(targets DIRECTORY "${current}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        list(APPEND libraries ${target})
      endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${current}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirectories})
  endwhile()
  if(libraries)
    install(TARGETS ${libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endfunction()
