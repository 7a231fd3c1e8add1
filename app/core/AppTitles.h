#pragma once
// The program's titles, for windows, menus and messages.
#include <string>

namespace torvane {

std::string ProductTitle();
std::string ShortTitle();
// The titles with every "&" doubled, for menu captions.
std::string ProductTitleForMenu();
std::string ShortTitleForMenu();

} // namespace torvane
