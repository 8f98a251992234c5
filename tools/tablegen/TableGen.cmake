# vexa_tablegen(<out-var> INDEX <index.json> SCHEMAS <dir> PREFIX <name> OUT <dir>)
# Runs tablegen over the index and every <dir>/<domain>/schema/*.json and sets <out-var> to the
# generated sources and headers. Regenerates when a schema, the index or the generator changes.
#
# Every file the generator writes is named here, headers included, so that Ninja knows which
# edge produces them: a source elsewhere that includes a generated header is then rebuilt in the
# same run in which the header changes, never compiled against a stale copy. The generator
# rewrites only files whose text changed (restat keeps unchanged ones from forcing rebuilds).
function(vexa_tablegen out_var)
  cmake_parse_arguments(ARG "" "INDEX;SCHEMAS;PREFIX;OUT" "" ${ARGN})
  file(GLOB schema_files CONFIGURE_DEPENDS ${ARG_SCHEMAS}/*/schema/*.json)
  set(root ${ARG_OUT}/${ARG_PREFIX})
  set(outputs
    ${root}/Tables.h ${root}/Tables.cpp
    ${root}/CodeGenRuntimeInitializer.h ${root}/CodeGenRuntimeInitializer.cpp)
  foreach(file IN LISTS schema_files)
    get_filename_component(name ${file} NAME_WE)
    get_filename_component(schema_dir ${file} DIRECTORY)
    get_filename_component(domain_dir ${schema_dir} DIRECTORY)
    get_filename_component(domain ${domain_dir} NAME)
    file(READ ${file} text)
    list(APPEND outputs ${root}/${domain}/DB_${name}.h ${root}/${domain}/DB_${name}.cpp)
    string(JSON view ERROR_VARIABLE not_a_view GET "${text}" view)
    if(not_a_view)
      # A table without a binder still gets its (empty) binder files.
      list(APPEND outputs ${root}/${domain}/MB_${name}.h ${root}/${domain}/MB_${name}.cpp)
    endif()
    # Each enumeration a table declares gets its own header in the table's domain.
    string(JSON enum_count ERROR_VARIABLE no_enums LENGTH "${text}" enums)
    if(NOT no_enums AND enum_count GREATER 0)
      math(EXPR last "${enum_count} - 1")
      foreach(i RANGE ${last})
        string(JSON enum_name MEMBER "${text}" enums ${i})
        list(APPEND outputs ${root}/${domain}/${enum_name}.h)
      endforeach()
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
