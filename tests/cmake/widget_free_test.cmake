# The build's refusal of a Qt Widgets include in a widget-free library
# (cmake/check_widget_free.cmake), run on small sources: includes by module
# path, by bare name and through a project header are refused and the
# offending file named; Qt Gui headers (also those Qt Widgets forwards) pass.
# -DSCRIPT=the check  -DHEADERS=the build's list of Qt Widgets headers
# -DWORK=a scratch folder
set(_here ${CMAKE_CURRENT_LIST_DIR}/widget_free)
file(MAKE_DIRECTORY ${WORK})
set(_failures 0)

function(check_case name expect_ok expect_text)
  file(WRITE ${WORK}/${name}.sources "${_here}/${name}.cpp\n")
  file(REMOVE ${WORK}/${name}.stamp)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTARGET=${name}_lib
      -DSOURCES_FILE=${WORK}/${name}.sources -DSOURCE_DIR=${_here} -DROOT=${_here}
      -DWIDGET_HEADERS_FILE=${HEADERS} -DSTAMP=${WORK}/${name}.stamp -P ${SCRIPT}
    RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_QUIET)
  string(REGEX REPLACE "[ \t\n]+" " " _err "${_err}")
  set(_ok TRUE)
  if(expect_ok AND NOT (_rc EQUAL 0 AND EXISTS ${WORK}/${name}.stamp))
    set(_ok FALSE)
  elseif(NOT expect_ok AND (_rc EQUAL 0 OR EXISTS ${WORK}/${name}.stamp))
    set(_ok FALSE)
  endif()
  if(NOT expect_text STREQUAL "" AND NOT _err MATCHES "${expect_text}")
    set(_ok FALSE)
  endif()
  if(_ok)
    message(STATUS "ok   ${name}")
  else()
    message(STATUS "FAIL ${name}: exit ${_rc}, expected text '${expect_text}', got: ${_err}")
    math(EXPR _f "${_failures} + 1")
    set(_failures ${_f} PARENT_SCOPE)
  endif()
endfunction()

check_case(clean TRUE "")
check_case(module_path FALSE "module_path_lib is built without Qt Widgets.*module_path.cpp includes <QtWidgets/QWidget>")
check_case(bare_name FALSE "bare_name.cpp includes <QLineEdit>")
check_case(through_header FALSE "window.h includes <QDialog> \\(included from through_header.cpp\\)")

if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} case(s) of the widget-include rule failed")
endif()
