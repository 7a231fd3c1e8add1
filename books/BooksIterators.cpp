#include "books/BooksIterators.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane::books {

namespace {

std::string Written(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

void TBooksIterators::Mark(pugi::xml_node rs, const std::string& id, std::size_t remaining) {
    rs.append_attribute("iteratorRemainingCount").set_value(std::to_string(remaining).c_str());
    rs.append_attribute("iteratorID").set_value(id.c_str());
}

void TBooksIterators::Start(pugi::xml_node rs, std::size_t page) {
    std::vector<pugi::xml_node> results;
    for (pugi::xml_node child = rs.first_child(); child; child = child.next_sibling())
        results.push_back(child);
    std::deque<std::string> rest;
    for (std::size_t at = page; at < results.size(); ++at) {
        rest.push_back(Written(results[at]));
        rs.remove_child(results[at]);
    }
    std::lock_guard lock(mutex_);
    const auto n = static_cast<unsigned long long>(++made_);
    const std::string id = Format("{%08llX-B00C-4000-8000-%012llX}", n, n);
    Mark(rs, id, rest.size());
    if (rest.empty())
        return;
    kept_[id] = std::move(rest);
    order_.push_back(id);
    while (order_.size() > kMaxIterators) {
        kept_.erase(order_.front());
        order_.pop_front();
    }
}

bool TBooksIterators::Continue(const std::string& id, pugi::xml_node rs, std::size_t page) {
    std::deque<std::string> next;
    std::size_t remaining = 0;
    {
        std::lock_guard lock(mutex_);
        const auto it = kept_.find(id);
        if (it == kept_.end())
            return false;
        std::deque<std::string>& rest = it->second;
        while (!rest.empty() && next.size() < page) {
            next.push_back(std::move(rest.front()));
            rest.pop_front();
        }
        remaining = rest.size();
        if (rest.empty()) {
            kept_.erase(it);
            order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
        }
    }
    for (const std::string& text : next) {
        pugi::xml_document result;
        result.load_buffer(text.data(), text.size());
        rs.append_copy(result.document_element());
    }
    Mark(rs, id, remaining);
    return true;
}

void TBooksIterators::Stop(const std::string& id) {
    std::lock_guard lock(mutex_);
    kept_.erase(id);
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

} // namespace torvane::books
