# The picture decoder compiles the system's stb_image.h (libstb-dev) with checks of its own, written into the
# build folder as stb_image_checked.h; target stb_image_checked puts it on the include path. Each check is for a
# damaged JPEG that the header as it stands reads past the end of an array on, or shifts past a word on. A
# header without the exact lines a check changes stops the configure: the checks were made for this one.
set(stb_checked_dir ${CMAKE_BINARY_DIR}/stb_checked)
file(READ ${STB_INCLUDE_DIR}/stb_image.h stb_text)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STB_INCLUDE_DIR}/stb_image.h)

function(marrowick_stb_check what old new)
  string(FIND "${stb_text}" "${old}" first)
  string(FIND "${stb_text}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${STB_INCLUDE_DIR}/stb_image.h: not the header the picture decoder's checks were made for "
                        "(the lines of the check on ${what} are not there once); install libstb-dev "
                        "0.0~git20220908.8b5f1f3+ds-1")
  endif()
  string(REPLACE "${old}" "${new}" changed "${stb_text}")
  set(stb_text "${changed}" PARENT_SCOPE)
endfunction()

# A Huffman table counts up to 16 x 255 codes, and its codes' sizes and symbols are written into arrays of 257 and
# 256 before any check.
marrowick_stb_check("a Huffman table's codes"
  "            L -= 17;\n"
  "            if (n > 256) return stbi__err(\"a Huffman table of more than 256 codes\",\"Corrupt JPEG\");\n            L -= 17;\n")
# A marker inside a scan's data stopped the reading of bits short, and the decoder then took more bits than it
# had: its count of bits went negative, and the next read shifted a byte by 32 or more. The bits after a marker
# read as zeros, as the bits past the end of a file already do.
marrowick_stb_check("the bits after a marker"
  "            j->nomore = 1;\n            return;\n"
  "            j->nomore = 1;\n            b = 0;\n")

# Written again only when it changes, so that a configure compiles nothing again.
file(WRITE ${stb_checked_dir}/stb_image_checked.h.new "${stb_text}")
file(COPY_FILE ${stb_checked_dir}/stb_image_checked.h.new ${stb_checked_dir}/stb_image_checked.h ONLY_IF_DIFFERENT)
add_library(stb_image_checked INTERFACE)
target_include_directories(stb_image_checked SYSTEM INTERFACE ${stb_checked_dir})
