# The picture decoder and the sound source compile the system's stb_image.h and stb_vorbis.h (libstb-dev) with
# checks of their own, written into the build folder as stb_image_checked.h and stb_vorbis_checked.h; targets
# stb_image_checked and stb_vorbis_checked put them on the include path. Each check is for a damaged file that the
# header as it stands reads past the end of an array on, or shifts or counts past a word on. A header without
# the exact lines a check changes stops the configure: the checks were made for this one.
set(stb_checked_dir ${CMAKE_BINARY_DIR}/stb_checked)

# Reads the header NAME.h into stb_text, for the checks that follow.
macro(marrowick_stb_read name)
  set(stb_header ${STB_INCLUDE_DIR}/${name}.h)
  file(READ ${stb_header} stb_text)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stb_header})
endmacro()

# Writes stb_text as NAME_checked.h (again only when it changes, so that a configure compiles nothing again) and
# makes the target NAME_checked that includes it.
function(marrowick_stb_write name)
  file(WRITE ${stb_checked_dir}/${name}_checked.h.new "${stb_text}")
  file(COPY_FILE ${stb_checked_dir}/${name}_checked.h.new ${stb_checked_dir}/${name}_checked.h ONLY_IF_DIFFERENT)
  add_library(${name}_checked INTERFACE)
  target_include_directories(${name}_checked SYSTEM INTERFACE ${stb_checked_dir})
endfunction()

function(marrowick_stb_check what old new)
  string(FIND "${stb_text}" "${old}" first)
  string(FIND "${stb_text}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${stb_header}: not the header the decoders' checks were made for "
                        "(the lines of the check on ${what} are not there once); install libstb-dev "
                        "0.0~git20220908.8b5f1f3+ds-1")
  endif()
  string(REPLACE "${old}" "${new}" changed "${stb_text}")
  set(stb_text "${changed}" PARENT_SCOPE)
endfunction()

marrowick_stb_read(stb_image)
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

marrowick_stb_write(stb_image)

marrowick_stb_read(stb_vorbis)
# A codeword of 31 bits made its mask (1 << 31) - 1 overflow an int; the mask is taken in 64 bits.
marrowick_stb_check("a codeword's mask"
  "(f->acc & ((1 << c->codeword_lengths[i])-1))"
  "(f->acc & (uint32) ((1ull << c->codeword_lengths[i])-1))")
marrowick_stb_write(stb_vorbis)
