# Precompiled headers: the Qt, standard and test headers nearly every file
# includes are parsed once per target instead of once per file.
option(CV_PCH "Use precompiled headers" ON)
set(CV_PCH_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <set> <string> <vector>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
  <QString> <QStringList> <QVariant>
  <QColor> <QImage> <QPainter> <QPixmap>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel>
  <QLineEdit> <QMenu> <QPushButton> <QWidget>)
set(CV_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# cv_reuse_pch(target provider flags headers...): one precompiled header made
# once by a small provider target and reused by every target of its kind
# (the compile flags must match, hence a provider per kind).
function(cv_reuse_pch target provider flags)
  if(NOT TARGET ${provider})
    set(source ${CMAKE_BINARY_DIR}/${provider}.cpp)
    # Written only when its text changes, so that configuring again (each
    # ./run does) leaves it, and everything built on it, up to date.
    file(CONFIGURE OUTPUT ${source}
      CONTENT "// Compiled only to make the shared precompiled header.\n")
    add_library(${provider} OBJECT ${source})
    target_link_libraries(${provider} PRIVATE Qt6::Widgets)
    if(provider STREQUAL "cv_pch_test")
      target_link_libraries(${provider} PRIVATE GTest::gtest GTest::gmock)
    endif()
    target_compile_options(${provider} PRIVATE ${flags})
    target_precompile_headers(${provider} PRIVATE ${ARGN})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${provider})
endfunction()

# cv_add_library(name SOURCES ... LIBS ...): one static library per source folder.
function(cv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return() # a folder that has no code yet
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  cv_unity_a_parte(${name})
  if(CV_PCH)
    cv_reuse_pch(${name} cv_pch_library "" ${CV_PCH_HEADERS})
  endif()
endfunction()

# cv_add_test(name SOURCES ... LIBS ...): one GoogleTest executable, run
# offscreen, each test in a fresh temporary folder (see tests/support).
function(cv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testsupport GTest::gtest GTest::gmock)
  cv_unity_a_parte(${name})
  # Test code is mostly expanded assertions: optimising it costs more build
  # time than it saves at run time. The code under test keeps its own flags.
  set(test_flags $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  target_compile_options(${name} PRIVATE ${test_flags})
  # GoogleTest's assertions end in an if/else of their own, which GCC reports
  # as ambiguous under an unbraced `if (...) EXPECT_...` although the macro
  # guards it (with a switch) for exactly that use.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-else>)
  if(CV_UNITY)
    # GCC warns of a class with a base or field from an anonymous namespace
    # (a TEST_F and its fixture) unless the class is in the file being
    # compiled, where it cannot be defined twice. A batch compiles its test
    # files as included files, so every fixture would be reported, although
    # each file is still compiled once: the warning stays on without batches.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(CV_PCH)
    cv_reuse_pch(${name} cv_pch_test "${test_flags}" ${CV_PCH_HEADERS} ${CV_PCH_TEST_HEADERS})
  endif()
  # Each test is labelled with its folder under tests/ (network, ui/buttonbar),
  # so that `ctest -L network` runs that folder's program.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${folder})
endfunction()

# Resources are written without their files' modification times (rcc's first
# format): a new clone's checkout times would otherwise change every resource
# object, which then missed the cache. Nothing reads a resource's time.
set(CV_RCC_OPTIONS --format-version 1)
