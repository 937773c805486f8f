# Checks what an install puts on a user's machine for rozo: the program beside rozodivova,
# linked without Qt's widgets, its compressed manual page and its bash completion.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P CheckInstall.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptChecks.cmake)

file(REMOVE_RECURSE "${WORK}")
run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}")
foreach(f bin/rozo bin/rozodivova share/man/man1/rozo.1.gz share/bash-completion/completions/rozo)
  if(NOT EXISTS "${WORK}/${f}")
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

run(ldd "${WORK}/bin/rozo")
if(out MATCHES "Widgets" OR NOT out MATCHES "libQt6Gui")
  message(FATAL_ERROR "rozo links:\n${out}")
endif()
run(gzip -t "${WORK}/share/man/man1/rozo.1.gz")
run(bash -n "${WORK}/share/bash-completion/completions/rozo")
# The completion offers the commands, and a command's options (no semicolons: CMake would
# split the script there).
set(complete [=[
source "$0"
COMP_WORDS=(rozo se) COMP_CWORD=1
_rozo
echo "${COMPREPLY[*]}"
COMP_WORDS=(rozo set x --d) COMP_CWORD=3
_rozo
echo "${COMPREPLY[*]}"
]=])
run(bash -c "${complete}" "${WORK}/share/bash-completion/completions/rozo")
if(NOT out STREQUAL "set\n--dry-run\n")
  message(FATAL_ERROR "the completion offers:\n${out}")
endif()
