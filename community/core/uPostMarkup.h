#pragma once
// Text searches that the forum post rules share. Letter case is ASCII only:
// other bytes (UTF-8 included) compare as they are.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvane::post_markup {

// The position of the first occurrence of What at or after From, letters
// compared without regard to case; npos when there is none (or What is
// empty).
std::size_t FindText(std::string_view Text, std::string_view What, std::size_t From = 0);

// Every occurrence of What replaced by With, left to right; replaced text is
// not searched again. ReplaceAllText compares letters without regard to case.
std::string ReplaceAll(std::string_view Text, std::string_view What, std::string_view With);
std::string ReplaceAllText(std::string_view Text, std::string_view What, std::string_view With);

} // namespace torvane::post_markup
