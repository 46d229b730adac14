# The Windows tests, under the Wine that tools/wine-build.sh chose for this machine: the release's
# 32-bit build under 32-bit Wine (plain, or emulated where no 32-bit program runs), or the 64-bit
# build under 64-bit Wine. Each runs apart from the others (tools/wine-test.sh), so that CTest
# runs them side by side: in a folder of its own under wine-tests/, with a copy of one prefix that
# is made first (a Windows 7 with the controls' faces, tools/wine.sh), on an X server of its own.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL i686)
  set(OMBRIK_WINE /usr/lib/wine/wine CACHE FILEPATH "The Wine that runs the Windows tests")
  set(OMBRIK_WINE_KIND plain CACHE STRING "How it runs: plain, emulated or 64-bit (tools/wine-kind.sh)")
else()
  set(OMBRIK_WINE /usr/lib/wine/wine64 CACHE FILEPATH "The Wine that runs the Windows tests")
  set(OMBRIK_WINE_KIND 64-bit CACHE STRING "How it runs: plain, emulated or 64-bit (tools/wine-kind.sh)")
endif()

# Wine takes Windows' locale from the name alone, but names the host's files in the host's own
# encoding: Chinese file names need the host to have the locale, made here where it has none.
set(OMBRIK_LOCALES ${CMAKE_BINARY_DIR}/locales)
if(NOT EXISTS ${OMBRIK_LOCALES}/zh_CN.UTF-8)
  file(MAKE_DIRECTORY ${OMBRIK_LOCALES})
  execute_process(COMMAND localedef -i zh_CN -f UTF-8 ${OMBRIK_LOCALES}/zh_CN.UTF-8 COMMAND_ERROR_IS_FATAL ANY)
endif()
# Quiet, in the Chinese locale the program is made for.
set(OMBRIK_WINE_ENVIRONMENT WINEDEBUG=-all LOCPATH=${OMBRIK_LOCALES} LC_ALL=zh_CN.UTF-8)
set(OMBRIK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)

add_test(NAME WinePrefix
  COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-test.sh --prefix ${OMBRIK_WINE} ${OMBRIK_WINE_PREFIX})
set_tests_properties(WinePrefix PROPERTIES FIXTURES_SETUP wine-prefix LABELS wine-${OMBRIK_WINE_KIND}
                     ENVIRONMENT "${OMBRIK_WINE_ENVIRONMENT}")

#   ombrik_add_wine_test(<name> <program target> [COMMAND command...] [ARGUMENTS arguments...])
# COMMAND runs a Windows program given after it, and its arguments; tools/wine.sh where none is given.
function(ombrik_add_wine_test name program)
  cmake_parse_arguments(PARSE_ARGV 2 test "" "" "COMMAND;ARGUMENTS")
  if(NOT test_COMMAND)
    set(test_COMMAND ${PROJECT_SOURCE_DIR}/tools/wine.sh ${OMBRIK_WINE})
  endif()
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-test.sh ${OMBRIK_WINE_PREFIX} ${CMAKE_BINARY_DIR}/wine-tests/${name}
            ${test_COMMAND} -- $<TARGET_FILE:${program}> ${test_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine-prefix LABELS wine-${OMBRIK_WINE_KIND}
                       ENVIRONMENT "${OMBRIK_WINE_ENVIRONMENT}")
endfunction()
