# Compiler flags shared by every target: assertions stay on in every build.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Internal invariants are checked in every configuration.
foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
endforeach()

if(OZM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Warnings for our own code; generated scanners and parsers get relaxed flags. A switch over a
# kind that misses a class is an error, so that a class added to the metamodel cannot be
# forgotten by a pass.
function(ozm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=switch)
endfunction()

# Source properties are per folder: call this in the folder that defines the target.
function(ozm_relax_generated)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
