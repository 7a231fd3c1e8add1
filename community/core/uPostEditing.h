#pragma once
// The editing rules of forum posts, as the post editor uses them: a stored
// body back to the plain text shown in the editor (for an edit or a quote),
// and typed text to the body sent to the forum service, which always ends
// with the program's own signature.
#include <string>

namespace torvane {

// What every post made by the program ends with.
inline constexpr const char* kAppSignature = "<appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>";

// Removes "<edited>...</edited>" stamps, the first opening marker with the
// first closing marker after it, again and again; an opening marker without
// a closing one after it ends the removal.
std::string StripEditStamps(const std::string& Text);
// The same for "<appsig>...</appsig>".
std::string StripAppSignatures(const std::string& Text);
// StripEditStamps, then StripAppSignatures.
std::string StripPostMarkup(const std::string& Text);

// The editor's text of a body: markup stripped, "&nbsp;" as a blank,
// "<br>", "</br>", "<tr>" and "</tr>" as line breaks (CR LF), every other
// tag removed, and only then character references decoded ("&amp;", "&lt;",
// "&gt;", "&quot;" and decimal "&#NNN;"), so an encoded "<" stays in the
// text. An ampersand that starts no such reference raises EConvertError.
std::string PostBodyToEditText(const std::string& Body);
// The body to send for typed text: quotes, ampersands, "<" and ">" encoded,
// the program's signature appended, then line breaks (CR LF, LF CR, LF, CR)
// as "<br>".
std::string EditTextToPostBody(const std::string& Text);
// Double quotes, ampersands, "<" and ">" as "&quot;", "&amp;", "&lt;" and
// "&gt;" (how the forum keeps subjects and bodies).
std::string EncodePostText(const std::string& Text);
// A stored subject as the editor shows it: those four references decoded,
// everything else as it stands, so EncodePostText gives the stored subject
// back.
std::string SubjectToEditText(const std::string& Subject);
// Text with kAppSignature appended, unless it already holds it.
std::string AppendAppSignature(const std::string& Text);

} // namespace torvane
