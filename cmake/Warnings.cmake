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
# (marrowick_fuzz_hooked_copy).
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

# marrowick_fuzz_hooked_copy(NAME name SOURCES file... LIBS target...): for code too hot in the suites to carry
# the hooks (a decoder), a second compilation of its files (given from the project's root) with the coverage
# hooks, as an object library that fuzz targets link before the library holding the unhooked objects: the
# linker then takes the hooked ones and leaves the library's. LIBS give what the files compile and link against.
# Outside the fuzz build, a name that links only LIBS.
function(marrowick_fuzz_hooked_copy)
  cmake_parse_arguments(H "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT MARROWICK_FUZZ)
    add_library(${H_NAME} INTERFACE)
    target_link_libraries(${H_NAME} INTERFACE ${H_LIBS})
    return()
  endif()
  list(TRANSFORM H_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  add_library(${H_NAME} OBJECT ${H_SOURCES})
  target_link_libraries(${H_NAME} PUBLIC ${H_LIBS})
  target_compile_options(${H_NAME} PRIVATE -fsanitize=fuzzer-no-link)
  marrowick_warnings(${H_NAME})
endfunction()
