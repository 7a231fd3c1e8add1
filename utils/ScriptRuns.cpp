#include "utils/ScriptRuns.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace torvane {

namespace {

struct TScriptRange {
    char32_t First;
    char32_t Last;
    std::uint8_t Script;
};

struct TCodeSpan {
    char32_t First;
    char32_t Last;
};

// Written by tools/gen_script_runs.py (Unicode 15).
// 161 scripts, in order: Adlam, Ahom, Anatolian_Hieroglyphs, Arabic, Armenian, Avestan, Balinese, Bamum, Bassa_Vah,
// Batak, Bengali, Bhaiksuki, Bopomofo, Brahmi, Braille, Buginese, Buhid, Canadian_Aboriginal, Carian,
// Caucasian_Albanian, Chakma, Cham, Cherokee, Chorasmian, Coptic, Cuneiform, Cypriot, Cypro_Minoan, Cyrillic, Deseret,
// Devanagari, Dives_Akuru, Dogra, Duployan, Egyptian_Hieroglyphs, Elbasan, Elymaic, Ethiopic, Georgian, Glagolitic,
// Gothic, Grantha, Greek, Gujarati, Gunjala_Gondi, Gurmukhi, Han, Hangul, Hanifi_Rohingya, Hanunoo, Hatran, Hebrew,
// Hiragana, Imperial_Aramaic, Inscriptional_Pahlavi, Inscriptional_Parthian, Javanese, Kaithi, Kannada, Katakana, Kawi,
// Kayah_Li, Kharoshthi, Khitan_Small_Script, Khmer, Khojki, Khudawadi, Lao, Latin, Lepcha, Limbu, Linear_A, Linear_B,
// Lisu, Lycian, Lydian, Mahajani, Makasar, Malayalam, Mandaic, Manichaean, Marchen, Masaram_Gondi, Medefaidrin,
// Meetei_Mayek, Mende_Kikakui, Meroitic_Cursive, Meroitic_Hieroglyphs, Miao, Modi, Mongolian, Mro, Multani, Myanmar,
// Nabataean, Nag_Mundari, Nandinagari, New_Tai_Lue, Newa, Nko, Nushu, Nyiakeng_Puachue_Hmong, Ogham, Ol_Chiki,
// Old_Hungarian, Old_Italic, Old_North_Arabian, Old_Permic, Old_Persian, Old_Sogdian, Old_South_Arabian, Old_Turkic,
// Old_Uyghur, Oriya, Osage, Osmanya, Pahawh_Hmong, Palmyrene, Pau_Cin_Hau, Phags_Pa, Phoenician, Psalter_Pahlavi,
// Rejang, Runic, Samaritan, Saurashtra, Sharada, Shavian, Siddham, SignWriting, Sinhala, Sogdian, Sora_Sompeng,
// Soyombo, Sundanese, Syloti_Nagri, Syriac, Tagalog, Tagbanwa, Tai_Le, Tai_Tham, Tai_Viet, Takri, Tamil, Tangsa,
// Tangut, Telugu, Thaana, Thai, Tibetan, Tifinagh, Tirhuta, Toto, Ugaritic, Vai, Vithkuqi, Wancho, Warang_Citi, Yezidi,
// Yi, Zanabazar_Square
constexpr std::uint8_t kRightToLeftScripts[] = {1,   4,   6,   24,  27,  37,  49,  51,  52,  54,  55,  56,
                                                63,  76,  80,  81,  86,  87,  88,  95,  100, 105, 107, 110,
                                                111, 112, 113, 118, 121, 122, 125, 132, 137, 148, 159};
constexpr TScriptRange kScripts[] = {
    {0x41, 0x5A, 69},        {0x61, 0x7A, 69},        {0xAA, 0xAA, 69},        {0xBA, 0xBA, 69},
    {0xC0, 0xD6, 69},        {0xD8, 0xF6, 69},        {0xF8, 0x2B8, 69},       {0x2E0, 0x2E4, 69},
    {0x2EA, 0x2EB, 13},      {0x370, 0x373, 43},      {0x375, 0x37D, 43},      {0x37F, 0x384, 43},
    {0x386, 0x386, 43},      {0x388, 0x3E1, 43},      {0x3E2, 0x3EF, 25},      {0x3F0, 0x3FF, 43},
    {0x400, 0x484, 29},      {0x487, 0x52F, 29},      {0x531, 0x58F, 5},       {0x591, 0x5F4, 52},
    {0x600, 0x604, 4},       {0x606, 0x60B, 4},       {0x60D, 0x61A, 4},       {0x61C, 0x61E, 4},
    {0x620, 0x63F, 4},       {0x641, 0x64A, 4},       {0x656, 0x66F, 4},       {0x671, 0x6DC, 4},
    {0x6DE, 0x6FF, 4},       {0x700, 0x74F, 137},     {0x750, 0x77F, 4},       {0x780, 0x7B1, 148},
    {0x7C0, 0x7FF, 100},     {0x800, 0x83E, 125},     {0x840, 0x85E, 80},      {0x860, 0x86A, 137},
    {0x870, 0x8E1, 4},       {0x8E3, 0x8FF, 4},       {0x900, 0x950, 31},      {0x955, 0x963, 31},
    {0x966, 0x97F, 31},      {0x980, 0x9FE, 11},      {0xA01, 0xA76, 46},      {0xA81, 0xAFF, 44},
    {0xB01, 0xB77, 114},     {0xB82, 0xBFA, 144},     {0xC00, 0xC7F, 147},     {0xC80, 0xCF3, 59},
    {0xD00, 0xD7F, 79},      {0xD81, 0xDF4, 131},     {0xE01, 0xE3A, 149},     {0xE40, 0xE5B, 149},
    {0xE81, 0xEDF, 68},      {0xF00, 0xFD4, 150},     {0xFD9, 0xFDA, 150},     {0x1000, 0x109F, 94},
    {0x10A0, 0x10FA, 39},    {0x10FC, 0x10FF, 39},    {0x1100, 0x11FF, 48},    {0x1200, 0x1399, 38},
    {0x13A0, 0x13FD, 23},    {0x1400, 0x167F, 18},    {0x1680, 0x169C, 103},   {0x16A0, 0x16EA, 124},
    {0x16EE, 0x16F8, 124},   {0x1700, 0x171F, 138},   {0x1720, 0x1734, 50},    {0x1740, 0x1753, 17},
    {0x1760, 0x1773, 139},   {0x1780, 0x17F9, 65},    {0x1800, 0x1801, 91},    {0x1804, 0x1804, 91},
    {0x1806, 0x18AA, 91},    {0x18B0, 0x18F5, 18},    {0x1900, 0x194F, 71},    {0x1950, 0x1974, 140},
    {0x1980, 0x19DF, 98},    {0x19E0, 0x19FF, 65},    {0x1A00, 0x1A1F, 16},    {0x1A20, 0x1AAD, 141},
    {0x1B00, 0x1B7E, 7},     {0x1B80, 0x1BBF, 135},   {0x1BC0, 0x1BFF, 10},    {0x1C00, 0x1C4F, 70},
    {0x1C50, 0x1C7F, 104},   {0x1C80, 0x1C88, 29},    {0x1C90, 0x1CBF, 39},    {0x1CC0, 0x1CC7, 135},
    {0x1D00, 0x1D25, 69},    {0x1D26, 0x1D2A, 43},    {0x1D2B, 0x1D2B, 29},    {0x1D2C, 0x1D5C, 69},
    {0x1D5D, 0x1D61, 43},    {0x1D62, 0x1D65, 69},    {0x1D66, 0x1D6A, 43},    {0x1D6B, 0x1D77, 69},
    {0x1D78, 0x1D78, 29},    {0x1D79, 0x1DBE, 69},    {0x1DBF, 0x1DBF, 43},    {0x1E00, 0x1EFF, 69},
    {0x1F00, 0x1FFE, 43},    {0x2071, 0x2071, 69},    {0x207F, 0x207F, 69},    {0x2090, 0x209C, 69},
    {0x2126, 0x2126, 43},    {0x212A, 0x212B, 69},    {0x2132, 0x2132, 69},    {0x214E, 0x214E, 69},
    {0x2160, 0x2188, 69},    {0x2800, 0x28FF, 15},    {0x2C00, 0x2C5F, 40},    {0x2C60, 0x2C7F, 69},
    {0x2C80, 0x2CFF, 25},    {0x2D00, 0x2D2D, 39},    {0x2D30, 0x2D7F, 151},   {0x2D80, 0x2DDE, 38},
    {0x2DE0, 0x2DFF, 29},    {0x2E80, 0x2FD5, 47},    {0x3005, 0x3005, 47},    {0x3007, 0x3007, 47},
    {0x3021, 0x3029, 47},    {0x302E, 0x302F, 48},    {0x3038, 0x303B, 47},    {0x3041, 0x3096, 53},
    {0x309D, 0x309F, 53},    {0x30A1, 0x30FA, 60},    {0x30FD, 0x30FF, 60},    {0x3105, 0x312F, 13},
    {0x3131, 0x318E, 48},    {0x31A0, 0x31BF, 13},    {0x31F0, 0x31FF, 60},    {0x3200, 0x321E, 48},
    {0x3260, 0x327E, 48},    {0x32D0, 0x32FE, 60},    {0x3300, 0x3357, 60},    {0x3400, 0x4DBF, 47},
    {0x4E00, 0x9FFF, 47},    {0xA000, 0xA4C6, 160},   {0xA4D0, 0xA4FF, 74},    {0xA500, 0xA62B, 155},
    {0xA640, 0xA69F, 29},    {0xA6A0, 0xA6F7, 8},     {0xA722, 0xA787, 69},    {0xA78B, 0xA7FF, 69},
    {0xA800, 0xA82C, 136},   {0xA840, 0xA877, 120},   {0xA880, 0xA8D9, 126},   {0xA8E0, 0xA8FF, 31},
    {0xA900, 0xA92D, 62},    {0xA92F, 0xA92F, 62},    {0xA930, 0xA95F, 123},   {0xA960, 0xA97C, 48},
    {0xA980, 0xA9CD, 57},    {0xA9D0, 0xA9DF, 57},    {0xA9E0, 0xA9FE, 94},    {0xAA00, 0xAA5F, 22},
    {0xAA60, 0xAA7F, 94},    {0xAA80, 0xAADF, 142},   {0xAAE0, 0xAAF6, 85},    {0xAB01, 0xAB2E, 38},
    {0xAB30, 0xAB5A, 69},    {0xAB5C, 0xAB64, 69},    {0xAB65, 0xAB65, 43},    {0xAB66, 0xAB69, 69},
    {0xAB70, 0xABBF, 23},    {0xABC0, 0xABF9, 85},    {0xAC00, 0xD7FB, 48},    {0xF900, 0xFAD9, 47},
    {0xFB00, 0xFB06, 69},    {0xFB13, 0xFB17, 5},     {0xFB1D, 0xFB4F, 52},    {0xFB50, 0xFD3D, 4},
    {0xFD40, 0xFDFF, 4},     {0xFE2E, 0xFE2F, 29},    {0xFE70, 0xFEFC, 4},     {0xFF21, 0xFF3A, 69},
    {0xFF41, 0xFF5A, 69},    {0xFF66, 0xFF6F, 60},    {0xFF71, 0xFF9D, 60},    {0xFFA0, 0xFFDC, 48},
    {0x10000, 0x100FA, 73},  {0x10140, 0x1018E, 43},  {0x101A0, 0x101A0, 43},  {0x10280, 0x1029C, 75},
    {0x102A0, 0x102D0, 19},  {0x10300, 0x1032F, 106}, {0x10330, 0x1034A, 41},  {0x10350, 0x1037A, 108},
    {0x10380, 0x1039F, 154}, {0x103A0, 0x103D5, 109}, {0x10400, 0x1044F, 30},  {0x10450, 0x1047F, 128},
    {0x10480, 0x104A9, 116}, {0x104B0, 0x104FB, 115}, {0x10500, 0x10527, 36},  {0x10530, 0x1056F, 20},
    {0x10570, 0x105BC, 156}, {0x10600, 0x10767, 72},  {0x10780, 0x107BA, 69},  {0x10800, 0x1083F, 27},
    {0x10840, 0x1085F, 54},  {0x10860, 0x1087F, 118}, {0x10880, 0x108AF, 95},  {0x108E0, 0x108FF, 51},
    {0x10900, 0x1091F, 121}, {0x10920, 0x1093F, 76},  {0x10980, 0x1099F, 88},  {0x109A0, 0x109FF, 87},
    {0x10A00, 0x10A58, 63},  {0x10A60, 0x10A7F, 111}, {0x10A80, 0x10A9F, 107}, {0x10AC0, 0x10AF6, 81},
    {0x10B00, 0x10B3F, 6},   {0x10B40, 0x10B5F, 56},  {0x10B60, 0x10B7F, 55},  {0x10B80, 0x10BAF, 122},
    {0x10C00, 0x10C48, 112}, {0x10C80, 0x10CFF, 105}, {0x10D00, 0x10D39, 49},  {0x10E60, 0x10E7E, 4},
    {0x10E80, 0x10EB1, 159}, {0x10EFD, 0x10EFF, 4},   {0x10F00, 0x10F27, 110}, {0x10F30, 0x10F59, 132},
    {0x10F70, 0x10F89, 113}, {0x10FB0, 0x10FCB, 24},  {0x10FE0, 0x10FF6, 37},  {0x11000, 0x1107F, 14},
    {0x11080, 0x110CD, 58},  {0x110D0, 0x110F9, 133}, {0x11100, 0x11147, 21},  {0x11150, 0x11176, 77},
    {0x11180, 0x111DF, 127}, {0x111E1, 0x111F4, 131}, {0x11200, 0x11241, 66},  {0x11280, 0x112A9, 93},
    {0x112B0, 0x112F9, 67},  {0x11300, 0x11339, 42},  {0x1133C, 0x11374, 42},  {0x11400, 0x11461, 99},
    {0x11480, 0x114D9, 152}, {0x11580, 0x115DD, 129}, {0x11600, 0x11659, 90},  {0x11660, 0x1166C, 91},
    {0x11680, 0x116C9, 143}, {0x11700, 0x11746, 2},   {0x11800, 0x1183B, 33},  {0x118A0, 0x118FF, 158},
    {0x11900, 0x11959, 32},  {0x119A0, 0x119E4, 97},  {0x11A00, 0x11A47, 161}, {0x11A50, 0x11AA2, 134},
    {0x11AB0, 0x11ABF, 18},  {0x11AC0, 0x11AF8, 119}, {0x11B00, 0x11B09, 31},  {0x11C00, 0x11C6C, 12},
    {0x11C70, 0x11CB6, 82},  {0x11D00, 0x11D59, 83},  {0x11D60, 0x11DA9, 45},  {0x11EE0, 0x11EF8, 78},
    {0x11F00, 0x11F59, 61},  {0x11FB0, 0x11FB0, 74},  {0x11FC0, 0x11FFF, 144}, {0x12000, 0x12543, 26},
    {0x12F90, 0x12FF2, 28},  {0x13000, 0x13455, 35},  {0x14400, 0x14646, 3},   {0x16800, 0x16A38, 8},
    {0x16A40, 0x16A6F, 92},  {0x16A70, 0x16AC9, 145}, {0x16AD0, 0x16AF5, 9},   {0x16B00, 0x16B8F, 117},
    {0x16E40, 0x16E9A, 84},  {0x16F00, 0x16F9F, 89},  {0x16FE0, 0x16FE0, 146}, {0x16FE1, 0x16FE1, 101},
    {0x16FE2, 0x16FE3, 47},  {0x16FE4, 0x16FE4, 64},  {0x16FF0, 0x16FF1, 47},  {0x17000, 0x18AFF, 146},
    {0x18B00, 0x18CD5, 64},  {0x18D00, 0x18D08, 146}, {0x1AFF0, 0x1B000, 60},  {0x1B001, 0x1B11F, 53},
    {0x1B120, 0x1B122, 60},  {0x1B132, 0x1B152, 53},  {0x1B155, 0x1B167, 60},  {0x1B170, 0x1B2FB, 101},
    {0x1BC00, 0x1BC9F, 34},  {0x1D200, 0x1D245, 43},  {0x1D800, 0x1DAAF, 130}, {0x1DF00, 0x1DF2A, 69},
    {0x1E000, 0x1E02A, 40},  {0x1E030, 0x1E08F, 29},  {0x1E100, 0x1E14F, 102}, {0x1E290, 0x1E2AE, 153},
    {0x1E2C0, 0x1E2FF, 157}, {0x1E4D0, 0x1E4F9, 96},  {0x1E7E0, 0x1E7FE, 38},  {0x1E800, 0x1E8D6, 86},
    {0x1E900, 0x1E95F, 1},   {0x1EE00, 0x1EEF1, 4},   {0x1F200, 0x1F200, 53},  {0x20000, 0x323AF, 47},
};
constexpr TCodeSpan kCommonNumbers[] = {
    {0x30, 0x39},     {0xB2, 0xB3},       {0xB9, 0xB9},       {0x605, 0x605},     {0x6DD, 0x6DD},
    {0x8E2, 0x8E2},   {0x2070, 0x2070},   {0x2074, 0x2079},   {0x2080, 0x2089},   {0x2488, 0x249B},
    {0xFF10, 0xFF19}, {0x102E1, 0x102FB}, {0x1D7CE, 0x1D7FF}, {0x1F100, 0x1F10A}, {0x1FBF0, 0x1FBF9},
};

template <typename TRange, std::size_t N> const TRange* FindRange(const TRange (&ranges)[N], char32_t code) {
    const TRange* after = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                           [](char32_t value, const TRange& range) { return value < range.First; });
    if (after == std::begin(ranges) || code > std::prev(after)->Last)
        return nullptr;
    return std::prev(after);
}

// Marks and controls that set the direction of the text around them: each
// is a run of its own to Qt's layout.
bool IsBidiControl(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

bool SetsRightToLeft(char32_t code) {
    return code == 0x061C || code == 0x200F || code == 0x202B || code == 0x202E || code == 0x2067;
}

} // namespace

std::uint8_t ScriptOfCharacter(char32_t code) {
    // Most text is ASCII, looked up once: its letters are Latin, the rest
    // continues any run.
    static const auto ascii = [] {
        std::array<std::uint8_t, 0x80> scripts{};
        for (char32_t at = 0; at < scripts.size(); ++at)
            if (const TScriptRange* range = FindRange(kScripts, at))
                scripts[at] = range->Script;
        return scripts;
    }();
    if (code < ascii.size())
        return ascii[code];
    const TScriptRange* range = FindRange(kScripts, code);
    return range ? range->Script : 0;
}

bool IsRightToLeftScript(std::uint8_t script) {
    static const auto rightToLeft = [] {
        std::array<bool, 256> scripts{};
        for (const std::uint8_t index : kRightToLeftScripts)
            scripts[index] = true;
        return scripts;
    }();
    return rightToLeft[script];
}

bool TScriptRuns::Begins(char32_t code) {
    if (IsBidiControl(code)) {
        rightToLeft_ = SetsRightToLeft(code);
        number_ = false;
        return true;
    }
    const std::uint8_t script = ScriptOfCharacter(code);
    if (script == 0) {
        // A number among right-to-left letters is laid out as a run of its
        // own; anything else goes on with the run it stands in.
        if (!rightToLeft_ || !FindRange(kCommonNumbers, code))
            return false;
        const bool begins = !number_;
        number_ = true;
        return begins;
    }
    const bool begins = number_ || (script_ != 0 && script != script_);
    script_ = script;
    rightToLeft_ = IsRightToLeftScript(script);
    number_ = false;
    return begins;
}

} // namespace torvane
