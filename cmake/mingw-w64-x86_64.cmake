# Cross-compiles for 64-bit Windows with Debian's mingw-w64, in its POSIX threads variant
# (the win32 one has no std::thread). Libraries are searched for only under
# CMAKE_PREFIX_PATH and the cross compiler's own folder, never on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One file with nothing beside it: the C and C++ runtimes and the threads library go into
# the program instead of their DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
