# marvik_widget_free(target): the library is built without Qt Widgets. Before
# it is compiled the build reads its sources, and the project's headers they
# include, and stops naming the file if any of them includes a Qt Widgets
# header (cmake/check_widget_free.cmake). foundation, formats, the map core and
# every program engine are such libraries: headless runs (the probe, the
# benchmarks, the engines' tests) use them with no widget in the process.

# The names a Qt Widgets header is included by: the files of the QtWidgets
# include folder, less those Qt Gui has too (QtWidgets keeps forwarding
# headers such as qaction.h for classes that moved to Qt Gui).
function(_marvik_widget_header_list out)
  get_target_property(_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(_widgets "")
  foreach(_d IN LISTS _dirs)
    if(_d MATCHES "/QtWidgets/?$" AND IS_DIRECTORY "${_d}")
      set(_widgets "${_d}")
    endif()
  endforeach()
  if(NOT _widgets)
    message(FATAL_ERROR "The Qt Widgets include folder was not found in ${_dirs}")
  endif()
  get_filename_component(_gui "${_widgets}/../QtGui" ABSOLUTE)
  file(GLOB _headers RELATIVE "${_widgets}" "${_widgets}/*")
  file(GLOB _gui_headers RELATIVE "${_gui}" "${_gui}/*")
  list(REMOVE_ITEM _headers ${_gui_headers})
  list(SORT _headers)
  list(JOIN _headers "\n" _text)
  file(CONFIGURE OUTPUT "${out}" CONTENT "${_text}\n")
endfunction()

function(marvik_widget_free tgt)
  set(_dir ${CMAKE_BINARY_DIR}/widget_free)
  set(_headers ${_dir}/qt_widgets_headers.txt)
  get_property(_made GLOBAL PROPERTY MARVIK_WIDGET_HEADER_LIST)
  if(NOT _made)
    _marvik_widget_header_list(${_headers})
    set_property(GLOBAL PROPERTY MARVIK_WIDGET_HEADER_LIST TRUE)
  endif()
  get_target_property(_srcdir ${tgt} SOURCE_DIR)
  file(GENERATE OUTPUT ${_dir}/${tgt}.sources
    CONTENT "$<JOIN:$<TARGET_PROPERTY:${tgt},SOURCES>,\n>\n")
  set(_script ${CMAKE_SOURCE_DIR}/cmake/check_widget_free.cmake)
  add_custom_command(OUTPUT ${_dir}/${tgt}.stamp
    COMMAND ${CMAKE_COMMAND} -DTARGET=${tgt} -DSOURCES_FILE=${_dir}/${tgt}.sources
      -DSOURCE_DIR=${_srcdir} -DROOT=${CMAKE_SOURCE_DIR} -DWIDGET_HEADERS_FILE=${_headers}
      -DSTAMP=${_dir}/${tgt}.stamp -DDEPFILE=${_dir}/${tgt}.d -P ${_script}
    DEPENDS ${_dir}/${tgt}.sources ${_headers} ${_script}
    DEPFILE ${_dir}/${tgt}.d
    COMMENT "Checking that ${tgt} includes no Qt Widgets header"
    VERBATIM)
  add_custom_target(${tgt}_widget_free DEPENDS ${_dir}/${tgt}.stamp)
  add_dependencies(${tgt} ${tgt}_widget_free)
endfunction()
