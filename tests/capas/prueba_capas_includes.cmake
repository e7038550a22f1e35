# The include check on a small tree of three targets: "abajo" (layer 0), "medio" and "lado"
# (both layer 1). Each case writes one file's includes, runs the check and expects it to pass
# or to stop naming the offending line.
#   cmake -DCHEQUEO=<cmake/capas_includes.cmake> -DCARPETA=<scratch folder> -P prueba_capas_includes.cmake
set(raiz "${CARPETA}/arbol")
file(REMOVE_RECURSE "${raiz}")
foreach(archivo abajo/base.h abajo/base.cpp medio/uso.h medio/uso.cpp lado/otro.h)
  file(WRITE "${raiz}/${archivo}" "")
endforeach()
file(WRITE "${CARPETA}/mapa.txt"
  "0|abajo|${raiz}/abajo/base.h\n0|abajo|${raiz}/abajo/base.cpp\n"
  "1|medio|${raiz}/medio/uso.h\n1|medio|${raiz}/medio/uso.cpp\n1|lado|${raiz}/lado/otro.h\n")

# file | its text | expected: "" passes, otherwise a text the failure must show
set(casos
  "medio/uso.cpp|#include \"abajo/base.h\"\n#include \"medio/uso.h\"\n#include <QString>\n|"
  "abajo/base.cpp|#include \"base.h\"\n#include \"no/existe.h\"\n|"
  "abajo/base.cpp|// #include \"medio/uso.h\" in a comment is no include\n|"
  "abajo/base.cpp|#include \"abajo/base.h\"\n  #  include \"medio/uso.h\"\n|base.cpp (abajo, layer 0) includes \"medio/uso.h\" (medio, layer 1)"
  "abajo/base.h|#pragma once\n#include \"../medio/uso.h\"\n|includes \"../medio/uso.h\" (medio, layer 1)"
  "medio/uso.h|#include \"lado/otro.h\"\n|uso.h (medio, layer 1) includes \"lado/otro.h\" (lado, layer 1)")

set(fallas 0)
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 archivo)
  list(GET partes 1 texto)
  list(LENGTH partes n)
  set(esperado "")
  if(n GREATER 2)
    list(GET partes 2 esperado)
  endif()
  foreach(otro abajo/base.h abajo/base.cpp medio/uso.h medio/uso.cpp lado/otro.h)
    file(WRITE "${raiz}/${otro}" "")
  endforeach()
  string(REPLACE "\\n" "\n" texto "${texto}")
  file(WRITE "${raiz}/${archivo}" "${texto}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMAPA=${CARPETA}/mapa.txt -DRAICES=${raiz} -P ${CHEQUEO}
                  RESULT_VARIABLE resultado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  string(REGEX REPLACE "[ \n]+" " " salida "${salida}")
  if(esperado STREQUAL "" AND NOT resultado EQUAL 0)
    message(SEND_ERROR "${archivo} should pass:\n${texto}\ngot: ${salida}")
    math(EXPR fallas "${fallas} + 1")
  elseif(NOT esperado STREQUAL "")
    string(FIND "${salida}" "${esperado}" donde)
    if(resultado EQUAL 0 OR donde EQUAL -1)
      message(SEND_ERROR "${archivo} should stop with '${esperado}':\n${texto}\ngot (${resultado}): ${salida}")
      math(EXPR fallas "${fallas} + 1")
    endif()
  endif()
endforeach()
if(fallas GREATER 0)
  message(FATAL_ERROR "${fallas} include case(s) failed")
endif()
