# The ending of the source checks run with cmake -P: fails listing `failures` under `heading`,
# or when no source was read, else reports `files` sources and `passed`.
function(vexa_source_check_report failures files heading passed)
  if(failures)
    list(JOIN failures "\n    " text)
    message(FATAL_ERROR "${heading}:\n    ${text}")
  endif()
  if(files EQUAL 0)
    message(FATAL_ERROR "no source to scan")
  endif()
  message(STATUS "${files} sources, ${passed}")
endfunction()
