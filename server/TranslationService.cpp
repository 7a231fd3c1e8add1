/*
 * Answers SOAP 1.1 translation calls from a phrase table held in memory. A POST passes checks of
 * its size, its SOAPAction header, its envelope and its call element in that order, and the first
 * that fails ends the request with a fault. The text then becomes a plain key, which is tried as a
 * whole phrase and after that word by word. The result returns in a new envelope under the
 * caller's own namespace. Calls share constant tables only, so they can run on several server
 * threads at once.
 */
#include "TranslationService.h"

#include <pugixml.hpp>

#include <array>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/SysUtils.h"
#include "utils/XmlNames.h"

namespace torvane::server {

namespace {

constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::size_t kMaxRequestSize = 64 * 1024;

// Languages in the dictionary's column order.
constexpr std::array<const char*, 6> kCodes = {"en", "fr", "de", "it", "pt", "es"};

// The pairs the service translates.
constexpr std::array<const char*, 12> kModes = {"en_fr", "en_de", "en_it", "en_pt", "en_es", "fr_en",
                                                "fr_de", "de_en", "de_fr", "it_en", "pt_en", "es_en"};

using TEntry = std::array<const char*, 6>;

// Phrases of an installation shop, one concept a row.
const TEntry kDictionary[] = {
    {"Alternating current", "Courant alternatif", "Wechselstrom", "Corrente alternata", "Corrente alternada",
     "Corriente alterna"},
    {"Reverse current", "Courant inverse", "Rückstrom", "Corrente inversa", "Corrente reversa", "Corriente inversa"},
    {"Positive", "Positif", "Positiv", "Positivo", "Positivo", "Positivo"},
    {"Negative", "Négatif", "Negativ", "Negativo", "Negativo", "Negativo"},
    {"Ground", "Masse", "Masse", "Massa", "Terra", "Tierra"},
    {"Wire", "Fil", "Draht", "Filo", "Fio", "Cable"},
    {"Battery", "Batterie", "Batterie", "Batteria", "Bateria", "Batería"},
    {"Ignition", "Allumage", "Zündung", "Accensione", "Ignição", "Encendido"},
    {"Door lock", "Verrouillage de porte", "Türverriegelung", "Serratura della porta", "Trava da porta",
     "Cerradura de la puerta"},
    {"Parking lights", "Feux de position", "Standlicht", "Luci di posizione", "Luzes de estacionamento",
     "Luces de estacionamiento"},
    {"Good morning", "Bonjour", "Guten Morgen", "Buongiorno", "Bom dia", "Buenos días"},
    {"Thank you", "Merci", "Danke", "Grazie", "Obrigado", "Gracias"},
    {"Your vehicle is ready", "Votre véhicule est prêt", "Ihr Fahrzeug ist fertig", "Il suo veicolo è pronto",
     "O seu veículo está pronto", "Su vehículo está listo"},
};

const char* const kErrorPage =
    "<html><head><title>Translation</title></head><body><p>HTML returned from Babelfish: the text "
    "could not be translated.</p></body></html>";

// The column index holds for every dictionary row, so "de" gives 2. Lookup casts the result to an
// unsigned index, so -1 must not reach it; BabelFishAnswer sees to that by accepting only listed
// modes, whose codes all stand in kCodes.
int ColumnOf(std::string_view code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (code == kCodes[i])
            return static_cast<int>(i);
    return -1;
}

// A text as the dictionary compares it: ASCII letters in lower case, bytes of
// other scripts kept, everything else a word break; single spaces between
// the words.
std::string Key(std::string_view text) {
    std::string key;
    // A break is only noted here and written when the next kept byte arrives, so none is left at
    // the end, and one before the first word is dropped because the key is still empty: "
    // Door--lock! " becomes "door lock".
    bool gap = false;
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte above 0x7F would be negative and fail the test
        // against 0x80.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
        if (!keep) {
            gap = !key.empty();
            continue;
        }
        if (gap)
            key += ' ';
        gap = false;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
    }
    return key;
}

std::vector<std::string> Words(const std::string& key) {
    std::vector<std::string> words;
    std::istringstream in(key);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Table phrases go through Key as well, so they can keep their display spelling. The first
// matching row wins, and the pointer leads to a string literal, valid for the whole run; null
// means no row matched.
const char* Lookup(const std::string& key, int from, int to) {
    for (const TEntry& entry : kDictionary)
        if (Key(entry[static_cast<std::size_t>(from)]) == key)
            return entry[static_cast<std::size_t>(to)];
    return nullptr;
}

// --- SOAP

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// An envelope around a body element; returns the body to fill.
pugi::xml_node NewEnvelope(pugi::xml_document& document) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = document.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = kEnvelopeNamespace;
    envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    return envelope.append_child("soap:Body");
}

std::string Save(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// The code's "soap" prefix is bound by NewEnvelope. SOAP 1.1 over HTTP asks for status 500 with a
// fault, also when the client caused it. Texts come unescaped, since pugixml escapes them on
// saving.
void SendFault(httplib::Response& res, const char* code, const std::string& text) {
    pugi::xml_document document;
    pugi::xml_node fault = NewEnvelope(document).append_child("soap:Fault");
    fault.append_child("faultcode").text().set(code);
    fault.append_child("faultstring").text().set(text.c_str());
    res.status = 500;
    res.set_content(Save(document), "text/xml; charset=utf-8");
}

void HandleBabelFish(const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > kMaxRequestSize)
        return SendFault(res, "soap:Client", "The request is too long.");
    const std::string action = req.get_header_value("SOAPAction");
    std::string_view unquoted = action;
    // The header value usually stands in quotes. At least two characters are needed so that a lone
    // quote is not taken for both ends.
    if (unquoted.size() >= 2 && unquoted.front() == '"' && unquoted.back() == '"')
        unquoted = unquoted.substr(1, unquoted.size() - 2);
    if (!EndsWith(unquoted, "/Translation/BabelFish"))
        return SendFault(res, "soap:Client",
                         "Server did not recognize the value of HTTP Header SOAPAction: " + action + ".");

    pugi::xml_document request;
    const pugi::xml_node envelope =
        request.load_buffer(req.body.data(), req.body.size()) ? request.document_element() : pugi::xml_node();
    if (!envelope || LocalName(envelope) != "Envelope" || NamespaceOf(envelope) != kEnvelopeNamespace)
        return SendFault(res, "soap:Client", "The request is not a SOAP 1.1 message.");
    const pugi::xml_node call = ChildByLocalName(ChildByLocalName(envelope, "Body"), "BabelFish");
    const std::string ns = call ? NamespaceOf(call) : std::string();
    if (!call || !EndsWith(ns, "/Translation/"))
        return SendFault(res, "soap:Client", "The request holds no BabelFish call.");

    std::string answer;
    try {
        answer = BabelFishAnswer(TextOf(ChildByLocalName(call, "translationmode")),
                                 TextOf(ChildByLocalName(call, "sourcedata")));
    } catch (const std::exception& error) {
        return SendFault(res, "soap:Server", error.what());
    }
    pugi::xml_document reply;
    pugi::xml_node response = NewEnvelope(reply).append_child("BabelFishResponse");
    response.append_attribute("xmlns") = ns.c_str();
    // Set as text, the markup in an answer is escaped and reaches the caller as part of the
    // string, not as child elements.
    response.append_child("BabelFishResult").text().set(answer.c_str());
    res.status = 200;
    res.set_content(Save(reply), "text/xml; charset=utf-8");
}

} // namespace

std::string BabelFishAnswer(const std::string& translationmode, const std::string& sourcedata) {
    bool offered = false;
    for (const char* mode : kModes)
        offered = offered || translationmode == mode;
    // This must come before the mode is cut up: each listed mode has five characters, so both
    // substr calls stay in range and give two-letter codes.
    if (!offered)
        throw Exception("The translation mode \"" + translationmode + "\" is not supported.");
    const int from = ColumnOf(std::string_view(translationmode).substr(0, 2));
    const int to = ColumnOf(std::string_view(translationmode).substr(3, 2));

    const std::string key = Key(sourcedata);
    // The whole phrase goes first because its words may have no rows of their own: "door lock" is
    // listed, "door" and "lock" are not.
    if (const char* phrase = Lookup(key, from, to))
        return phrase;
    std::string answer;
    bool known = false;
    for (const std::string& word : Words(key)) {
        if (!answer.empty())
            answer += ' ';
        if (const char* translated = Lookup(word, from, to)) {
            answer += translated;
            known = true;
        } else {
            // The word comes from the key, so it returns in lower case and without punctuation: in
            // en_es "Blue wire!" gives a marked "blue" followed by "Cable".
            answer += "<font color=red>" + word + "</font>";
        }
    }
    // The error page is an ordinary answer with status 200, not a fault. A text without words,
    // such as "?!", ends here too.
    return known ? answer : kErrorPage;
}

void RegisterTranslationService(httplib::Server& http) {
    http.Post(kTranslationPath, [](const httplib::Request& req, httplib::Response& res) { HandleBabelFish(req, res); });
}

} // namespace torvane::server
