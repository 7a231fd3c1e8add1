#pragma once
// Characters that join the character before them into one grapheme cluster
// (marks, joiners, emoji modifiers, conjoining jamo; prepended signs join the
// one after). Qt shapes and measures a cluster as a whole, in time that
// grows faster than its length, so untrusted text keeps only a few of them
// after each character.
#include <cstddef>
#include <string_view>

namespace torvane {

bool JoinsAdjacentCharacter(char32_t code);

// The bytes of the character that starts at Text[At], as a UTF-8 reader
// takes them: a lead byte with at most the continuation bytes it announces,
// any other byte alone (a reader shows each stray byte as a character of its
// own, never as a mark).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

// Whether a unit Utf8CharacterLength cut is one well-formed character: the
// length its lead byte announces, no overlong form, no surrogate, at most
// U+10FFFF. A broken one is shown as the replacement character.
bool IsWholeUtf8Character(std::string_view unit);

// The code point of one UTF-8 sequence or numeric character reference
// ("&#769;", "&#x301;"); 0 for anything else (a named reference, a plain
// byte that is no character of its own).
char32_t CodePointOfTextUnit(std::string_view unit);

} // namespace torvane
