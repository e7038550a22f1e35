# The program on Windows. Each .exe finds its DLLs, Qt's plugins and Qt's Spanish texts in its
# own folder, both in the build folder (the tests run there, under Wine) and where the installer
# puts it: one program folder, no bin/ or share/. The installer itself is made by
# scripts/windows with NSIS (instalacion/kv_Tervaloquindrex.nsi) from `cmake --install`.
if(NOT KV_WINDOWS_PREFIX)
  message(FATAL_ERROR "KV_WINDOWS_PREFIX: the folder of the Windows libraries (scripts/windows sets it)")
endif()

# The program is a Windows GUI program (subsystem 2): started from its Start-menu entry or a
# shortcut it gets no console window of its own, whose closing would end it at once. What Qt
# writes for a developer then goes to the debugger's output, nowhere a user sees. Its two tools
# stay console programs: they write for the person who runs them.
set_target_properties(kv_Tervaloquindrex PROPERTIES WIN32_EXECUTABLE ON)

# The compiler's runtime: the DLLs named here are found where the compiler keeps them.
set(KV_DLL_EXTERNAS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE ruta OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${ruta}" OR NOT EXISTS "${ruta}")
    message(FATAL_ERROR "The compiler does not know where ${dll} is")
  endif()
  list(APPEND KV_DLL_EXTERNAS ${ruta})
endforeach()
foreach(dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libsqlite3-0.dll libxlsxwriter.dll libzlib.dll)
  list(APPEND KV_DLL_EXTERNAS ${KV_WINDOWS_PREFIX}/bin/${dll})
endforeach()
set(KV_QT_PLUGINS ${KV_WINDOWS_PREFIX}/plugins)
set(KV_PLATAFORMAS ${KV_QT_PLUGINS}/platforms/qwindows.dll ${KV_QT_PLUGINS}/platforms/qoffscreen.dll)
set(KV_ESTILOS ${KV_QT_PLUGINS}/styles/qwindowsvistastyle.dll)
find_file(KV_QT_ES qtbase_es.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KV_QT_ES)
  message(FATAL_ERROR "qtbase_es.qm not found (Debian package qt6-translations-l10n)")
endif()
set(KV_QT_CONF ${PROJECT_SOURCE_DIR}/instalacion/qt.conf)

# The build folder as a program folder, for the tests (which need QtTest too).
file(COPY ${KV_DLL_EXTERNAS} ${KV_WINDOWS_PREFIX}/bin/Qt6Test.dll ${KV_QT_CONF} DESTINATION ${CMAKE_BINARY_DIR})
file(COPY ${KV_PLATAFORMAS} DESTINATION ${CMAKE_BINARY_DIR}/platforms)
file(COPY ${KV_ESTILOS} DESTINATION ${CMAKE_BINARY_DIR}/styles)
file(COPY ${KV_QT_ES} DESTINATION ${CMAKE_BINARY_DIR}/translations)

install(TARGETS kv_Tervaloquindrex kv_demo kv_sql RUNTIME DESTINATION .)
install(FILES ${KV_DLL_EXTERNAS} ${KV_QT_CONF} DESTINATION .)
install(FILES ${KV_PLATAFORMAS} DESTINATION platforms)
install(FILES ${KV_ESTILOS} DESTINATION styles)
install(FILES ${KV_QT_ES} DESTINATION translations)

# The checks of the Linux install tree and of the Debian package have no meaning here; the
# installer is checked by scripts/windows (installed silently, the demo made, the program up).
foreach(prueba instalacion_arbol instalacion_paquete)
  add_test(NAME ${prueba} COMMAND sh -c "echo 'the Linux install tree and the Debian package: not on Windows'; exit 77")
  set_tests_properties(${prueba} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
