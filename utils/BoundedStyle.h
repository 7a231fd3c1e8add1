#pragma once
// The look of untrusted HTML (style sheets, style attributes, font faces)
// bounded before Qt reads it, one text at a time: what Qt's style engine and
// font resolution cost is what is capped and counted.
// - Each distinct font family costs a font resolution (a fallback search
//   for a family the system lacks), each distinct size a font of its own:
//   past a few of each, later ones are dropped (the text keeps the font
//   around it).
// - Every element is matched against every rule of every sheet, each
//   compound of a selector against the element and its ancestors: the rules
//   of a text and the compounds of a selector are capped, and the matching
//   is counted in the work (rules' compounds times elements).
// - Only declarations Qt knows and that lay out in linear time are kept:
//   no addresses (pictures, imported sheets), no at-rules, no text that is
//   never wrapped (white-space: nowrap or pre; pre becomes pre-wrap), no
//   length past a page's size.
// Written back in one plain form: selectors and declarations as read,
// lower-case names, no comments, no "<", "&" or "\" anywhere.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

struct TStyleLimits {
    // Distinct font families named by the text (faces and style sheets).
    int MaxFontFamilies = 12;
    // Families named in one face or font-family list.
    int MaxFamiliesPerList = 4;
    // Distinct font sizes set by style sheets and style attributes.
    int MaxFontSizes = 16;
    // The style sheets of the text as written.
    int MaxStyleSheetBytes = 32 * 1024;
    // Selectors of all style sheets (each of a list counts).
    int MaxStyleRules = 256;
    // Compound selectors in one selector ("div > p b" is three).
    int MaxSelectorParts = 4;
    // Characters of one selector.
    int MaxSelectorChars = 128;
    // Declarations of one rule or style attribute.
    int MaxDeclarations = 32;
};

class TStyleBounder {
public:
    explicit TStyleBounder(const TStyleLimits& limits) : limits_(limits) {}

    // A style sheet's rules within the caps (empty when none is kept).
    std::string StyleSheet(std::string_view sheet);
    // A style attribute's declarations within the caps (empty when none).
    std::string Declarations(std::string_view declarations);
    // A face attribute ("Arial, Helvetica"): its families within the caps
    // (empty when none is kept).
    std::string FontFace(std::string_view face);

    // Declarations as kept here (of an attribute, or a whole sheet) that
    // keep the text's line breaks: the reader makes a block of every line.
    static bool KeepsLineBreaks(std::string_view kept);

    // Something was dropped to stay within the caps.
    bool Cut() const { return cut_; }
    int FontFamilies() const { return static_cast<int>(families_.size()); }
    int FontSizes() const { return static_cast<int>(sizes_.size()); }
    int Rules() const { return rules_; }
    // Compound selectors of all rules kept: each is matched against every
    // element (and, past a combinator, its ancestors).
    std::uint64_t SelectorParts() const { return selectorParts_; }
    // Declarations kept, in sheets and attributes.
    std::uint64_t DeclarationsKept() const { return declarations_; }

private:
    // One declaration as kept ("color: red"), or empty.
    std::string Declaration(std::string_view property, std::string_view value);
    std::string FamilyList(std::string_view families);
    bool KnownFamily(const std::string& family);
    bool KnownSize(std::string_view size);
    // A rule's declarations block, or empty.
    std::string Block(std::string_view block);
    // A selector as kept, or empty; its compounds in Parts.
    std::string Selector(std::string_view selector, int& parts) const;

    const TStyleLimits& limits_;
    std::vector<std::string> families_;
    std::vector<std::string> sizes_;
    int rules_ = 0;
    std::size_t sheetBytes_ = 0;
    std::uint64_t selectorParts_ = 0;
    std::uint64_t declarations_ = 0;
    bool cut_ = false;
};

} // namespace torvane
