// The translation client's reading of the service's answer: the input is the
// body of a reply, read with ReadSOAPResult as a BabelFish call reads it.
//
// A read must give the result's text or raise ETranslateError (a fault as
// ETranslateFault, with a message for the user). Anything else (a crash, a
// sanitizer report, another exception, a time-out) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes a few real
// answers there first (a result, a CDATA result, a nil result, a fault), as a
// seed corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/translation/Translate_Intf.h"

using namespace torvane;

namespace {

const std::string kEndpoint = "http://content.test/Translation/Translate.asmx";
const std::string kNamespace = "http://content.test/Translation/";

std::string Envelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"" + std::string(kSOAPEnvelopeNamespace) +
           "\"><s:Body>" + body + "</s:Body></s:Envelope>";
}

void WriteSeeds(const std::string& folder) {
    const std::string response = "<BabelFishResponse xmlns=\"" + kNamespace + "\">";
    const std::string seeds[] = {
        Envelope(response + "<BabelFishResult>Tierra</BabelFishResult></BabelFishResponse>"),
        Envelope(response + "<BabelFishResult><![CDATA[a < b]]> &amp; c</BabelFishResult></BabelFishResponse>"),
        Envelope(response + "<BabelFishResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>"
                            "</BabelFishResponse>"),
        Envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>\"es_fr\" is not supported</faultstring>"
                 "</s:Fault>"),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/seed-" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TSOAPAttributes attributes = BabelFishAttributes(kEndpoint, kNamespace);
    const std::string reply(reinterpret_cast<const char*>(data), size);
    try {
        ReadSOAPResult(reply, attributes, "BabelFishResult");
    } catch (const ETranslateError& error) {
        if (error.Message().empty()) {
            std::fprintf(stderr, "finding: an error without a message\n");
            std::abort();
        }
    }
    return 0;
}
