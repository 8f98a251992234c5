cmake_minimum_required(VERSION 3.25)
# cmake -DROOT=<source folder> -P: the include rules that one game library no longer enforces by
# linking. Test code (tests/ folders and the test kits in testing/ folders) is left out; every
# broken include is named.
#   platform/  includes only platform/
#   data/      includes data/, platform/tabledb/ and the engine's log and date-time types
#   core/      includes platform/, data/ and core/
#   animation/ includes platform/, data/, core/ and animation/, except animation/modules/game/
#   services/rules/ and services/adjustrules/, the pure rules, include only themselves
#   the game's own code never includes content/ or app/
set(broken)

# check(FOLDER ALLOWED-REGEX [SKIP-REGEX]): every quoted include of the folder's code matches.
function(check folder allowed)
  set(skip "${ARGV2}")
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative ${ROOT} ${file})
    if(relative MATCHES "/(tests|testing)/" OR (skip AND relative MATCHES "${skip}"))
      continue()
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed}")
        list(APPEND broken "${relative} includes ${header}")
      endif()
    endforeach()
  endforeach()
  set(broken ${broken} PARENT_SCOPE)
endfunction()

check(platform "^platform/")
check(data "^(data/|platform/tabledb/|platform/engine/(BoundedJson|Debug|DateTime|TimeSpan)\\.h$)")
check(core "^(platform|data|core)/")
check(animation "^(platform|data|core|animation)/" "^animation/modules/game/")
check(services/rules "^services/rules/")
check(services/adjustrules "^services/adjustrules/")
foreach(folder IN ITEMS animation ui game shop services events)
  check(${folder} "^(platform|data|core|animation|ui|game|shop|services|events)/")
endforeach()

if(broken)
  list(JOIN broken "\n  " lines)
  message(FATAL_ERROR "includes against the layers:\n  ${lines}")
endif()
