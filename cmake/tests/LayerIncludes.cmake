cmake_minimum_required(VERSION 3.25)
# cmake -DROOT=<source folder> -P: the include rules that one game library no longer enforces by
# linking. Test code (tests/ folders and the test kits in testing/ folders) is left out; every
# broken include is named.
#   platform/  includes only platform/
#   data/      includes data/, platform/tabledb/ and the engine's log and date-time types
#   core/      includes platform/, data/ and core/
#   animation/ includes platform/, data/, core/ and animation/, except animation/modules/game/
#   services/rules/ and services/adjustrules/, the pure rules, include only themselves
#   ui/framework/ includes platform/, data/, core/, animation/ and itself; what it needs of the
#                 game it asks through ui/framework/FrameworkHooks.h
#   game/      includes ui/framework/ but no other ui/ code: the game raises events and the screens
#              listen
#   game/, services/, and shop/ and events/ outside their ui/ folders include no screen
#   the game's own code never includes content/ or app/
set(broken)

# quoted_includes(FOLDER SKIP-REGEX OUT): each quoted include of the folder's code, as
# "file|header", leaving out the test code and the files SKIP-REGEX matches.
function(quoted_includes folder skip out)
  set(found)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative ${ROOT} ${file})
    if(relative MATCHES "/(tests|testing)/" OR (skip AND relative MATCHES "${skip}"))
      continue()
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      list(APPEND found "${relative}|${header}")
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# check(FOLDER ALLOWED-REGEX [SKIP-REGEX]): every quoted include of the folder's code matches.
function(check folder allowed)
  quoted_includes(${folder} "${ARGV2}" found)
  foreach(entry IN LISTS found)
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 relative)
    list(GET pair 1 header)
    if(NOT header MATCHES "${allowed}")
      list(APPEND broken "${relative} includes ${header}")
    endif()
  endforeach()
  set(broken ${broken} PARENT_SCOPE)
endfunction()

check(platform "^platform/")
check(data "^(data/|platform/tabledb/|platform/engine/(BoundedJson|Debug|DateTime|TimeSpan)\\.h$)")
check(core "^(platform|data|core)/")
check(animation "^(platform|data|core|animation)/" "^animation/modules/game/")
check(services/rules "^services/rules/")
check(services/adjustrules "^services/adjustrules/")
foreach(folder IN ITEMS animation ui shop services events)
  check(${folder} "^(platform|data|core|animation|ui|game|shop|services|events)/")
endforeach()

# no_screens(FOLDER [SKIP-REGEX]): the folder's code includes no screen, popup or page (ui/ outside
# ui/framework/, shop/ui/, events/ui/): managers raise events or fill hook slots, screens listen.
set(screens "^(ui/(flow|pages)|shop/ui|events/ui)/")
function(no_screens folder)
  quoted_includes(${folder} "${ARGV1}" found)
  foreach(entry IN LISTS found)
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 relative)
    list(GET pair 1 header)
    if(header MATCHES "${screens}")
      list(APPEND broken "${relative} includes the screen ${header}")
    endif()
  endforeach()
  set(broken ${broken} PARENT_SCOPE)
endfunction()

check(ui/framework "^(platform|data|core|animation|ui/framework)/")
check(game "^(platform|data|core|animation|ui/framework|game|shop|services|events)/")
no_screens(game)
no_screens(services)
no_screens(shop "^shop/ui/")
no_screens(events "^events/ui/")

if(broken)
  list(JOIN broken "\n  " lines)
  message(FATAL_ERROR "includes against the layers:\n  ${lines}")
endif()
