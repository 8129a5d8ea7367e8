# Run by the build (see marvik_widget_free in cmake/widget_free.cmake) before
# a widget-free library is compiled: reads every source of the library and,
# through the project's own headers they include, every header they pull in,
# and fails naming the file when one of them includes a Qt Widgets header,
# by its bare name (<QWidget>, <qwidget.h>) or by its module path
# (<QtWidgets/QWidget>). Not linking Qt Widgets alone does not refuse these:
# the Qt include root that Qt Core brings finds <QtWidgets/...> as well.
#
# -DTARGET=name  -DSOURCES_FILE=file with one source a line
# -DSOURCE_DIR=where relative sources are  -DROOT=the project's top folder
# -DWIDGET_HEADERS_FILE=file with one Qt Widgets header name a line
# -DSTAMP=file touched when the check passes  [-DDEPFILE=make-style depfile]
cmake_minimum_required(VERSION 3.25)

foreach(_v TARGET SOURCES_FILE SOURCE_DIR ROOT WIDGET_HEADERS_FILE STAMP)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "check_widget_free.cmake: ${_v} is not set")
  endif()
endforeach()

file(STRINGS "${WIDGET_HEADERS_FILE}" _widget_headers)
foreach(_h IN LISTS _widget_headers)
  string(MAKE_C_IDENTIFIER "${_h}" _id)
  set(_widget_${_id} TRUE)
endforeach()

file(STRINGS "${SOURCES_FILE}" _sources)
set(_queue "")
foreach(_s IN LISTS _sources)
  if(_s STREQUAL "" OR NOT _s MATCHES "\\.(c|cc|cpp|cxx|h|hh|hpp)$")
    continue()
  endif()
  if(NOT IS_ABSOLUTE "${_s}")
    set(_s "${SOURCE_DIR}/${_s}")
  endif()
  file(REAL_PATH "${_s}" _s)
  string(MAKE_C_IDENTIFIER "${_s}" _id)
  if(NOT _seen_${_id})
    set(_seen_${_id} TRUE)
    set(_via_${_id} "")
    list(APPEND _queue "${_s}")
  endif()
endforeach()

set(_scanned "")
set(_faults "")
while(_queue)
  list(POP_FRONT _queue _file)
  list(APPEND _scanned "${_file}")
  string(MAKE_C_IDENTIFIER "${_file}" _fid)
  get_filename_component(_dir "${_file}" DIRECTORY)
  file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" _inc "${_line}")
    string(MAKE_C_IDENTIFIER "${_inc}" _iid)
    if(_inc MATCHES "^QtWidgets/" OR _widget_${_iid})
      file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
      set(_msg "${_rel} includes <${_inc}>")
      if(_via_${_fid})
        string(APPEND _msg " (included from ${_via_${_fid}})")
      endif()
      list(APPEND _faults "${_msg}")
      continue()
    endif()
    # Follow the project's own headers: a widget header pulled in through
    # one of them is as much in the library as one included directly.
    set(_found "")
    foreach(_base "${_dir}" "${ROOT}")
      if(EXISTS "${_base}/${_inc}" AND NOT IS_DIRECTORY "${_base}/${_inc}")
        file(REAL_PATH "${_base}/${_inc}" _found)
        break()
      endif()
    endforeach()
    if(_found)
      string(MAKE_C_IDENTIFIER "${_found}" _nid)
      if(NOT _seen_${_nid})
        set(_seen_${_nid} TRUE)
        file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
        if(_via_${_fid})
          set(_via_${_nid} "${_rel} <- ${_via_${_fid}}")
        else()
          set(_via_${_nid} "${_rel}")
        endif()
        list(APPEND _queue "${_found}")
      endif()
    endif()
  endforeach()
endwhile()

if(DEFINED DEPFILE)
  # Every file read is a dependency of the check, so that an edit to any of
  # them runs it again.
  set(_deps "")
  foreach(_f IN LISTS _scanned)
    string(REPLACE " " "\\ " _f "${_f}")
    string(APPEND _deps " \\\n  ${_f}")
  endforeach()
  file(WRITE "${DEPFILE}" "${STAMP}:${_deps}\n")
endif()

if(_faults)
  list(LENGTH _faults _n)
  set(_msg "${TARGET} is built without Qt Widgets and may include no Qt Widgets header (widget code belongs in a window library); ${_n} found:")
  foreach(_f IN LISTS _faults)
    string(APPEND _msg "\n  ${_f}")
  endforeach()
  file(REMOVE "${STAMP}")
  message(FATAL_ERROR "${_msg}")
endif()
file(TOUCH "${STAMP}")
