#pragma once
// The content host's translation web service, "/Translation/Translate.asmx":
// one SOAP 1.1 operation, "BabelFish" (document/literal; in
// "translationmode" such as "en_es" and "sourcedata", out "BabelFishResult"
// inside "BabelFishResponse"), answered from a small dictionary of phrases in
// English, French, German, Italian, Portuguese and Spanish.
//
// A known phrase (letters compared without case, punctuation and extra
// spaces ignored) gets its translation. Otherwise the known words are
// translated one by one and the unknown ones come back marked
// <font color=red>...</font>; a text without any known word gets the
// service's error page. A mode the service does not offer, a request that is
// not a BabelFish call and a SOAPAction header that names another operation
// are answered with a SOAP fault (HTTP 500).
#include <httplib.h>

#include <string>

namespace torvane::server {

inline constexpr const char* kTranslationPath = "/Translation/Translate.asmx";

// Adds the POST route of the service to the server.
void RegisterTranslationService(httplib::Server& http);

// The answer to one BabelFish call (the dictionary look-up), for tests.
// Raises torvane::Exception for a mode the service does not offer.
std::string BabelFishAnswer(const std::string& translationmode, const std::string& sourcedata);

} // namespace torvane::server
