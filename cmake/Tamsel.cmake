# Qt's widget headers, precompiled once for every library that draws with Qt. Those libraries
# are all position-independent, as Qt asks, so one precompiled header fits them all.
function(tamsel_qt_headers)
  if(NOT TARGET tamsel_qt_headers)
    add_library(tamsel_qt_headers STATIC "${CMAKE_SOURCE_DIR}/cmake/QtHeaders.cpp")
    target_link_libraries(tamsel_qt_headers PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
    target_precompile_headers(tamsel_qt_headers PRIVATE <QApplication> <QPainter> <QWidget>)
  endif()
endfunction()

# tamsel_library(<target> <folder> PUBLIC <deps...>)
# Collects the folder's sources (not its sub-folders). A folder without sources yet becomes an
# interface target so that later work only adds files.
function(tamsel_library target folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  if(sources)
    if(TAMSEL_SHARED_LIBS)
      add_library(${target} SHARED ${sources})
    else()
      add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if("Qt6::Widgets" IN_LIST ARG_PUBLIC)
      tamsel_qt_headers()
      target_precompile_headers(${target} REUSE_FROM tamsel_qt_headers)
    endif()
    file(GLOB qobjects CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h")
    foreach(header ${qobjects})
      file(STRINGS "${header}" has_qobject REGEX "Q_OBJECT")
      if(has_qobject)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        break()
      endif()
    endforeach()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

# tamsel_subsystem(<sub> SERVICES <deps...> [VIEWS <deps...>])
# A subsystem's services in app/<sub>/ are `tamsel_<sub>` and build without Qt; its Qt views in
# app/<sub>/views/ are `tamsel_<sub>_views`, on top of the services and Qt Widgets.
function(tamsel_subsystem sub)
  cmake_parse_arguments(ARG "" "" "SERVICES;VIEWS" ${ARGN})
  tamsel_library(tamsel_${sub} app/${sub} PUBLIC ${ARG_SERVICES})
  tamsel_library(tamsel_${sub}_views app/${sub}/views PUBLIC tamsel_${sub} Qt6::Widgets ${ARG_VIEWS})
endfunction()

# tamsel_tests(<target> <folder> <deps...>): one GoogleTest binary per folder, run by ctest.
# Every one shares tests/support: its main and the simulated-Mac fixture.
function(tamsel_tests target folder)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  if(NOT TARGET tamsel_test_support)
    file(GLOB support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
    add_library(tamsel_test_support STATIC ${support})
    target_link_libraries(tamsel_test_support PUBLIC tamsel_sim GTest::gtest GTest::gmock)
    # GoogleTest, GoogleMock and nlohmann-json parsed once for every test binary.
    target_precompile_headers(tamsel_test_support PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)
  endif()
  add_executable(${target} ${sources})
  target_precompile_headers(${target} REUSE_FROM tamsel_test_support)
  target_link_libraries(${target} PRIVATE ${ARGN} tamsel_test_support)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE TAMSEL_TEST_DIR="${CMAKE_SOURCE_DIR}/${folder}")
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  # A hung test fails alone, whoever runs ctest, instead of taking the whole run.
  set_tests_properties(${target} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt")
endfunction()

# tamsel_bench(<name> <deps...>): bench/<name>.cpp as a Google Benchmark program.
function(tamsel_bench name)
  add_executable(bench_${name} "${CMAKE_SOURCE_DIR}/bench/${name}.cpp")
  target_link_libraries(bench_${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
