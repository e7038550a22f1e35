# The rule of direction: a target links, and its files include, only targets of a lower layer
# (KV_CAPAS, lowest first: "rank:target,target..."). A target written "target@feature" belongs
# to a feature folder, which may give targets in two layers (its checks, its windows): such a
# target reaches only targets of its own feature or of none, so features stay apart. Links are checked here, when configuring;
# includes at build time, before any layered target compiles (cmake/capas_includes.cmake), so
# an include that goes up or sideways, quoted or in angle brackets, stops the build; the symbols
# each library leaves undefined once the libraries are built (cmake/capas_simbolos.cmake). Below
# kv_widgets nothing links Qt Widgets, directly or through another target, and no file includes
# a Qt Widgets header: a check never touches a widget.
set(KV_OBJETIVOS_CAPAS)
foreach(capa ${KV_CAPAS})
  string(REGEX REPLACE "[:,]" ";" partes "${capa}")
  list(GET partes 0 rango)
  list(REMOVE_AT partes 0)
  foreach(objetivo ${partes})
    if(objetivo MATCHES "^(.+)@(.+)$")
      set(objetivo ${CMAKE_MATCH_1})
      set(KV_FAMILIA_${objetivo} ${CMAKE_MATCH_2})
    endif()
    set(KV_RANGO_${objetivo} ${rango})
    list(APPEND KV_OBJETIVOS_CAPAS ${objetivo})
  endforeach()
endforeach()

# The targets a target links, directly or through others.
function(kv_enlaces_transitivos objetivo salida)
  set(vistos)
  set(pendientes ${objetivo})
  while(pendientes)
    list(POP_FRONT pendientes actual)
    if(NOT TARGET ${actual})
      continue()
    endif()
    get_target_property(tipo ${actual} TYPE)
    set(enlaces)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(directos ${actual} LINK_LIBRARIES)
      if(directos)
        list(APPEND enlaces ${directos})
      endif()
    endif()
    get_target_property(interfaz ${actual} INTERFACE_LINK_LIBRARIES)
    if(interfaz)
      list(APPEND enlaces ${interfaz})
    endif()
    foreach(enlace ${enlaces})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" enlace "${enlace}")
      if(NOT enlace IN_LIST vistos AND TARGET ${enlace})
        list(APPEND vistos ${enlace})
        list(APPEND pendientes ${enlace})
      endif()
    endforeach()
  endwhile()
  set(${salida} ${vistos} PARENT_SCOPE)
endfunction()

foreach(objetivo ${KV_OBJETIVOS_CAPAS})
  if(NOT TARGET ${objetivo})
    message(FATAL_ERROR "Layer target ${objetivo} is not defined")
  endif()
  get_target_property(enlaces ${objetivo} LINK_LIBRARIES)
  get_target_property(interfaz ${objetivo} INTERFACE_LINK_LIBRARIES)
  foreach(enlace ${enlaces} ${interfaz})
    if(DEFINED KV_RANGO_${enlace} AND NOT KV_RANGO_${enlace} LESS KV_RANGO_${objetivo})
      message(FATAL_ERROR "${objetivo} (layer ${KV_RANGO_${objetivo}}) links ${enlace} (layer ${KV_RANGO_${enlace}}): "
                          "a target may link only the layers below its own")
    endif()
    if(DEFINED KV_FAMILIA_${enlace} AND DEFINED KV_FAMILIA_${objetivo}
       AND NOT KV_FAMILIA_${enlace} STREQUAL KV_FAMILIA_${objetivo})
      message(FATAL_ERROR "${objetivo} (${KV_FAMILIA_${objetivo}}) links ${enlace} (${KV_FAMILIA_${enlace}}): "
                          "one feature folder may not use another's targets")
    endif()
  endforeach()
  if(KV_RANGO_${objetivo} LESS KV_RANGO_kv_widgets)
    kv_enlaces_transitivos(${objetivo} todos)
    if(Qt6::Widgets IN_LIST todos)
      message(FATAL_ERROR "${objetivo} (layer ${KV_RANGO_${objetivo}}) reaches Qt6::Widgets: "
                          "only kv_widgets and the layers above it may use widgets")
    endif()
  endif()
endforeach()

# Every file of every layered target with its target and rank, for the include check.
set(KV_MAPA_CAPAS ${CMAKE_BINARY_DIR}/capas_archivos.txt)
set(mapa "")
set(fuentes_capas)
foreach(objetivo ${KV_OBJETIVOS_CAPAS})
  get_target_property(fuentes ${objetivo} SOURCES)
  get_target_property(carpeta ${objetivo} SOURCE_DIR)
  foreach(fuente ${fuentes})
    if(fuente MATCHES "\\$<")
      continue()
    endif()
    get_filename_component(ruta "${fuente}" ABSOLUTE BASE_DIR "${carpeta}")
    if(ruta MATCHES "^${PROJECT_SOURCE_DIR}/" AND EXISTS "${ruta}")
      string(APPEND mapa "${KV_RANGO_${objetivo}}|${objetivo}|${ruta}|${KV_FAMILIA_${objetivo}}\n")
      list(APPEND fuentes_capas "${ruta}")
    endif()
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${KV_MAPA_CAPAS} CONTENT "${mapa}")

# Qt Widgets' own header folder, whose names a file below kv_widgets may not include.
get_target_property(carpetas_qt Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
set(KV_QT_WIDGETS)
foreach(carpeta ${carpetas_qt})
  if(carpeta MATCHES "/QtWidgets$" OR carpeta MATCHES "/QtWidgets.framework/Headers$")
    set(KV_QT_WIDGETS "${carpeta}")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${KV_QT_WIDGETS}")
  # The links are still judged; the same files' headers are judged wherever Qt shows its folder.
  message(WARNING "Qt Widgets' header folder not found among ${carpetas_qt}: its headers are not judged here")
  set(KV_QT_WIDGETS "")
endif()

set(KV_SELLO_CAPAS ${CMAKE_BINARY_DIR}/capas_includes.sello)
add_custom_command(
  OUTPUT ${KV_SELLO_CAPAS}
  COMMAND ${CMAKE_COMMAND} -DMAPA=${KV_MAPA_CAPAS} "-DRAICES=${PROJECT_SOURCE_DIR}/src|${PROJECT_SOURCE_DIR}"
          -DQT_WIDGETS=${KV_QT_WIDGETS} -DCAPA_WIDGETS=${KV_RANGO_kv_widgets}
          -DSELLO=${KV_SELLO_CAPAS} -P ${PROJECT_SOURCE_DIR}/cmake/capas_includes.cmake
  DEPENDS ${fuentes_capas} ${KV_MAPA_CAPAS} ${PROJECT_SOURCE_DIR}/cmake/capas_includes.cmake
  COMMENT "Checking that every include goes to a lower layer"
  VERBATIM)
add_custom_target(kv_capas_includes DEPENDS ${KV_SELLO_CAPAS})
foreach(objetivo ${KV_OBJETIVOS_CAPAS})
  add_dependencies(${objetivo} kv_capas_includes)
endforeach()

# What the includes cannot show (a declaration written by hand), the linker can: once the
# layered libraries are built, every symbol each leaves undefined must be met by a lower layer
# (cmake/capas_simbolos.cmake). The program is linked only after that holds.
if(CMAKE_NM)
  set(mapa "")
  set(bibliotecas_capas)
  foreach(objetivo ${KV_OBJETIVOS_CAPAS})
    get_target_property(tipo ${objetivo} TYPE)
    if(tipo STREQUAL "STATIC_LIBRARY")
      string(APPEND mapa "${KV_RANGO_${objetivo}}|${objetivo}|$<TARGET_FILE:${objetivo}>|${KV_FAMILIA_${objetivo}}\n")
      list(APPEND bibliotecas_capas ${objetivo})
    endif()
  endforeach()
  set(KV_BIBLIOTECAS_CAPAS ${CMAKE_BINARY_DIR}/capas_bibliotecas.txt)
  file(GENERATE OUTPUT ${KV_BIBLIOTECAS_CAPAS} CONTENT "${mapa}")
  set(KV_SELLO_SIMBOLOS ${CMAKE_BINARY_DIR}/capas_simbolos.sello)
  add_custom_command(
    OUTPUT ${KV_SELLO_SIMBOLOS}
    COMMAND ${CMAKE_COMMAND} -DMAPA=${KV_BIBLIOTECAS_CAPAS} -DNM=${CMAKE_NM} -DSELLO=${KV_SELLO_SIMBOLOS}
            -P ${PROJECT_SOURCE_DIR}/cmake/capas_simbolos.cmake
    DEPENDS ${bibliotecas_capas} ${KV_BIBLIOTECAS_CAPAS} ${PROJECT_SOURCE_DIR}/cmake/capas_simbolos.cmake
    COMMENT "Checking that every library's symbols come from a lower layer"
    VERBATIM)
  add_custom_target(kv_capas_simbolos ALL DEPENDS ${KV_SELLO_SIMBOLOS})
  add_dependencies(kv_Tervaloquindrex kv_capas_simbolos)
else()
  message(WARNING "No nm found: the layers' symbols are not checked in this build")
endif()
