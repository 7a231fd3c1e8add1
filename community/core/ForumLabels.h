#pragma once
// Forum texts shown on a line of their own: a label, a grid cell, a node of
// a tree (a name, a subject, a date as the forum wrote it). A content server
// may send any of them as long as a remote call's frame, and Qt lays a
// label's or a cell's text out whole each time it measures or draws it (an
// author name of 1 MB took 1.2 s in a label), so each is cut to far more
// than a line shows. A label given such a text takes it as plain text: in
// rich text Qt would load the files its pictures name.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvane {

// Characters of a forum text on a line.
inline constexpr std::size_t kMaxForumLabelChars = 200;

// At most kMaxForumLabelChars characters of Text, cut between characters
// and marked with "...".
std::string ForumLabelText(std::string_view text);

} // namespace torvane
