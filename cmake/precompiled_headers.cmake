# Precompiled headers. Most of the time a source took to compile went to
# parsing the same standard library, Qt Widgets and GoogleTest headers that
# nearly every other source parses too (two thirds of an unoptimized test
# source, half of a window's source). Here they are compiled once for each
# kind of target, by a target of its own that has that kind's flags, and the
# libraries and tests of that kind reuse the result:
#   marvik_pch_std       plain C++ (the widget-free libraries and engines)
#   marvik_pch_widgets   the windows (Qt Widgets)
#   marvik_pch_test      the tests without a QApplication (GoogleTest)
#   marvik_pch_test_gui  the tests of windows
# A source still includes what it uses: the build with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON uses none and shows a missing include.
#
# ccache caches no compile that uses a precompiled header (unless told to
# overlook what it cannot check in one), so a build through ccache, as a
# developer's is, uses none: its compiles are cached as before, and it shows
# a source that lacks an include of its own. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=OFF
# uses them there too.
if(NOT DEFINED CMAKE_DISABLE_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
# g++ 12 warns, wrongly, of reads out of bounds inside the standard string
# code that an optimized source inlines from a precompiled header (it does
# not when the same code comes from the header itself), and such a flood of
# warnings would hide the real ones: with g++ only the tests, compiled
# unoptimized and by far the most of the build, use them.
set(MARVIK_PCH_OPTIMIZED ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(MARVIK_PCH_OPTIMIZED OFF)
endif()
#
# The headers chosen are those most sources include and whose meaning no
# macro of a single target changes (QTest, for one, is not: it brings its
# network part where a target links Qt Network).

set(MARVIK_PCH_STD_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <string> <string_view> <vector>)
set(MARVIK_PCH_WIDGET_HEADERS
  <QAction> <QApplication> <QCheckBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QMenu> <QPushButton> <QRadioButton>
  <QString> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
set(MARVIK_PCH_TEST_HEADERS
  <gtest/gtest.h> <gmock/gmock.h> <fstream> <set> <sstream>)

# The target that compiles one kind's headers, with the flags of the targets
# that reuse them: it links the libraries whose headers and definitions they
# share (not the suite's own, so that it waits for none of them) and has
# their compile options.
function(_marvik_pch_host host)
  cmake_parse_arguments(H "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  set(_unit ${CMAKE_BINARY_DIR}/pch/${host}.cpp)
  file(CONFIGURE OUTPUT ${_unit} CONTENT "// Holds the precompiled headers of its kind.\n")
  add_library(${host} OBJECT ${_unit})
  target_link_libraries(${host} PRIVATE ${H_LIBS})
  target_compile_options(${host} PRIVATE ${H_OPTIONS})
  target_precompile_headers(${host} PRIVATE ${H_HEADERS})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()

# marvik_pch_hosts(): the hosts of the libraries' kinds (the tests' are made
# in tests/, with the tests' options).
function(marvik_pch_hosts)
  if(NOT MARVIK_PCH_OPTIMIZED)
    return()
  endif()
  _marvik_pch_host(marvik_pch_std HEADERS ${MARVIK_PCH_STD_HEADERS} LIBS Qt6::Core)
  _marvik_pch_host(marvik_pch_widgets HEADERS ${MARVIK_PCH_STD_HEADERS} ${MARVIK_PCH_WIDGET_HEADERS}
    LIBS Qt6::Widgets)
endfunction()

function(marvik_pch_test_hosts)
  _marvik_pch_host(marvik_pch_test HEADERS ${MARVIK_PCH_STD_HEADERS} ${MARVIK_PCH_TEST_HEADERS}
    LIBS GTest::gtest GTest::gmock Qt6::Core OPTIONS ${ARGN})
  _marvik_pch_host(marvik_pch_test_gui
    HEADERS ${MARVIK_PCH_STD_HEADERS} ${MARVIK_PCH_TEST_HEADERS} ${MARVIK_PCH_WIDGET_HEADERS}
    LIBS GTest::gtest GTest::gmock Qt6::Widgets OPTIONS ${ARGN})
endfunction()

# marvik_pch(target KIND): the target reuses the headers of KIND (std,
# widgets, test, test_gui).
function(marvik_pch target kind)
  if(NOT TARGET marvik_pch_${kind})
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM marvik_pch_${kind})
endfunction()
