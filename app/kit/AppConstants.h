#pragma once
// The program's small table of constants: installation category names,
// seasonal and substituted skin names and the printed lines per page.
#include <array>
#include <string_view>

namespace torvane {

// Captions of the scheduler's seven appointment labels, in this order.
inline constexpr std::array<std::string_view, 7> InstallCategoryNames = {
    "Unknown", "Audio", "Security", "Remote Start", "Navigation", "Satellite Radio", "Mobile Video"};

// Skins the program imposes once per occasion and year.
inline constexpr std::array<std::string_view, 5> SeasonalSkins = {"Xmas2008Blue", "Summer2008", "Valentine", "Pumpkin",
                                                                  "Springtime"};

// The name a skin loaded from a file always takes.
inline constexpr std::string_view UserSkinName = "UserSkin";

struct TSkinSubstitution {
    std::string_view Name;
    std::string_view DisplayName;
};

// Skin names shown under another name.
inline constexpr std::array<TSkinSubstitution, 8> SkinSubstitutions = {{
    {"Xmas2008Blue", "Winter Holiday"},
    {"GlassOceans", "Glass Oceans"},
    {"LiquidSky", "Liquid Sky"},
    {"LondonLiquidSky", "London Liquid Sky"},
    {"McSkin", "McSkin"},
    {"MoneyTwins", "Money Twins"},
    {"Summer2008", "Summer"},
    {"DarkSide", "Dark Side"},
}};

// Line items per printed work-order page.
inline constexpr int GetPrintLinesPerPage() { return 10; }

} // namespace torvane
