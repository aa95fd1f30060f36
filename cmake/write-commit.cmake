# Run at every build (cmake -P): writes OUTPUT naming the commit SOURCE_DIR is checked out at,
# "-dirty" after it when tracked files differ from it, and leaves OUTPUT alone when that is
# what it holds, so that nothing is built again for it. Where there is no git (a copy of the
# source) the environment's OCUTWIN_COMMIT names it, else it is "unknown".
if(DEFINED ENV{OCUTWIN_COMMIT})
  set(commit "$ENV{OCUTWIN_COMMIT}")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT commit)
    set(commit unknown)
  else()
    execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD --
      RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
    if(changed)
      string(APPEND commit -dirty)
    endif()
  endif()
endif()
if(NOT commit MATCHES "^[0-9A-Za-z._-]+$")
  message(FATAL_ERROR "the commit text '${commit}' is not a plain name (OCUTWIN_COMMIT?)")
endif()
set(text "// Made at every build: the commit the exes are built from.\n#pragma once\n#define OCUTWIN_COMMIT_TEXT \"${commit}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
