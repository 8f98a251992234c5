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
#   game/      includes ui/framework/ but no other ui/ code, but for the includes listed in
#              game_to_screens below: the game raises events and the screens listen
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
foreach(folder IN ITEMS animation ui shop services events)
  check(${folder} "^(platform|data|core|animation|ui|game|shop|services|events)/")
endforeach()

# The includes that still break the rule below, each as the check names it; the list only
# shrinks: an entry that no longer happens is an error too, so it is taken out when it goes.
set(game_to_screens
  "game/level/LevelManagerProgress.cpp includes ui/flow/screens/UIScreenGame.h"
  "game/level/LevelManagerProgress.cpp includes ui/flow/screens/UIScreenLevelTransition.h"
  "game/level/LevelManagerProgress.cpp includes ui/flow/screens/UIScreenMain.h"
  "game/level/LevelManager.cpp includes ui/flow/screens/UIScreenComplete.h"
  "game/level/LevelManager.cpp includes ui/flow/screens/UIScreenEraComplete.h"
  "game/level/LevelManager.cpp includes ui/flow/screens/UIScreenFail.h"
  "game/level/LevelManager.cpp includes ui/flow/screens/UIScreenGame.h"
  "game/level/LevelManager.cpp includes ui/flow/screens/UIScreenLevelTransition.h"
  "game/level/LevelManager.cpp includes ui/flow/screens/UIScreenMain.h"
  "game/finish/SkillManager.cpp includes ui/flow/screens/UIScreenGame.h"
  "game/finish/SkillManagerGrant.cpp includes ui/flow/screens/UIScreenGame.h"
)

# check_listed(FOLDER ALLOWED-REGEX EXCEPTIONS-VARIABLE): check, less the listed includes, each of
# which must still happen.
function(check_listed folder allowed exceptions)
  set(before ${broken})
  set(broken)
  check(${folder} "${allowed}")
  foreach(entry IN LISTS ${exceptions})
    list(FIND broken "${entry}" at)
    if(at EQUAL -1)
      list(APPEND before "listed but no longer there (take it off the list): ${entry}")
    else()
      list(REMOVE_ITEM broken "${entry}")
    endif()
  endforeach()
  set(broken ${before} ${broken} PARENT_SCOPE)
endfunction()

check(ui/framework "^(platform|data|core|animation|ui/framework)/")
check_listed(game "^(platform|data|core|animation|ui/framework|game|shop|services|events)/" game_to_screens)

if(broken)
  list(JOIN broken "\n  " lines)
  message(FATAL_ERROR "includes against the layers:\n  ${lines}")
endif()
