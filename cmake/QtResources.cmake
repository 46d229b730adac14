# Files built into the programs as Qt resources, under one prefix, named by their paths below BASE:
#   ombrik_add_qt_resources(<target> <name> PREFIX <prefix> BASE <folder> FILES <file>...)
# <target> is a program, or a library whose programs all get them. Written for Qt 5.15 and Qt 6
# alike: rcc's output goes into the programs as an object library, since a static library's linker
# would drop it, nothing referring to it.
function(ombrik_add_qt_resources target name)
  cmake_parse_arguments(PARSE_ARGV 2 resource "" "PREFIX;BASE" "FILES")
  set(entries "")
  foreach(file IN LISTS resource_FILES)
    file(RELATIVE_PATH alias ${resource_BASE} ${file})
    string(APPEND entries "    <file alias=\"${alias}\">${file}</file>\n")
  endforeach()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"${resource_PREFIX}\">\n${entries}  </qresource>\n</RCC>\n")
  qt_add_resources(sources ${qrc} OPTIONS --name ${name})
  add_library(${target}_${name} OBJECT ${sources})
  target_link_libraries(${target}_${name} PRIVATE Qt::Core)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE $<TARGET_OBJECTS:${target}_${name}>)
  else()
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_${name}>)
  endif()
endfunction()
