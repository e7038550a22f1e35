# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers (posix threads: Qt and
# the program use std::thread and std::mutex). The Windows libraries live under one prefix,
# given as KV_WINDOWS_PREFIX (cache variable or environment); programs are found on the host.
# Programs built here run through Wine, so CTest and gtest_discover_tests can start them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KV_MINGW}-windres)
set(CMAKE_AR /usr/bin/${KV_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${KV_MINGW}-ranlib CACHE FILEPATH "")

if(NOT KV_WINDOWS_PREFIX AND DEFINED ENV{KV_WINDOWS_PREFIX})
  set(KV_WINDOWS_PREFIX $ENV{KV_WINDOWS_PREFIX})
endif()
# try_compile projects read this file again: the prefix goes with them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KV_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${KV_WINDOWS_PREFIX} /usr/${KV_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(KV_WINDOWS_PREFIX)
  # pkg-config finds only the Windows libraries, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${KV_WINDOWS_PREFIX}/lib/pkgconfig:${KV_WINDOWS_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

find_program(KV_WINE NAMES wine wine64)
if(KV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-prueba)
endif()
