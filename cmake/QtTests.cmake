# Qt Test programs run headless on Qt's offscreen platform, one program per test class, since a
# class that ends the application must end its own process. Built for Windows, they run under Wine
# with Qt's Windows platform (cmake/WineTests.cmake).
#   ombrik_add_qt_test(<name> <library> [ON_X | ON_TWO_MONITORS])
# ON_X: on Linux, on an X server of its own instead (one without a window manager, as where a box
# is placed matters; Qt's offscreen platform places boxes where X would not). ON_TWO_MONITORS: on
# one whose screen two monitors share (tools/with-display.sh --two-monitors).
function(ombrik_add_qt_test name library)
  cmake_parse_arguments(PARSE_ARGV 2 test "ON_X;ON_TWO_MONITORS" "" "")
  ombrik_add_qt_test_program(${name} ${library})
  if(WIN32)
    ombrik_add_wine_test(${name} ${name})
    # Under Wine a week of ticks takes minutes, past Qt Test's own limit for one test function
    # (five minutes): CTest's limit holds instead.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QTEST_FUNCTION_TIMEOUT=600000)
    return()
  endif()
  if(test_ON_X OR test_ON_TWO_MONITORS)
    set(display_options "")
    if(test_ON_TWO_MONITORS)
      set(display_options --two-monitors)
    endif()
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/with-display.sh ${display_options} $<TARGET_FILE:${name}>)
    # No session bus: given none, libdbus tries to start one and leaks what it got for the failure.
    set(environment "QT_QPA_PLATFORM=xcb;DISPLAY=;DBUS_SESSION_BUS_ADDRESS=unix:path=${CMAKE_CURRENT_BINARY_DIR}/no-session-bus")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(environment "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" RUN_SERIAL TRUE)
endfunction()

# The program alone, for tests that run it their own way.
function(ombrik_add_qt_test_program name library)
  add_executable(${name} ${name}.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${library} Qt::Test)
  if(OMBRIK_KIOSK)
    # A static Qt links only the default platform into a program; the tests also run offscreen.
    qt_import_plugins(${name} INCLUDE Qt::QOffscreenIntegrationPlugin)
  endif()
endfunction()
