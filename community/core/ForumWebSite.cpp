/*
 * Reads the forum site's base address from the configuration on each call and lets it out only
 * after its ending, scheme and characters have been checked.
 */
#include "ForumWebSite.h"

#include "platform/TorvaneConfig.h"

namespace torvane {

namespace {

bool StartsWithText(const std::string& text, const std::string& prefix) {
    return text.size() > prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// Characters that would end or escape the attribute the address is put into.
bool SafeInAttribute(const std::string& text) {
    for (const char c : text) {
        // Without the unsigned cast, bytes of 0x80 and up could be negative where char is signed,
        // and would be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    }
    return true;
}

} // namespace

std::string ForumWebSiteAddress() {
    const TorvaneConfig& config = TorvaneConfig::Current();
    std::string address = Trim(config.Get(TorvaneConfig::kForumWebSite));
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    if (!(StartsWithText(address, "http://") || StartsWithText(address, "https://")) || !SafeInAttribute(address))
        throw EConfigError(Format("The configuration file \"%s\" has no usable web address for \"%s\".",
                                  config.Path().c_str(), TorvaneConfig::kForumWebSite));
    return address;
}

} // namespace torvane
