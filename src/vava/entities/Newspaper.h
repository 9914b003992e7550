// The page that closes every day: paper, day picture, headline and article chosen by the day and the leading
// side, sliding up from below and down again. The day-4 page also swaps the game music to the alternative
// layers and holds the newspaper screen's input until they play. Article texts come from
// "assets/story/newspaper.json".
#pragma once
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"

#include <cstdint>
#include <memory>
#include <string>

class GxText;
class GxTween;

namespace vava
{
class Newspaper : public GxTypedGroup<GxSprite>
{
public:
    static inline const std::string NEWSPAPER_BG = "assets/images/newsState/newspaper.png";
    static inline const std::string SUB_HEADLINE_A_01 = "assets/images/newsState/sideA.png";
    static inline const std::string SUB_HEADLINE_B_01 = "assets/images/newsState/sideB.png";
    static inline const std::string VAVA_PAWS = "assets/images/newsState/wolfpaws.png";
    static inline const std::string SND_APPEAR = "assets/sounds/ogg/newspaper_appear.ogg";
    static inline const std::string SND_DISAPPEAR = "assets/sounds/ogg/newspaper_disappear.ogg";
    /// The articles of the twelve pages, by page suffix ("01", "02_A", ...).
    static inline const std::string ARTICLES_FILE = "assets/story/newspaper.json";
    static constexpr std::int32_t MUSIC_DAY_TRANSITION = 4;
    static constexpr std::int32_t DAY_ONE = 1;
    static constexpr std::int32_t DAY_TWO = 2;
    static constexpr std::int32_t DAY_THREE = 3;
    static constexpr std::int32_t DAY_FOUR = 4;
    static constexpr std::int32_t DAY_FIVE = 5;
    static constexpr std::int32_t DAY_SIX = 6;
    static constexpr std::int32_t DAY_SEVEN = 7;

    static inline const std::string HEADLINE_PIC_01 = "assets/images/newsState/day01.png";
    static inline const std::string HEADLINE_PIC_02_A = "assets/images/newsState/day02a.png";
    static inline const std::string HEADLINE_PIC_02_B = "assets/images/newsState/day02b.png";
    static inline const std::string HEADLINE_PIC_03_A = "assets/images/newsState/day03a.png";
    static inline const std::string HEADLINE_PIC_03_B = "assets/images/newsState/day03b.png";
    static inline const std::string HEADLINE_PIC_04 = "assets/images/newsState/day04.png";
    static inline const std::string HEADLINE_PIC_05_A = "assets/images/newsState/day05a.png";
    static inline const std::string HEADLINE_PIC_05_B = "assets/images/newsState/day05b.png";
    static inline const std::string HEADLINE_PIC_06_A = "assets/images/newsState/day06a.png";
    static inline const std::string HEADLINE_PIC_06_B = "assets/images/newsState/day06b.png";
    static inline const std::string HEADLINE_PIC_07_A = "assets/images/newsState/day07a.png";
    static inline const std::string HEADLINE_PIC_07_B = "assets/images/newsState/day07b.png";

    static inline const std::string HEADLINE_TXT_01 = "FAMOUS FOOD CRITIC COMING TO TOWN";
    static inline const std::string HEADLINE_TXT_02_A = "UNEXPECTED DASHES OF MISCHIEF AT THE MARROWICK";
    static inline const std::string HEADLINE_TXT_02_B = "VAVA SERVES UP DELIGHTFUL FIRST COURSE";
    static inline const std::string HEADLINE_TXT_03_A = "SOMETHING FISHY AT THE MARROWICK";
    static inline const std::string HEADLINE_TXT_03_B = "THIS VAVA GETS BETTER WITH EVERY BITE";
    static inline const std::string HEADLINE_TXT_04 = "CAMERA CREW SPOTTED NEAR THE MARROWICK";
    static inline const std::string HEADLINE_TXT_05_A = "WELL DONE IS RARE AT THE MARROWICK";
    static inline const std::string HEADLINE_TXT_05_B = "YOU\u2019LL HOWL FOR THE MARROWICK";
    static inline const std::string HEADLINE_TXT_06_A = "YOU\u2019LL LOSE YOUR LUNCH AT DINNER";
    static inline const std::string HEADLINE_TXT_06_B = "OVER THE MOON";
    static inline const std::string HEADLINE_TXT_07_A = "STARS AMONGST SLOP";
    static inline const std::string HEADLINE_TXT_07_B = "TAKING A BITE OUT OF THE BIG TIME";

    /// One row of the page table.
    struct Page
    {
        /// "01", "02_A", ...; empty for a day outside 1..7.
        std::string suffix;
        /// Empty: no picture.
        std::string picture;
        std::string headline;
        std::int32_t headlineSize = 54;
        /// None for a day outside 1..7 (the offset stays as it was).
        bool hasOffset = false;
        std::int32_t headlineOffset = 0;
        std::int32_t articleSize = 32;
    };

    /// Asks for the pictures of the page for Reg::curDay and the leader of Reg::stats ahead (the story screen
    /// fading out before the day's page): they are decoded off the main thread for the page to come.
    static void preparePictures();
    /// Builds the page for Reg::curDay and the leader of Reg::stats, starts the day-4 music change where it
    /// applies, slides in after startDelay seconds and plays the appear sound. Reg::stats must be set.
    /// Throws core::Error naming the articles file when it is missing or malformed.
    explicit Newspaper(double startDelaySeconds = 0);
    ~Newspaper() override;

    /// Chooses and applies the page.
    void loadHeadline();
    /// On day 4: fades both game layers out, then the alternative layers follow.
    void checkMusic();
    /// End of layer 1's fade: the alternative layers are loaded and the intro track plays.
    void introAltMusic();
    /// End of the intro track (or at once when it cannot play): the alternative layers start.
    void playAltMusic();
    /// Slides the page out over the duration and plays the disappear sound; the owner removes the page.
    void tweenOut(double durationSeconds);
    void update(double elapsed) override;
    void destroy() override;

    /// The page row of a day and a leader ("Pigs" gives page A, anything else page B).
    [[nodiscard]] static Page pageFor(std::int32_t day, const std::string& leader);
    /// The article of a page suffix from the articles file (read once); "" for an empty suffix.
    /// Throws core::Error naming the file when it is missing, malformed or lacks the suffix.
    [[nodiscard]] static const std::string& articleText(const std::string& suffix);
    /// Forgets the articles read, so the next call reads the file again (tests).
    static void clearArticles();

    std::shared_ptr<GxSprite> newspaperBg;
    std::shared_ptr<GxSprite> headlinePic;
    std::shared_ptr<GxSprite> subHeadlineA;
    std::shared_ptr<GxSprite> subHeadlineB;
    std::shared_ptr<GxSprite> paws;
    std::shared_ptr<GxText> headlineTxt;
    std::shared_ptr<GxText> articleTxt;
    std::int32_t headlineOffset = 0;
    /// True from the start of the day-4 music change until the alternative layers play.
    bool musicTweening = false;

private:
    void slide(double durationSeconds, double startDelaySeconds, bool shown);
    /// Asks for the textures of the page's pictures ahead, in the order they come into view.
    void prepareTextures();

    /// Lives as long as the page; the music callbacks, set up while the page is still being built (before any
    /// shared owner exists), hold it weakly and do nothing once the page is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _texturesAsked = false;
};
} // namespace vava
