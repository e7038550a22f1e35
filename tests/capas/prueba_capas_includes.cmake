# The include check on a small tree of four targets: "abajo" and "pie" (layer 0), "medio" and
# "lado" (both layer 1), with a stand-in for Qt's headers; from layer 1 up Qt Widgets is
# allowed. "medio" belongs to the feature a, "lado" and "pie" to the feature b.
# Each case writes one file's includes, runs the check and expects it to pass or to stop
# naming the offending file and line.
#   cmake -DCHEQUEO=<cmake/capas_includes.cmake> -DCARPETA=<scratch folder> -P prueba_capas_includes.cmake
cmake_minimum_required(VERSION 3.22)
set(raiz "${CARPETA}/arbol")
set(qt "${CARPETA}/qt")
file(REMOVE_RECURSE "${raiz}" "${qt}")
set(archivos abajo/base.h abajo/base.cpp medio/uso.h medio/uso.cpp lado/otro.h lado/pie.h)
foreach(archivo ${archivos})
  file(WRITE "${raiz}/${archivo}" "")
endforeach()
foreach(cabecera QtWidgets/QMessageBox QtWidgets/qmessagebox.h QtWidgets/QtWidgets QtWidgets/QAction
                 QtWidgets/qaction.h QtGui/QAction QtGui/qaction.h QtCore/QString)
  file(WRITE "${qt}/${cabecera}" "")
endforeach()
file(WRITE "${CARPETA}/mapa.txt"
  "0|abajo|${raiz}/abajo/base.h\n0|abajo|${raiz}/abajo/base.cpp\n"
  "1|medio|${raiz}/medio/uso.h|a\n1|medio|${raiz}/medio/uso.cpp|a\n1|lado|${raiz}/lado/otro.h|b\n"
  "0|pie|${raiz}/lado/pie.h|b\n")

# file | its text | expected: "" passes, otherwise a text the failure must show
set(casos
  "medio/uso.cpp|#include \"abajo/base.h\"\n#include \"medio/uso.h\"\n#include <QString>\n|"
  "abajo/base.cpp|#include \"base.h\"\n#include \"no/existe.h\"\n#include <no/existe.h>\n|"
  "abajo/base.cpp|// #include \"medio/uso.h\" in a comment is no include\n|"
  "abajo/base.cpp|#include \"abajo/base.h\"\n  #  include \"medio/uso.h\"\n|base.cpp:2: (abajo, layer 0) includes \"medio/uso.h\" (medio, layer 1)"
  "abajo/base.h|#pragma once\n#include \"../medio/uso.h\"\n|base.h:2: (abajo, layer 0) includes \"../medio/uso.h\" (medio, layer 1)"
  "medio/uso.h|#include \"lado/otro.h\"\n|uso.h:1: (medio, layer 1) includes \"lado/otro.h\" (lado, layer 1)"
  # Angle brackets reach the layered targets through the same folders.
  "medio/uso.cpp|#include <abajo/base.h>\n#include <medio/uso.h>\n|"
  "abajo/base.cpp|int a@ab@2@cb@@pc@\n\n// @bs@ @ab@\n#include <abajo/base.h>\nint b@pc@\n#include <medio/uso.h>\n|base.cpp:6: (abajo, layer 0) includes <medio/uso.h> (medio, layer 1)"
  "medio/uso.cpp|#include \"abajo/base.h\"\n#include <lado/otro.h>\n#include \"lado/otro.h\"\n|uso.cpp:3: (medio, layer 1) includes \"lado/otro.h\" (lado, layer 1)"
  "medio/uso.cpp|#include \"abajo/base.h\"\n#include <lado/otro.h>\n|uso.cpp:2: (medio, layer 1) includes <lado/otro.h> (lado, layer 1)"
  # Qt Widgets: by module path, by name, by file name; from layer 1 up it passes, and Qt Gui's
  # own headers of the same name pass everywhere.
  "abajo/base.cpp|#include <QString>\n#include <QtWidgets/QMessageBox>\n|base.cpp:2: (abajo, layer 0) includes <QtWidgets/QMessageBox>, a Qt Widgets header"
  "abajo/base.h|#pragma once\n\n#include <QMessageBox>\n|base.h:3: (abajo, layer 0) includes <QMessageBox>, a Qt Widgets header"
  "abajo/base.cpp|#include \"qmessagebox.h\"\n|base.cpp:1: (abajo, layer 0) includes \"qmessagebox.h\", a Qt Widgets header"
  "abajo/base.cpp|#include <QtWidgets>\n|base.cpp:1: (abajo, layer 0) includes <QtWidgets>, a Qt Widgets header"
  "abajo/base.cpp|#include <QAction>\n#include <qaction.h>\n#include <QtGui/QAction>\n|"
  "medio/uso.cpp|#include <QtWidgets/QMessageBox>\n#include <QMessageBox>\n|"
  # A feature reaches the targets below it of its own feature or of none, never another's.
  "lado/otro.h|#include \"pie.h\"\n#include <lado/pie.h>\n#include \"abajo/base.h\"\n|"
  "medio/uso.h|#pragma once\n#include <abajo/base.h>\n#include \"lado/pie.h\"\n|uso.h:3: (medio, layer 1) includes \"lado/pie.h\" (pie, of the feature b)")

include(${CMAKE_CURRENT_LIST_DIR}/casos.cmake)
set(fallas 0)
foreach(caso IN LISTS casos)
  kv_parte_caso("${caso}" archivo texto esperado)
  foreach(otro ${archivos})
    file(WRITE "${raiz}/${otro}" "")
  endforeach()
  string(REPLACE "\\n" "\n" texto "${texto}")
  # What a list cannot carry: semicolons, brackets, backslashes.
  string(REPLACE "@pc@" ";" texto "${texto}")
  string(REPLACE "@ab@" "[" texto "${texto}")
  string(REPLACE "@cb@" "]" texto "${texto}")
  string(REPLACE "@bs@" "\\" texto "${texto}")
  file(WRITE "${raiz}/${archivo}" "${texto}")
  kv_juzga_caso(${archivo} "${texto}" "${esperado}"
                ${CMAKE_COMMAND} -DMAPA=${CARPETA}/mapa.txt -DRAICES=${raiz} -DQT_WIDGETS=${qt}/QtWidgets
                -DCAPA_WIDGETS=1 -P ${CHEQUEO})
endforeach()
if(fallas GREATER 0)
  message(FATAL_ERROR "${fallas} include case(s) failed")
endif()
