# The symbol check on four small archives built here with the project's own compiler: "abajo"
# (layer 0), "medio" (layer 1, feature a), "lado" (layer 1, feature b) and "ventanas" (layer 2,
# feature a, with kv::FrmHuecos::cmdComprobar_Click). Each case adds one file, uso.cpp, to one
# library and expects the check to pass or to stop naming the file, the library and the symbol.
# No header is shared: each use is declared by hand, which is what the include check cannot see.
#   cmake -DCHEQUEO=<cmake/capas_simbolos.cmake> -DCARPETA=<scratch folder> -DCXX=<compiler>
#         -DAR=<ar> -DNM=<nm> -P prueba_capas_simbolos.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${CARPETA}")
set(bibliotecas abajo medio lado ventanas)
set(fuente_abajo "namespace kv { int Abajo() { return 1@pc@ } }")
set(fuente_medio "namespace kv { int Medio() { return 2@pc@ } }")
set(fuente_lado "namespace kv { int Lado() { return 3@pc@ } }")
set(fuente_ventanas "namespace kv { struct FrmHuecos { void cmdComprobar_Click()@pc@ }@pc@ void FrmHuecos::cmdComprobar_Click() {} }")
file(WRITE "${CARPETA}/mapa.txt"
  "0|abajo|${CARPETA}/abajo/libabajo.a\n1|medio|${CARPETA}/medio/libmedio.a|a\n"
  "1|lado|${CARPETA}/lado/liblado.a|b\n2|ventanas|${CARPETA}/ventanas/libventanas.a|a\n")

function(compila carpeta nombre texto)
  string(REPLACE "@pc@" ";" texto "${texto}")
  file(WRITE "${carpeta}/${nombre}" "${texto}\n")
  execute_process(COMMAND ${CXX} -c -o "${carpeta}/${nombre}.o" "${carpeta}/${nombre}"
                  RESULT_VARIABLE resultado ERROR_VARIABLE error)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "${CXX} cannot compile ${nombre}:\n${texto}\n${error}")
  endif()
endfunction()

# library | uso.cpp | expected: "" passes, otherwise a text the failure must show
set(casos
  # Below, in itself, outside the project (the C library), inline where it is used.
  "medio|#include <cstring>
   namespace kv { int Abajo()@pc@ int Medio()@pc@ inline int Doble(int x) { return 2 * x@pc@ }
   int Usa() { return Doble(Abajo() + Medio())@pc@ }
   int Largo(const char* s) { return static_cast<int>(std::strlen(s))@pc@ } }|"
  "ventanas|namespace kv { int Abajo()@pc@ int Medio()@pc@ int Usa() { return Abajo() + Medio()@pc@ } }|"
  # A check calling its own window.
  "medio|namespace kv { struct FrmHuecos { void cmdComprobar_Click()@pc@ }@pc@ void Usa(FrmHuecos& f) { f.cmdComprobar_Click()@pc@ } }|uso.cpp.o: (medio, layer 1) uses kv::FrmHuecos::cmdComprobar_Click() of ventanas (layer 2)"
  "abajo|namespace kv { int Medio()@pc@ int Usa() { return Medio()@pc@ } }|uso.cpp.o: (abajo, layer 0) uses kv::Medio() of medio (layer 1)"
  # Sideways: the same layer, another feature.
  "medio|namespace kv { int Lado()@pc@ int Usa() { return Lado()@pc@ } }|uso.cpp.o: (medio, layer 1) uses kv::Lado() of lado (layer 1)"
  "ventanas|namespace kv { int Lado()@pc@ int Usa() { return Lado()@pc@ } }|uso.cpp.o: (ventanas, layer 2) uses kv::Lado() of lado (of the feature b)")

include(${CMAKE_CURRENT_LIST_DIR}/casos.cmake)
set(fallas 0)
foreach(caso IN LISTS casos)
  kv_parte_caso("${caso}" objetivo texto esperado)
  foreach(biblioteca ${bibliotecas})
    set(carpeta "${CARPETA}/${biblioteca}")
    file(REMOVE_RECURSE "${carpeta}")
    compila("${carpeta}" ${biblioteca}.cpp "${fuente_${biblioteca}}")
    set(objetos "${carpeta}/${biblioteca}.cpp.o")
    if(biblioteca STREQUAL objetivo)
      compila("${carpeta}" uso.cpp "${texto}")
      list(APPEND objetos "${carpeta}/uso.cpp.o")
    endif()
    execute_process(COMMAND ${AR} qc "${carpeta}/lib${biblioteca}.a" ${objetos} RESULT_VARIABLE resultado)
    if(NOT resultado EQUAL 0)
      message(FATAL_ERROR "${AR} cannot archive ${objetos}")
    endif()
  endforeach()
  string(REPLACE "@pc@" ";" texto "${texto}")
  kv_juzga_caso(${objetivo} "${texto}" "${esperado}" ${CMAKE_COMMAND} -DMAPA=${CARPETA}/mapa.txt -DNM=${NM} -P ${CHEQUEO})
endforeach()
if(fallas GREATER 0)
  message(FATAL_ERROR "${fallas} symbol case(s) failed")
endif()
