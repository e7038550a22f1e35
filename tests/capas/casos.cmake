# What the layer-check tests share: a case "file or library|text|expected" read apart, and the
# check run and judged against what was expected ("" passes, otherwise a text the failure must
# show). Failures are counted in `fallas`.
macro(kv_parte_caso caso primero texto esperado)
  string(REPLACE "|" ";" _partes "${caso}")
  list(GET _partes 0 ${primero})
  list(GET _partes 1 ${texto})
  list(LENGTH _partes _n)
  set(${esperado} "")
  if(_n GREATER 2)
    list(GET _partes 2 ${esperado})
  endif()
endmacro()

# Runs the check (the command line after the three arguments) on the case `nombre` written as
# `texto`.
function(kv_juzga_caso nombre texto esperado)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE resultado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  string(REGEX REPLACE "[ \n]+" " " salida "${salida}")
  if(esperado STREQUAL "" AND NOT resultado EQUAL 0)
    message(SEND_ERROR "${nombre} should pass:\n${texto}\ngot: ${salida}")
    math(EXPR fallas "${fallas} + 1")
  elseif(NOT esperado STREQUAL "")
    string(FIND "${salida}" "${esperado}" donde)
    if(resultado EQUAL 0 OR donde EQUAL -1)
      message(SEND_ERROR "${nombre} should stop with '${esperado}':\n${texto}\ngot (${resultado}): ${salida}")
      math(EXPR fallas "${fallas} + 1")
    endif()
  endif()
  set(fallas ${fallas} PARENT_SCOPE)
endfunction()
