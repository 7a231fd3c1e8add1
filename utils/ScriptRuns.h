#pragma once
// The runs Qt lays text out in: it shapes a paragraph item by item, an item
// being a run of one script and one direction of writing, and each item
// costs about as much as sixteen characters. Text that changes script or
// direction at every other character (letters of two alphabets, digits
// among right-to-left letters, bidi marks) lays out over ten times slower
// than text of one script, so untrusted text is priced by its runs too.
// Characters of no script of their own (spaces, punctuation, digits in
// left-to-right text, marks) continue the run they stand in.
#include <cstdint>

namespace torvane {

// A script of Unicode's Scripts.txt (1 and up), or 0 for a character that
// continues any run (Common, Inherited, unassigned).
std::uint8_t ScriptOfCharacter(char32_t code);
bool IsRightToLeftScript(std::uint8_t script);

// Counts the runs of one block's text as its characters come.
class TScriptRuns {
public:
    // Whether Code begins a new run (the block's first does not: the block
    // is counted).
    bool Begins(char32_t code);
    // A new block: runs do not go on across blocks.
    void Reset() { *this = TScriptRuns(); }

private:
    std::uint8_t script_ = 0;
    // The last strong character, or the last bidi mark, was right to left.
    bool rightToLeft_ = false;
    // The run is a number within right-to-left text.
    bool number_ = false;
};

} // namespace torvane
