# Cross-builds for 32-bit Windows with mingw-w64: one program for every Windows from 7 SP1 on,
# 32-bit and 64-bit. CTest runs the programs under 32-bit Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# Windows 7 SP1 is the oldest system the programs run on: its headers offer nothing newer.
# Doubles in SSE2 registers, as on 64-bit: the x87 unit holds them to 80 bits until they are
# stored, so the same date-time worked out twice could come out unequal. Windows calls back with
# the stack aligned to 4 bytes only, which SSE2 code realigns.
set(flags "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_C_FLAGS_INIT ${flags})
set(CMAKE_CXX_FLAGS_INIT ${flags})

# The build names the folder of its Windows libraries in CMAKE_FIND_ROOT_PATH as well.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Wine then needs none of the compiler's own libraries beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
