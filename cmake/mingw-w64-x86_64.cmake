# Cross build of pvtdeck.exe for 64-bit Windows with the MinGW-w64 compiler:
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The program is linked statically, so pvtdeck.exe needs no DLL beside the
# system's own. CTest runs the programs it built through Wine (wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PVTDECK_MINGW_PREFIX x86_64-w64-mingw32)
# The posix-threads variant has the whole C++ thread library (GoogleTest uses it).
find_program(CMAKE_CXX_COMPILER NAMES ${PVTDECK_MINGW_PREFIX}-g++-posix ${PVTDECK_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${PVTDECK_MINGW_PREFIX}-gcc-posix ${PVTDECK_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${PVTDECK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PVTDECK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
