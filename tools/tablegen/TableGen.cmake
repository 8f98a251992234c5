# vexa_tablegen(<out-var> INDEX <index.json> SCHEMAS <dir> PREFIX <name> OUT <dir>)
# Runs tablegen over the index and every <dir>/<domain>/schema/*.json and sets <out-var> to the
# generated sources. Regenerates when a schema, the index or the generator changes.
function(vexa_tablegen out_var)
  cmake_parse_arguments(ARG "" "INDEX;SCHEMAS;PREFIX;OUT" "" ${ARGN})
  file(GLOB schema_files CONFIGURE_DEPENDS ${ARG_SCHEMAS}/*/schema/*.json)
  set(root ${ARG_OUT}/${ARG_PREFIX})
  set(outputs ${root}/Tables.cpp ${root}/CodeGenRuntimeInitializer.cpp)
  foreach(file IN LISTS schema_files)
    get_filename_component(name ${file} NAME_WE)
    get_filename_component(schema_dir ${file} DIRECTORY)
    get_filename_component(domain_dir ${schema_dir} DIRECTORY)
    get_filename_component(domain ${domain_dir} NAME)
    file(READ ${file} text)
    string(JSON view ERROR_VARIABLE not_a_view GET "${text}" view)
    list(APPEND outputs ${root}/${domain}/DB_${name}.cpp)
    if(not_a_view)
      list(APPEND outputs ${root}/${domain}/MB_${name}.cpp)
    endif()
  endforeach()
  set(stamp ${ARG_OUT}/${ARG_PREFIX}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${outputs}
    COMMAND tablegen --index ${ARG_INDEX} --schemas ${ARG_SCHEMAS} --out ${ARG_OUT} --prefix ${ARG_PREFIX}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS tablegen ${ARG_INDEX} ${schema_files}
    COMMENT "Generating the ${ARG_PREFIX} table classes"
    VERBATIM)
  set(${out_var} ${outputs} ${stamp} PARENT_SCOPE)
endfunction()
