# The rule of direction for includes, run as a script (cmake -P) at build time:
#   cmake -DMAPA=<file> [-DRAICES=<dir|dir>] [-DSELLO=<file>] -P capas_includes.cmake
# MAPA lists every file of every layered target, one "rank|target|path" a line. A file may
# include its own target's headers and those of targets of a lower rank; an include that
# reaches a target of its own rank or a higher one stops the build with every such line named.
# Includes are looked for under each of RAICES (the folders the targets search), then beside
# the file; an include that is no file of a layered target (Qt, generated files) is not judged.
if(NOT MAPA)
  message(FATAL_ERROR "capas_includes.cmake: MAPA is required")
endif()

string(REPLACE "|" ";" RAICES "${RAICES}")
file(STRINGS "${MAPA}" filas)
set(archivos)
foreach(fila IN LISTS filas)
  string(REPLACE "|" ";" partes "${fila}")
  list(GET partes 0 rango)
  list(GET partes 1 objetivo)
  list(GET partes 2 ruta)
  set("DUENIO_${ruta}" "${objetivo}")
  set("RANGO_${objetivo}" "${rango}")
  list(APPEND archivos "${ruta}")
endforeach()

set(faltas)
foreach(archivo IN LISTS archivos)
  if(NOT EXISTS "${archivo}")
    continue()
  endif()
  set(propio "${DUENIO_${archivo}}")
  get_filename_component(carpeta "${archivo}" DIRECTORY)
  file(STRINGS "${archivo}" incluidos REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(linea IN LISTS incluidos)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" incluido "${linea}")
    set(destino)
    foreach(raiz IN LISTS RAICES carpeta)
      get_filename_component(candidato "${raiz}/${incluido}" ABSOLUTE)
      if(DEFINED "DUENIO_${candidato}")
        set(destino "${DUENIO_${candidato}}")
        break()
      endif()
    endforeach()
    if(NOT destino OR destino STREQUAL propio)
      continue()
    endif()
    if(NOT RANGO_${destino} LESS RANGO_${propio})
      list(APPEND faltas "${archivo} (${propio}, layer ${RANGO_${propio}}) includes \"${incluido}\" "
                         "(${destino}, layer ${RANGO_${destino}})\n")
    endif()
  endforeach()
endforeach()

if(faltas)
  string(JOIN "" texto ${faltas})
  message(FATAL_ERROR "A file may include only its own target's headers and those of the layers below:\n${texto}")
endif()
if(SELLO)
  file(TOUCH "${SELLO}")
endif()
