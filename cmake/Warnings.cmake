# One place sets the warnings of every target, tests and tools included.
function(marrowick_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
  if(MARROWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(MARROWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The fuzz build: everything carries the sanitizers; the fuzz targets link libFuzzer itself (marrowick_fuzz).
# libFuzzer's coverage hooks go only into the readers' code (marrowick_fuzz_coverage): on every object they
# made a sanitized whole-game test run five times as long, in code no fuzz target reaches. The decoders the
# suites run on every picture or sample carry them only in a copy of their own for the fuzz targets
# (marrowick_fuzz_copy).
if(MARROWICK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# marrowick_fuzz_coverage(TARGETS targets... SOURCES target:file...): the coverage hooks on whole targets and on
# single files of others (a file given from the project's root, after its target's name and a colon).
function(marrowick_fuzz_coverage)
  if(NOT MARROWICK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(C "" "" "TARGETS;SOURCES" ${ARGN})
  foreach(target ${C_TARGETS})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  foreach(entry ${C_SOURCES})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 file)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
                                PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  endforeach()
endfunction()

# marrowick_fuzz_copy(NAME name FROM target SOURCES file... [LIBS targets...]): files of a target (given from the
# project's root) compiled once more, with the coverage hooks, into an object library for the fuzz targets alone,
# which list it before the target; LIBS are what the files need beyond the target's own interface. A fuzz target
# links the copy's objects ahead of the target's archive, so the linker never takes the archive's own objects of
# those files, which go without the hooks for the suites. Outside the fuzz build the name stands for nothing.
function(marrowick_fuzz_copy)
  cmake_parse_arguments(C "" "NAME;FROM" "SOURCES;LIBS" ${ARGN})
  if(NOT MARROWICK_FUZZ)
    add_library(${C_NAME} INTERFACE)
    return()
  endif()
  list(TRANSFORM C_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  add_library(${C_NAME} OBJECT ${C_SOURCES})
  target_link_libraries(${C_NAME} PUBLIC ${C_FROM} PRIVATE ${C_LIBS})
  target_compile_options(${C_NAME} PRIVATE -fsanitize=fuzzer-no-link)
  marrowick_warnings(${C_NAME})
endfunction()
