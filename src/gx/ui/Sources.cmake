# The engine's buttons (GxTypedButton is header-only).
target_sources(gx PRIVATE
  ui/GxButton.cpp
  ui/GxButtonEvent.cpp
)
