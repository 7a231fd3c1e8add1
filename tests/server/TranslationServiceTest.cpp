// The content host's translation service and the translation panel's client
// against it: the dictionary's answers, a translation end to end (the
// prepared text is what the service receives), the request on the wire
// (SOAPAction, document/literal body, attributes set only for the call), and
// faults, HTTP errors and lost connections as errors of the call.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/translation/Translate_Intf.h"
#include "app/translation/Translator.h"
#include "server/TranslationService.h"

namespace torvane {
namespace {

// An HTTP server of its own on a loopback port, with the service's route.
class TTranslationServer {
public:
    // With false the server starts without routes, so a test can put its own handler at the
    // service's path and decide the reply itself.
    explicit TTranslationServer(bool withService = true) {
        if (withService)
            server::RegisterTranslationService(http_);
        http_.set_keep_alive_max_count(1); // no idle connection holds up Stop
        // Binding happens here, before the thread exists, so port_ is fixed by the time the
        // constructor returns and Endpoint() can be used at once. The system picks a free port,
        // which keeps test runs side by side from colliding.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // Waits for the accept loop to run, at most 500 times 10 ms, about 5 seconds. After that
        // the constructor goes on without an error of its own, and the test's first request would
        // show the problem.
        for (int i = 0; i < 500 && !http_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~TTranslationServer() { Stop(); }
    // Stopping the server makes listen_after_bind return, which lets the join end. A test may call
    // this itself to simulate a lost server; the destructor then calls it again, and joinable() is
    // false by then, so the join is skipped.
    void Stop() {
        http_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    // Gives access for adding routes. The listener is already running at that point, so add them
    // before the first request is sent, as the tests here do.
    httplib::Server& Http() { return http_; }
    int Port() const { return port_; }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + server::kTranslationPath; }

private:
    httplib::Server http_;
    // The thread's lambda holds this and uses http_, so it must be joined before the members are
    // destroyed. The destructor does that through Stop().
    std::thread thread_;
    int port_ = 0;
};

TEST(TranslationDictionary, Answers) {
    struct Case {
        const char* Mode;
        const char* Text;
        const char* Answer;
    };
    const Case cases[] = {
        {"en_es", "Alternating current", "Corriente alterna"},
        {"en_fr", "alternating  CURRENT", "Courant alternatif"}, // case and spaces do not matter
        {"en_de", "Thank you !", "Danke"},                       // nor punctuation
        {"en_it", "Your vehicle is ready .", "Il suo veicolo è pronto"},
        {"en_pt", "Ground", "Terra"},
        {"fr_en", "Merci", "Thank you"},
        {"fr_de", "Bonjour", "Guten Morgen"},
        {"de_en", "Masse", "Ground"},
        {"de_fr", "Danke", "Merci"},
        {"it_en", "Grazie", "Thank you"},
        {"pt_en", "Obrigado", "Thank you"},
        {"es_en", "Gracias", "Thank you"},
        {"en_es", "Ground wire", "Tierra Cable"},                         // word by word
        {"en_es", "Ground relay", "Tierra <font color=red>relay</font>"}, // unknown words marked
    };
    for (const Case& c : cases)
        EXPECT_EQ(server::BabelFishAnswer(c.Mode, c.Text), c.Answer) << c.Mode << " " << c.Text;
    // A text with nothing to translate is answered with an error page as ordinary text, not with
    // an exception. One known word is enough to avoid that, as "Ground relay" above shows.
    for (const char* text : {"Flux capacitor", "", "   "})
        EXPECT_NE(server::BabelFishAnswer("en_es", text).find("HTML returned from Babelfish"), std::string::npos);
    // Both languages of "es_fr" occur in other modes, but the pair itself is not offered. The rest
    // are a language paired with itself and malformed modes. Over the wire such an exception
    // arrives as a SOAP fault.
    for (const char* mode : {"es_fr", "en_en", "en", "", "en_es_x"})
        EXPECT_THROW(server::BabelFishAnswer(mode, "Ground"), Exception) << mode;
}

TEST(TranslationClient, TranslatesThroughTheService) {
    TTranslationServer server;
    auto channel = std::make_shared<TTranslateHTTPChannel>(server.Endpoint());
    auto service = CoTranslate::Create(channel);
    TTranslator translator;

    // "(ac)" goes out as "Alternating current": the service's answer proves it.
    EXPECT_EQ(translator.Translate("(ac)", *service), "Corriente alterna");
    EXPECT_EQ(translator.Translate("Battery", *service), "Batería"); // UTF-8 both ways
    // The service marks the unknown word as "<font color=red>relay</font>"; the translator removes
    // that markup before returning the text.
    EXPECT_EQ(translator.Translate("Ground relay", *service), "Tierra relay");
    // The service's error page comes back as a normal result, and the translator turns it into
    // this fixed text instead of throwing.
    EXPECT_EQ(translator.Translate("Flux capacitor", *service), kTranslationErrorText);
    translator.SelectFrom("German");
    EXPECT_EQ(translator.Translate("Danke!", *service), "Thank you");
    // Newest first, and in prepared form: "Danke!" is kept as "Danke !" and "(ac)" as "Alternating
    // current". The text that could not be translated is kept too.
    EXPECT_EQ(translator.History(), (std::vector<std::string>{"Danke !", "Flux capacitor", "Ground relay", "Battery",
                                                              "Alternating current"}));
    EXPECT_TRUE(channel->Attributes().empty()); // set only during a call
}

TEST(TranslationClient, RequestOnTheWire) {
    TTranslationServer server(false);
    // The handler runs on a server thread while the test reads the strings on its own, so both
    // sides take this lock.
    std::mutex mutex;
    std::string action, contentType, body, path;
    // The pattern accepts any path, so a request to a wrong address is still recorded and fails at
    // the path check below rather than with a 404.
    server.Http().Post(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        action = req.get_header_value("SOAPAction");
        contentType = req.get_header_value("Content-Type");
        body = req.body;
        path = req.path;
        // The reply uses the prefix "s" where the request uses "soap", and wraps the result in
        // CDATA, so the reader must go by namespace and take "a < b" as it stands.
        res.set_content(
            "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<s:Body><BabelFishResponse xmlns=\"http://content.test/Translation/\">"
            "<BabelFishResult><![CDATA[a < b]]></BabelFishResult></BabelFishResponse></s:Body></s:Envelope>",
            "text/xml");
    });
    auto channel = std::make_shared<TTranslateHTTPChannel>(server.Endpoint());
    // The namespace is given explicitly and differs from the server's address, so the SOAPAction
    // and body checks below do not depend on the random port.
    TTranslate_Proxy proxy(channel, "http://content.test/Translation/");
    EXPECT_EQ(proxy.GetInterfaceName(), "Translate");
    EXPECT_EQ(proxy.BabelFish("en_es", "Fish & <chips>"), "a < b");

    // Taken only after the call has returned. Held during the call, it would block the handler
    // while the client waits for its reply.
    std::lock_guard lock(mutex);
    EXPECT_EQ(path, "/Translation/Translate.asmx");
    // The quotation marks are part of the header's value.
    EXPECT_EQ(action, "\"http://content.test/Translation/BabelFish\"");
    EXPECT_EQ(contentType, "text/xml; charset=utf-8");
    // The closing bracket is left out of the search, so further declarations may follow on the
    // envelope element.
    EXPECT_NE(body.find("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""), std::string::npos);
    EXPECT_NE(body.find("<soap:Body><BabelFish xmlns=\"http://content.test/Translation/\"><translationmode>en_es"
                        "</translationmode><sourcedata>Fish &amp; &lt;chips&gt;</sourcedata></BabelFish>"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("xsi:type"), std::string::npos); // literal: no types
}

TEST(TranslationClient, TheTenAttributes) {
    // Host "h" is never contacted: the attributes are built from the two strings alone. The
    // namespace ends in a slash, so adding "BabelFish" gives the action, and the endpoint plus
    // "?WSDL" gives the Wsdl entry.
    const TSOAPAttributes attributes =
        BabelFishAttributes("http://h:81/Translation/Translate.asmx", "http://h:81/Translation/");
    const TSOAPAttributes expected = {
        {"Action", "http://h:81/Translation/BabelFish"},
        {"Location", "http://h:81/Translation/Translate.asmx"},
        {"remap_BabelFish", "http://h:81/Translation/BabelFish"},
        {"SOAPInputNameOverride", "BabelFish"},
        {"SOAPOutputNameOverride", "BabelFishResponse"},
        {"Style", "document"},
        {"TargetNamespace", "http://h:81/Translation/"},
        {"Type", "SOAP"},
        {"Use", "literal"},
        {"Wsdl", "http://h:81/Translation/Translate.asmx?WSDL"},
    };
    EXPECT_EQ(attributes, expected);
    EXPECT_EQ(TranslateEndpoint("h:81"), "http://h:81/Translation/Translate.asmx");
    EXPECT_EQ(TranslateTargetNamespace("h:81"), "http://h:81/Translation/");
}

TEST(TranslationClient, FailuresAreErrorsOfTheCall) {
    TTranslationServer server;
    auto channel = std::make_shared<TTranslateHTTPChannel>(server.Endpoint());
    TTranslate_Proxy proxy(channel);

    // A mode the service does not offer: its SOAP fault, with its text.
    try {
        proxy.BabelFish("es_fr", "Gracias");
        FAIL() << "no fault";
    } catch (const ETranslateFault& fault) {
        EXPECT_NE(fault.Message().find("\"es_fr\" is not supported"), std::string::npos) << fault.Message();
    }
    // The attributes must also be cleared when the call ends in an exception.
    EXPECT_TRUE(channel->Attributes().empty());

    // Another operation's SOAPAction.
    httplib::Client client("127.0.0.1", server.Port());
    auto res =
        client.Post(server::kTranslationPath, {{"SOAPAction", "\"http://x/Translation/Other\""}},
                    BuildSOAPRequest(BabelFishAttributes(server.Endpoint(), "http://x/Translation/"), {}), "text/xml");
    // The result is empty when no reply arrived, so the test must stop here before dereferencing
    // it.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_NE(res->body.find("did not recognize the value of HTTP Header SOAPAction"), std::string::npos);
    // Not XML at all.
    res = client.Post(server::kTranslationPath, {{"SOAPAction", "\"http://x/Translation/BabelFish\""}}, "garbage",
                      "text/xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_NE(res->body.find("not a SOAP 1.1 message"), std::string::npos);

    // A page that is not the service: the HTTP status.
    auto wrong = std::make_shared<TTranslateHTTPChannel>("http://127.0.0.1:" + std::to_string(server.Port()) +
                                                         "/Translation/Missing.asmx");
    try {
        // The server is running but has no route at this path, so the 404 comes from the HTTP
        // layer and not as a SOAP fault.
        TTranslate_Proxy(wrong).BabelFish("en_es", "Ground");
        FAIL() << "no error";
    } catch (const ETranslateError& error) {
        EXPECT_EQ(error.Message(), "The translation service answered with HTTP status 404.");
    }

    // No address, and no server.
    EXPECT_THROW(TTranslate_Proxy(std::make_shared<TTranslateHTTPChannel>()).BabelFish("en_es", "x"), ETranslateError);
    // The proxy keeps its endpoint, but nothing listens on that port any more.
    server.Stop();
    try {
        proxy.BabelFish("en_es", "Ground");
        FAIL() << "no error";
    } catch (const ETranslateError& error) {
        // rfind with position 0 can match only at the start, so this checks the beginning of the
        // message and leaves the rest open.
        EXPECT_EQ(error.Message().rfind("The translation service cannot be reached", 0), 0u) << error.Message();
    }
    EXPECT_TRUE(channel->Attributes().empty());
}

TEST(TranslationClient, UnreadableAnswers) {
    const TSOAPAttributes attributes =
        BabelFishAttributes("http://h/Translation/Translate.asmx", "http://h/Translation/");
    // Left open on purpose: each case below appends its own body content and the closing tags.
    const std::string envelope = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>";
    // In order: nothing, markup that is no envelope, an envelope without the SOAP namespace, a
    // body with another element than the response, and XML that breaks off. A missing response
    // element is an error, while a missing result inside it is not.
    const char* unreadable[] = {
        "", "<html>down for maintenance</html>", "<Envelope><Body/></Envelope>", // wrong namespace
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><Other/></e:Body></e:Envelope>",
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><BabelFishResponse>"};
    for (const char* text : unreadable)
        EXPECT_THROW(ReadSOAPResult(text, attributes, "BabelFishResult"), ETranslateError) << text;
    // A nil or missing result is an empty text.
    EXPECT_EQ(ReadSOAPResult(envelope + "<BabelFishResponse/></e:Body></e:Envelope>", attributes, "BabelFishResult"),
              "");
    EXPECT_EQ(ReadSOAPResult(envelope +
                                 "<BabelFishResponse><BabelFishResult xmlns:i=\"http://www.w3.org/2001/"
                                 "XMLSchema-instance\" i:nil=\"true\"/></BabelFishResponse></e:Body></e:Envelope>",
                             attributes, "BabelFishResult"),
              "");
    // A fault without text.
    EXPECT_THROW(ReadSOAPResult(envelope + "<e:Fault/></e:Body></e:Envelope>", attributes, "BabelFishResult"),
                 ETranslateFault);
}

TEST(TranslationClient, TooLongAnswerIsRefused) {
    TTranslationServer server(false);
    server.Http().Post(server::kTranslationPath, [](const httplib::Request&, httplib::Response& res) {
        // 2 << 20 is 2,097,152 bytes, twice the limit of 1,048,576 set below. The content is not
        // XML either, so the expected message shows that the length is judged before the reply is
        // parsed.
        res.set_content(std::string(2 << 20, 'x'), "text/xml");
    });
    auto channel = std::make_shared<TTranslateHTTPChannel>(server.Endpoint());
    channel->MaxReplySize = 1 << 20;
    try {
        TTranslate_Proxy(channel, "http://h/Translation/").BabelFish("en_es", "Ground");
        FAIL() << "no error";
    } catch (const ETranslateError& error) {
        EXPECT_EQ(error.Message(), "The translation service's answer is too long.");
    }
}

} // namespace
} // namespace torvane
