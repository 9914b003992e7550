# slider (gx/addons/ui/)
target_sources(gx PRIVATE addons/ui/GxSlider.cpp)
