// Asset paths that several screens share: fonts, music and the mouse pointer.
#pragma once
#include <string>

namespace vava
{
// Holds the paths as inline static strings, so every file that includes this header shares the
// same objects and no .cpp file has to define them. They are constants: a moved or renamed asset
// must be changed here too.
class GameAssets
{
public:
    // All members are static, so an instance carries no state and the paths can be read through
    // the class name.
    GameAssets() = default;

    static inline const std::string FONT_ARIAL = "assets/fonts/arial.ttf";
    static inline const std::string FONT_BAZAR = "assets/fonts/bazar.ttf";
    static inline const std::string FONT_CANDELA_BOLD = "assets/fonts/Candela/CandelaBold.otf";
    static inline const std::string FONT_DOSIS_MEDIUM = "assets/fonts/Dosis/Dosis-Medium.otf";
    static inline const std::string FONT_DOSIS_REGULAR = "assets/fonts/Dosis/Dosis-Regular.otf";
    // This family mixes formats: the two bold weights are .ttf, medium and regular .otf, so an
    // extension cannot be copied from a neighbour.
    static inline const std::string FONT_DOSIS_DOSIS_BOLD = "assets/fonts/Dosis/Dosis-Bold.ttf";
    static inline const std::string FONT_DOSIS_DOSIS_EXTRA_BOLD = "assets/fonts/Dosis/Dosis-ExtraBold.ttf";
    static inline const std::string FONT_NOBILE_REG = "assets/fonts/Nobile/Nobile-Regular.ttf";
    static inline const std::string FONT_THE_SERIF = "assets/fonts/theserif.otf";

    static inline const std::string MUS_TITLE = "assets/music/title.ogg";
    static inline const std::string MUS_GAME_LAYER_01 = "assets/music/gameplay_layer_1.ogg";
    static inline const std::string MUS_GAME_LAYER_02 = "assets/music/gameplay_layer_2.ogg";
    // The alternative set has its own "gameplay2" files, including a start piece that the first
    // set lacks.
    static inline const std::string MUS_GAME_LAYER_ALT_01 = "assets/music/gameplay2_layer_1.ogg";
    static inline const std::string MUS_GAME_LAYER_ALT_02 = "assets/music/gameplay2_layer_2.ogg";
    static inline const std::string MUS_GAME_LAYER_ALT_INTRO = "assets/music/gameplay2_start.ogg";
    static inline const std::string MUS_ENDING = "assets/music/mus_ending.ogg";

    static inline const std::string MOUSE_ICON = "assets/images/gameState/hud/mousepointer.png";
};
} // namespace vava
