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

# The fuzz build: every library carries libFuzzer's coverage hooks and the sanitizers; the fuzz targets link
# libFuzzer itself (marrowick_fuzz).
if(MARROWICK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
