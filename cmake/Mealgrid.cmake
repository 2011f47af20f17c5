# Shared build rules: warnings, sanitizers and the one-library-per-folder helper.

add_library(mealgrid_options INTERFACE)
target_compile_options(mealgrid_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                       -Wextra-semi)
# Names that begin with an underscore and a capital are the implementation's; the only ones the
# code uses are the three platform-bound bodies, _VX_ApplicationI, _VX_DisplayDeviceI and
# _VX_WindowI, which keep the underscore that marks them bound to the platform and that the debug
# logs print (toolkit/display/platform_bodies.h silences the warning where they are declared).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(mealgrid_options INTERFACE -Wreserved-identifier)
endif()
target_include_directories(mealgrid_options INTERFACE ${PROJECT_SOURCE_DIR})
# Headers written at build time (the picture ids), included by their path as the sources are.
set(MEALGRID_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
if(MEALGRID_WERROR)
  target_compile_options(mealgrid_options INTERFACE -Werror)
endif()
if(MEALGRID_SANITIZE)
  add_compile_options(-fsanitize=${MEALGRID_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${MEALGRID_SANITIZE})
  # GCC 12 at -O1 with the sanitizers takes the storage of a std::variant that is being moved
  # (the board's events) for uninitialised; the same code builds clean without them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(mealgrid_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()

# mealgrid_library(NAME DIR [EXCLUDE file...]): a static library of every .cpp in DIR.
function(mealgrid_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC mealgrid_options ${ARG_DEPS})
endfunction()

# The fuzz build instruments every library for coverage; the fuzz programs add the driver.
if(MEALGRID_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
