# Layers: one static library per engine module and per game folder, each linked
# only to the layers it may use. A layer names the layers it USES, and those
# must be declared before it, so the declarations read bottom-up and a cycle
# cannot be written: it stops the configure step.
#
#   headway_layer(<target> FOLDER <dir under src/>
#                 [USES <layer targets>...]        layers below this one
#                 [LIBS <imported targets>...]     private: only this layer's sources see them
#                 [PUBLIC_LIBS <imported targets>...]
#                 SOURCES <file.cpp>...)           relative to FOLDER, one a line
#
# Every layer sees src/ on its include path, game layers src/game/ too. The
# layering test (tests/CMakeLists.txt) checks every #include of src/ against the
# USES written here, and the link graph CMake actually produces.

set(HEADWAY_LAYER_GRAPH "${CMAKE_BINARY_DIR}/layers.json")

function(headway_layer target)
  cmake_parse_arguments(L "" "FOLDER" "USES;LIBS;PUBLIC_LIBS;SOURCES" ${ARGN})
  if(NOT L_FOLDER OR NOT L_SOURCES)
    message(FATAL_ERROR "headway_layer(${target}): FOLDER and SOURCES are required")
  endif()
  foreach(dep IN LISTS L_USES)
    get_property(known GLOBAL PROPERTY HEADWAY_LAYERS)
    if(NOT dep IN_LIST known)
      message(FATAL_ERROR "layer ${target} uses ${dep}, which is not a layer declared before it. "
                          "Layers are declared bottom-up: a layer may only use layers below it.")
    endif()
  endforeach()
  set(sources "")
  foreach(source IN LISTS L_SOURCES)
    list(APPEND sources "${PROJECT_SOURCE_DIR}/src/${L_FOLDER}/${source}")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  if(L_FOLDER MATCHES "^game(/|$)")
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src/game")
  endif()
  target_link_libraries(${target} PUBLIC ${L_USES} ${L_PUBLIC_LIBS} PRIVATE ${L_LIBS})
  set_property(GLOBAL APPEND PROPERTY HEADWAY_LAYERS ${target})
  set_target_properties(${target} PROPERTIES HEADWAY_FOLDER "${L_FOLDER}" HEADWAY_USES "${L_USES}"
                                             HEADWAY_LIBS "${L_LIBS};${L_PUBLIC_LIBS}" HEADWAY_SOURCES "${L_SOURCES}")
endfunction()

# Writes the layers, what each may use, and what each really links, for the
# layering check.
function(headway_write_layer_graph)
  get_property(layers GLOBAL PROPERTY HEADWAY_LAYERS)
  set(entries "")
  foreach(t IN LISTS layers)
    get_target_property(folder ${t} HEADWAY_FOLDER)
    get_target_property(uses ${t} HEADWAY_USES)
    get_target_property(libs ${t} HEADWAY_LIBS)
    get_target_property(sources ${t} HEADWAY_SOURCES)
    foreach(v uses libs sources)
      if(NOT ${v})
        set(${v} "")
      endif()
      list(REMOVE_ITEM ${v} "")
      list(JOIN ${v} "\", \"" ${v})
      if(NOT ${v} STREQUAL "")
        set(${v} "\"${${v}}\"")
      endif()
    endforeach()
    set(links "$<JOIN:$<TARGET_PROPERTY:${t},LINK_LIBRARIES>,\", \">")
    list(APPEND entries "  \"${t}\": {\"folder\": \"${folder}\", \"uses\": [${uses}], \"libs\": [${libs}], \"links\": [\"${links}\"], \"sources\": [${sources}]}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(GENERATE OUTPUT "${HEADWAY_LAYER_GRAPH}" CONTENT "{\n${body}\n}\n")
endfunction()
