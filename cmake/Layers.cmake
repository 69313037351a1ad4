# The layers' manifest: the include check (tools/layers/check_includes.py) takes each layer's
# files and its link edges from the build itself, so the two cannot drift apart.

# ozm_add_layer(<name> <sources>...): a static library of one layer with the project's warnings.
function(ozm_add_layer name)
  add_library(${name} STATIC ${ARGN})
  ozm_warnings(${name})
endfunction()

# ozm_write_layer_manifest(<file> <targets>...): for each target one "target" line, its direct
# link dependencies among the given targets, and its files as absolute paths.
function(ozm_write_layer_manifest file)
  set(lines "")
  foreach(target ${ARGN})
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    list(FILTER links INCLUDE REGEX "^ozm_")
    list(APPEND lines "target ${target}")
    foreach(link ${links})
      list(APPEND lines "links ${link}")
    endforeach()
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
      list(APPEND lines "file ${source}")
    endforeach()
  endforeach()
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
