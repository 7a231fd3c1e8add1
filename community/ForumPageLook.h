#pragma once
// What the forum pages share in look.

namespace torvane {

// The height of the search bar above a page's grid.
inline constexpr int kSearchPanelHeight = 29;
// The image of the "New Topic" button.
inline constexpr int kNewTopicImage = 73;

} // namespace torvane
