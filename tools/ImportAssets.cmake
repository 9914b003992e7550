# Copies the pictures, sounds, music and fonts that another build of the same tree generated, instead of
# generating them again (they come out the same):
#   cmake -DFROM=<build folder> -DASSET_DIR=<folder> -DEMBED_DIR=<folder> [-DSTAMP=<file> -DDEPFILE=<file>]
#         -P ImportAssets.cmake
# The story files and their list are left out: this build copies them from the tree itself. Files that are
# already the same are not touched, so nothing that depends on them rebuilds. With a stamp, the stamp is
# touched and the depfile names every file and folder copied from, so the build reruns this only when one of
# them changes (a file made or removed changes its folder's time).

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Depfile.cmake")

if(NOT FROM OR NOT ASSET_DIR OR NOT EMBED_DIR)
  message(FATAL_ERROR "ImportAssets.cmake: give -DFROM=<build folder> -DASSET_DIR=<folder> -DEMBED_DIR=<folder>")
endif()

set(read "")
foreach(part "assets|${ASSET_DIR}" "embedded|${EMBED_DIR}")
  string(REPLACE "|" ";" part "${part}")
  list(GET part 0 name)
  list(GET part 1 to)
  set(from "${FROM}/${name}")
  foreach(list art audio)
    if(NOT EXISTS "${from}/lists/${list}.list")
      message(FATAL_ERROR "${from}/lists/${list}.list is missing: build the assets in ${FROM} first")
    endif()
  endforeach()
  list(APPEND read "${from}")
  file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE "${from}" "${from}/*")
  foreach(file IN LISTS files)
    if(file MATCHES "^story(/|$)" OR file STREQUAL "lists/story.list")
      continue()
    endif()
    list(APPEND read "${from}/${file}")
    if(IS_DIRECTORY "${from}/${file}")
      continue()
    endif()
    get_filename_component(folder "${to}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${from}/${file}" "${to}/${file}" ONLY_IF_DIFFERENT)
  endforeach()
endforeach()
if(STAMP)
  marrowick_write_depfile("${DEPFILE}" "${STAMP}" ${read})
  file(TOUCH "${STAMP}")
endif()
