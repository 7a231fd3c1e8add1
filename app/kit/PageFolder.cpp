/*
 * Takes a local page's style sheets into its HTML and decides which addresses count as files of
 * the page's folder. WithPageSheets walks the text once, copying it except for style sheet links
 * and the insides of style elements, which go to one TSheetReader. There Sheet reads a file
 * through TPageFolder::Read, WithImports scans its text, and Import calls Sheet again, one level
 * deeper, for the sheet a rule names. The reader's counts of sheets and bytes run over the whole
 * page; with the depth they put an end to sheets that import each other.
 */
#include "app/kit/PageFolder.h"

#include <QDir>

#include <cctype>

#include "utils/RichTextTags.h"

namespace torvane {

namespace {

// Word must be given in lower case, since only the text's characters are lowered. At may not be
// past the text's end: the unsigned subtraction would wrap and let the loop read outside it.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

std::size_t FindNoCase(std::string_view text, std::size_t from, std::string_view word) {
    for (std::size_t at = from; at < text.size(); ++at)
        if (StartsWithNoCase(text, at, word))
            return at;
    return std::string_view::npos;
}

bool IsCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

const std::string* AttributeOf(const TRichTextTag& tag, std::string_view name) {
    for (const TRichTextAttribute& attribute : tag.Attributes)
        if (attribute.Name == name)
            return &attribute.Value;
    return nullptr;
}

// A link to a style sheet, as a browser takes it: "stylesheet" among its
// relations, of no type or of CSS.
bool LinksStyleSheet(const TRichTextTag& tag) {
    const std::string* rel = AttributeOf(tag, "rel");
    const std::string* type = AttributeOf(tag, "type");
    if (!rel || (type && !type->empty() && FindNoCase(*type, 0, "text/css") == std::string::npos))
        return false;
    // The spaces added at both ends give a match a neighbour on either side, so at - 1 and at + 10
    // (the length of "stylesheet") stay inside. "alternate stylesheet" matches, "stylesheets" does
    // not.
    const std::string relations = " " + *rel + " ";
    for (std::size_t at = FindNoCase(relations, 0, "stylesheet"); at != std::string::npos;
         at = FindNoCase(relations, at + 1, "stylesheet"))
        if (IsHtmlSpace(relations[at - 1]) && IsHtmlSpace(relations[at + 10]))
            return true;
    return false;
}

// The end of a quoted CSS string that starts at At (after its closing
// quote, or the text's end).
std::size_t StringEnd(std::string_view css, std::size_t at) {
    const char quote = css[at];
    for (++at; at < css.size(); ++at) {
        if (css[at] == '\\')
            ++at;
        else if (css[at] == quote)
            return at + 1;
    }
    return css.size();
}

class TSheetReader {
public:
    TSheetReader(const TPageFolder& folder, const TPageSheetLimits& limits) : folder_(folder), limits_(limits) {}

    // The sheet at Address with its imports taken in; empty when it is none
    // of the folder's, or past the limits.
    std::string Sheet(const QUrl& address, int depth) {
        // A linked sheet comes in at depth 1, so with a MaxImportDepth of 4 it may lead to three
        // more levels of imports.
        if (depth > limits_.MaxImportDepth || sheets_ >= limits_.MaxSheets)
            return {};
        ++sheets_;
        TFileInFolder file = folder_.Read(address, limits_.MaxSheetBytes);
        // The subtraction cannot wrap: bytes_ grows only by sizes that passed this test, so it
        // stays at or below the maximum.
        if (!file.Read() || file.Bytes.size() > limits_.MaxAllSheetBytes - bytes_)
            return {};
        bytes_ += file.Bytes.size();
        // A sheet stands inside a style element: nothing in it may end that.
        for (char& c : file.Bytes)
            if (c == '<')
                c = ' ';
        return WithImports(file.Bytes, address, depth);
    }

    // Css with each @import outside its rules replaced by the sheet it names
    // (relative to Base).
    std::string WithImports(std::string_view css, const QUrl& base, int depth) {
        std::string out;
        int braces = 0;
        std::size_t at = 0;
        while (at < css.size()) {
            const char c = css[at];
            if (c == '/' && at + 1 < css.size() && css[at + 1] == '*') {
                const std::size_t close = css.find("*/", at + 2);
                at = close == std::string_view::npos ? css.size() : close + 2;
                // A comment leaves a space behind so that the words around it do not join; one
                // that is not closed takes the rest of the text.
                out += ' ';
            } else if (c == '"' || c == '\'') {
                const std::size_t end = StringEnd(css, at);
                out.append(css.substr(at, end - at));
                at = end;
            } else if (c == '@' && braces == 0 && StartsWithNoCase(css, at, "@import")) {
                at = Import(css, at + 7, base, depth, out);
            } else {
                // A stray closing brace leaves the count at 0, so later imports still count as
                // outside the rules.
                braces += c == '{' ? 1 : c == '}' && braces > 0 ? -1 : 0;
                out += c;
                ++at;
            }
        }
        return out;
    }

private:
    // Reads the @import rule whose address starts at At, and puts the sheet
    // it names in Out; where reading goes on.
    std::size_t Import(std::string_view css, std::size_t at, const QUrl& base, int depth, std::string& out) {
        while (at < css.size() && IsCssSpace(css[at]))
            ++at;
        std::string target;
        if (StartsWithNoCase(css, at, "url(")) {
            std::size_t start = at + 4;
            const std::size_t close = css.find(')', start);
            std::size_t end = close == std::string_view::npos ? css.size() : close;
            at = close == std::string_view::npos ? css.size() : close + 1;
            while (start < end && IsCssSpace(css[start]))
                ++start;
            while (end > start && IsCssSpace(css[end - 1]))
                --end;
            if (end - start >= 2 && (css[start] == '"' || css[start] == '\'') && css[end - 1] == css[start]) {
                ++start;
                --end;
            }
            target = std::string(css.substr(start, end - start));
        } else if (at < css.size() && (css[at] == '"' || css[at] == '\'')) {
            const std::size_t end = StringEnd(css, at);
            // For "a.css" with its opening quote at 0, end is 7 and the name is the 5 characters
            // from 1. A quote that is the text's last character gives 0, where the subtraction
            // would wrap.
            target = std::string(css.substr(at + 1, end > at + 1 ? end - at - 2 : 0));
            at = end;
        }
        // The media the rule names are not read: the sheet applies to the page.
        while (at < css.size() && css[at] != ';') {
            // A semicolon inside a string does not end the rule.
            if (css[at] == '"' || css[at] == '\'')
                at = StringEnd(css, at);
            else
                ++at;
        }
        if (at < css.size())
            ++at;
        // A rule without an address is dropped. The resolved address becomes the base for the
        // imports of the sheet it names.
        if (!target.empty())
            out += Sheet(base.resolved(QUrl(QString::fromStdString(target))), depth + 1) + "\n";
        return at;
    }

    const TPageFolder& folder_;
    const TPageSheetLimits& limits_;
    int sheets_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace

TPageFolder::TPageFolder(const QString& folder) : folder_(QDir::cleanPath(folder)) {
    if (folder_.endsWith('/') && folder_.size() > 1)
        folder_.chop(1);
}

QString TPageFolder::PathInside(const QUrl& address) const {
    if (!address.isLocalFile() || (!address.host().isEmpty() && address.host() != "localhost"))
        return {};
    // Dot segments are resolved before the comparison, or "/p/home/../x" would pass as being below
    // "/p/home".
    const QString path = QDir::cleanPath(address.toLocalFile());
    // The closing slash keeps "/p/homework/a.css" out of "/p/home"; the root already has one.
    const QString prefix = folder_ == "/" ? folder_ : folder_ + '/';
    if (!path.startsWith(prefix) || path.size() == prefix.size())
        return {};
    return path.mid(prefix.size());
}

TFileInFolder TPageFolder::Read(const QUrl& address, std::size_t maxBytes) const {
    const QString inside = PathInside(address);
    if (inside.isEmpty()) {
        TFileInFolder none;
        none.Result = TFileInFolderResult::Outside;
        return none;
    }
    return ReadFileInFolder(folder_.toStdString(), inside.toStdString(), maxBytes);
}

std::string WithPageSheets(std::string_view html, const QUrl& pageAddress, const TPageFolder& folder,
                           const TPageSheetLimits& limits) {
    TSheetReader sheets(folder, limits);
    std::string out;
    out.reserve(html.size());
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        out.append(html.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos)
            break;
        at = open;
        // Comments are copied unread, so a link or a style element in them brings nothing in.
        if (html.compare(at, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", at + 4);
            const std::size_t end = close == std::string_view::npos ? html.size() : close + 3;
            out.append(html.substr(at, end - at));
            at = end;
            continue;
        }
        TRichTextTag tag;
        // A "<" that opens no tag is text: it is copied, and reading goes on just after it.
        if (!ReadRichTextTag(html, at, tag)) {
            out += '<';
            ++at;
            continue;
        }
        if (!tag.Closing && tag.Name == "link" && LinksStyleSheet(tag)) {
            const std::string* href = AttributeOf(tag, "href");
            // The style element stands where the link stood, which keeps the order of the sheets.
            // A sheet that cannot be had leaves it empty; a link without an address goes
            // altogether.
            if (href && !href->empty())
                out +=
                    "<style>" + sheets.Sheet(pageAddress.resolved(QUrl(QString::fromStdString(*href))), 1) + "</style>";
            at = tag.End;
            continue;
        }
        out.append(html.substr(at, tag.End - at));
        at = tag.End;
        if (!tag.Closing && (tag.Name == "style" || tag.Name == "script")) {
            // Their text up to their end tag is no markup.
            const std::size_t close = FindNoCase(html, at, tag.Name == "style" ? "</style" : "</script");
            // The end tag is left for the next turn, which copies it like other tags.
            const std::size_t end = close == std::string_view::npos ? html.size() : close;
            const std::string_view text = html.substr(at, end - at);
            // Depth 0 puts the imports of the page's own style elements at depth 1, level with a
            // linked sheet.
            if (tag.Name == "style")
                out += sheets.WithImports(text, pageAddress, 0);
            else
                out.append(text);
            at = end;
        }
    }
    return out;
}

} // namespace torvane
