# Installing the program the way desktop tools are installed: the program and its two tools in
# bin/, its menu entry and icon under share/, and a Debian package of the same tree made by
# CPack (`cpack -G DEB` in the build folder).
#
# Nothing else goes beside the executable: the program keeps every file it reads or writes in
# its data folder (platform/basic/carpetas.h), which for a program installed in a folder the
# user cannot write is ~/.local/share/kv_Tervaloquindrex. The skins' style sheets (Styles/*.qss)
# and kd000vz.ini are looked for there too, and none ships with the program; the schemas of the
# demo company are compiled into kv_demo.
if(WIN32)
  include(${PROJECT_SOURCE_DIR}/cmake/windows.cmake)
  return()
endif()
include(GNUInstallDirs)

set(KV_INSTALACION ${PROJECT_SOURCE_DIR}/instalacion)

install(TARGETS kv_Tervaloquindrex kv_demo kv_sql RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KV_INSTALACION}/kv_Tervaloquindrex.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KV_INSTALACION}/kv_Tervaloquindrex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The install tree checked in place, so these rules do not rot: installed into a read-only
# prefix and run from there (tests/instalacion), and the Debian package made and read.
set(KV_PRUEBA_INSTALACION ${PROJECT_SOURCE_DIR}/tests/instalacion/prueba_instalacion.sh)
add_test(NAME instalacion_arbol COMMAND ${KV_PRUEBA_INSTALACION} arbol ${CMAKE_BINARY_DIR})
add_test(NAME instalacion_paquete COMMAND ${KV_PRUEBA_INSTALACION} paquete ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(instalacion_arbol instalacion_paquete PROPERTIES TIMEOUT 300)

# The Debian package: lower-case name (Debian allows no underscore), version of the project,
# release 1, the machine's architecture; library dependencies computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kv-tervaloquindrex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kv_Tervaloquindrex")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control y reparación de los datos contables de una empresa")
# Lines of the long description stay under 80 columns, as Debian asks.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Comprueba y repara los asientos y los libros de IVA de una empresa del\n"
    "sistema de gestión (balanceo de asientos, correlatividad de la numeración,\n"
    "netos gravados, libro de IVA contra su detalle, cuenta de IVA) y prepara\n"
    "paquetes de datos para los estudios contables. Incluye kv_demo, que genera\n"
    "una empresa de demostración, y kv_sql, que corre una sentencia con el mismo\n"
    "motor que el programa.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SQL Server is reached through the FreeTDS ODBC driver, which is loaded by name, not linked.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS tdsodbc)
# A placeholder address: give the real one with -DCPACK_DEBIAN_PACKAGE_MAINTAINER="Name <mail>".
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Mantenimiento de kv_Tervaloquindrex <kv-tervaloquindrex@example.invalid>")
endif()
include(CPack)
