# The text widget and its formats.
target_sources(gx PRIVATE
  text/GxText.cpp
  text/GxTextAlign.cpp
  text/GxTextFormat.cpp
  text/GxTextFormatMarkerPair.cpp
  text/GxTextFormatRange.cpp
)
