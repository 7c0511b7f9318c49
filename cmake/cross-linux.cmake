# Cross-building with Debian's g++-<triplet> for the processor MIRTAL_TRIPLET
# names (aarch64-linux-gnu, s390x-linux-gnu, ...; the presets set it); the tests
# and programs run under qemu-user (scripts/test).
set(MIRTAL_TRIPLET "" CACHE STRING "The GNU triplet of the processor built for")
if(NOT MIRTAL_TRIPLET)
  message(FATAL_ERROR "Set MIRTAL_TRIPLET, or configure with one of the cross presets (arm64, s390x, ...).")
endif()
# Test programs CMake compiles while configuring read the toolchain file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRTAL_TRIPLET)

string(REGEX MATCH "^[^-]+" processor "${MIRTAL_TRIPLET}")
# qemu-user names some processors its own way.
set(emulator "${processor}")
if(processor MATCHES "^i.86$")
  set(emulator i386)
elseif(processor STREQUAL "powerpc64le")
  set(emulator ppc64le)
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_CXX_COMPILER ${MIRTAL_TRIPLET}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${emulator} -L /usr/${MIRTAL_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${MIRTAL_TRIPLET} /usr/lib/${MIRTAL_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
