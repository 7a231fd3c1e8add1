#pragma once
// The setting "QBFileName" and the connection string built from it.
//
// The setting holds either the full path of a local company file or a remote
// text "URL='host:port' User='name'" (recognised by "URL=" in capitals). The
// password of a remote connection is kept apart, sealed, in "QBPassword" and
// joined in memory only when the connection string is built.
#include <string>

namespace torvane {

inline constexpr const char* kQBFileNameSetting = "QBFileName";
inline constexpr const char* kQBPasswordSetting = "QBPassword";

// Whether a "QBFileName" text is a remote connection ("URL=" as written).
bool IsRemoteQBText(const std::string& text);

// The kit's connection string for a "QBFileName" text (local or remote decided
// on the upper-cased text). A remote text without its own password part gets
// " Password='<password>'"; then " Timeout = \"60\"".
std::string BuildQBConnectionString(const std::string& text, const std::string& productTitle,
                                    const std::string& password);

// The remote text of a connection, without its password:
// "URL='host:port' User='name'", an IPv6 host in brackets ("[::1]:8019").
std::string RemoteQBText(const std::string& host, int port, const std::string& userName);
// Whether a value may stand between the single quotes of a remote text (it
// holds no quote that would end it early).
bool IsQuotableQBValue(const std::string& value);

// Earlier settings kept the password in the remote text. Removes the first
// "Password='...'" part (with the blank before it) from text and returns the
// password; false (text unchanged) when there is none.
bool ExtractQBTextPassword(std::string& text, std::string& password);

} // namespace torvane
