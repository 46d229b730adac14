# Cross-builds for Windows with mingw-w64. OMBRIK_WINDOWS_ARCH i686 (the default) builds the
# release: one 32-bit program for every Windows from 7 SP1 on, 32-bit and 64-bit. x86_64 builds
# the same for 64-bit Windows, for the tests on machines where 32-bit Wine cannot run.
if(NOT OMBRIK_WINDOWS_ARCH)
  set(OMBRIK_WINDOWS_ARCH i686)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMBRIK_WINDOWS_ARCH)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${OMBRIK_WINDOWS_ARCH})

set(CMAKE_C_COMPILER ${OMBRIK_WINDOWS_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRIK_WINDOWS_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRIK_WINDOWS_ARCH}-w64-mingw32-windres)

# Windows 7 SP1 is the oldest system the programs run on: its headers offer nothing newer.
set(flags "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
if(OMBRIK_WINDOWS_ARCH STREQUAL i686)
  # Doubles in SSE2 registers, as on 64-bit: the x87 unit holds them to 80 bits until they are
  # stored, so the same date-time worked out twice could come out unequal, and the seconds
  # between two date-times one short. Windows calls back with the stack aligned to 4 bytes only,
  # which SSE2 code realigns.
  string(APPEND flags " -msse2 -mfpmath=sse -mstackrealign")
endif()
set(CMAKE_C_FLAGS_INIT ${flags})
set(CMAKE_CXX_FLAGS_INIT ${flags})

# The build names the folder of its Windows libraries in CMAKE_FIND_ROOT_PATH as well.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${OMBRIK_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Wine then needs none of the compiler's own libraries beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
