# Compiles for WebAssembly with WASI as the system interface, using clang and Debian's
# wasi-libc and libc++ for wasm32-wasi (packages wasi-libc, libc++-14-dev-wasm32,
# libclang-rt-14-dev-wasm32). The web page and Node supply the system calls.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TS_WEB ON CACHE BOOL "Build the web page's WebAssembly program" FORCE)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The toolchain's own sysroot is the right one; the build machine's headers are not.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# WASI's libc++ is built without exceptions, and the program throws none.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The default stack (64 KiB) is smaller than standard input's buffer, which lives on the
# dialogue's stack: 1 MiB, placed first, so that an overflow runs below address 0 and traps
# instead of overwriting static data.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,stack-size=1048576 -Wl,--stack-first")
