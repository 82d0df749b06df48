# BLAKE3's official C code, compiled from the sources that Debian ships in
# librust-blake3-dev (nothing of it is kept in this repository), with its run-time
# choice of SSE2, SSE4.1, AVX2 or AVX-512 code. Gives the target digrex_blake3.
file(GLOB _blake3_dirs LIST_DIRECTORIES true /usr/share/cargo/registry/blake3-*/c)
list(SORT _blake3_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET _blake3_dirs 0 _blake3_newest)
set(DIGREX_BLAKE3_DIR "${_blake3_newest}" CACHE PATH "The c/ folder of BLAKE3's sources (package librust-blake3-dev)")
if(NOT EXISTS "${DIGREX_BLAKE3_DIR}/blake3.h")
  message(FATAL_ERROR "BLAKE3's C sources are missing: install librust-blake3-dev (make deps)")
endif()

enable_language(C)
set(_blake3_sources blake3.c blake3_dispatch.c blake3_portable.c)
set(_blake3_defines "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
  enable_language(ASM)
  list(APPEND _blake3_sources blake3_sse2_x86-64_unix.S blake3_sse41_x86-64_unix.S
    blake3_avx2_x86-64_unix.S blake3_avx512_x86-64_unix.S)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
  list(APPEND _blake3_sources blake3_neon.c)
  list(APPEND _blake3_defines BLAKE3_USE_NEON=1)
else()
  list(APPEND _blake3_defines BLAKE3_NO_SSE2 BLAKE3_NO_SSE41 BLAKE3_NO_AVX2 BLAKE3_NO_AVX512)
endif()
list(TRANSFORM _blake3_sources PREPEND "${DIGREX_BLAKE3_DIR}/")

add_library(digrex_blake3 STATIC ${_blake3_sources})
target_include_directories(digrex_blake3 SYSTEM PUBLIC "${DIGREX_BLAKE3_DIR}")
target_compile_definitions(digrex_blake3 PRIVATE ${_blake3_defines})
# Another project's code: its warnings are not ours to fix. Always optimised, as
# its authors build it, even in a debug build of Digrex.
target_compile_options(digrex_blake3 PRIVATE -w -O3)
set_target_properties(digrex_blake3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
