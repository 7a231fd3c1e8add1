#pragma once
// XML text written as it goes, without a document in memory: the package's
// answers are large (a shop's every customer), and a node per value costs
// more than the query. The bytes are those pugixml writes for the same tree
// with format_raw: no indentation, an element without content as "<Name/>",
// texts and attribute values escaped as it escapes them (see AppendXmlText).
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::books {

// Element names looked up by a view of a name.
using TNameSet = std::set<std::string, std::less<>>;

// Appends value as element text: "&", "<", ">" and the control characters
// other than tab, line feed and carriage return as references.
void AppendXmlText(std::string& out, std::string_view value);
// Appends value as an attribute value in double quotes: "&", "<", "\"" and
// every control character as references.
void AppendXmlAttribute(std::string& out, std::string_view value);

class TXmlWriter {
public:
    // ends, when given, gets the size of out after each outermost element.
    explicit TXmlWriter(std::string& out, std::vector<std::size_t>* ends = nullptr) : out_(&out), ends_(ends) {}

    void Start(std::string_view name);
    // Only between Start and the element's first content.
    void Attribute(std::string_view name, std::string_view value);
    // Text content; an empty text still gives the element content
    // ("<Name></Name>").
    void Text(std::string_view value);
    // Content written as it is: well-formed markup, written by this writer
    // or by pugixml with format_raw.
    void Markup(std::string_view markup);
    void End();
    // Ends open elements until depth are left open.
    void EndTo(std::size_t depth);
    // Forgets the open elements (the text written stays), as after a
    // writing that failed part way.
    void Reset();

    // How many elements are open, and the name of the one at a depth (0:
    // the outermost).
    std::size_t Depth() const { return depth_; }
    std::string_view OpenName(std::size_t depth) const { return open_[depth]; }

    // The children of the element open now are written only when their
    // names are in names (with all they hold); nullptr or an empty set keeps
    // them all. Holds until that element ends; one element at a time.
    void KeepChildren(const TNameSet* names);

private:
    bool Hidden() const { return hiddenFrom_ < depth_; }
    void CloseStartTag();

    std::string* out_;
    std::vector<std::size_t>* ends_;
    // The open elements' names; the strings are kept for reuse.
    std::vector<std::string> open_;
    std::size_t depth_ = 0;
    bool startTagOpen_ = false;
    // Elements at this depth and below are left out (none when above depth_).
    std::size_t hiddenFrom_ = static_cast<std::size_t>(-1);
    const TNameSet* keep_ = nullptr;
    std::size_t keepDepth_ = 0;
};

} // namespace torvane::books
