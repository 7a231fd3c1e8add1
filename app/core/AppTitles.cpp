/*
 * Gives the program's titles; the menu forms double each ampersand, because a menu reads a single
 * one as a shortcut mark.
 */
#include "AppTitles.h"

#include "utils/kbxStringFuncs.h"

namespace torvane {

std::string ProductTitle() { return "Torvane"; }

std::string ShortTitle() { return "Torvane"; }

std::string ProductTitleForMenu() { return DoubleAmpersands(ProductTitle()); }

std::string ShortTitleForMenu() { return DoubleAmpersands(ShortTitle()); }

} // namespace torvane
