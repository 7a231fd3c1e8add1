/*
 * Checks how connection text becomes settings, how faulty text is refused, and which address a
 * remote connection ends up with. ParseQBConnectionString is at the centre: it takes literal
 * strings, the text that RemoteQBText and BuildQBConnectionString produce from dialog entries, and
 * the URLs whose settings go on to QBRemoteURL. A string describes either a company file or a
 * remote host, and mixing them is a fault. Faults arrive as EIBizQB with a message that names the
 * key concerned but leaves the password out.
 */
#include "sales/core/ibqConnectionString.h"

#include <gtest/gtest.h>

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnectionText.h"

namespace torvane {
namespace {

TEST(ibqConnectionString, ReadsTheLocalAndRemoteForms) {
    // Entries are separated by blanks, and blanks around the equals sign are allowed. The blank
    // inside the quoted path belongs to the value.
    const TibqConnectionSettings local = ParseQBConnectionString(
        "ApplicationName = \"Torvane\" CompanyFile = \"/home/shop/Books/Demo Shop.qbw\" DelayAfterClose = \"1000\"");
    EXPECT_FALSE(local.Remote);
    EXPECT_EQ(local.ApplicationName, "Torvane");
    EXPECT_EQ(local.CompanyFile, "/home/shop/Books/Demo Shop.qbw");

    // Either quote mark may enclose a value and only the same mark ends it, so the password keeps
    // both its blank and its double quote.
    const TibqConnectionSettings remote =
        ParseQBConnectionString("URL='books.example:8472' User='Admin' Password='pa ss\"word' Timeout = \"60\"");
    EXPECT_TRUE(remote.Remote);
    EXPECT_EQ(remote.Host, "books.example");
    EXPECT_EQ(remote.Port, 8472);
    EXPECT_EQ(remote.User, "Admin");
    EXPECT_EQ(remote.Password, "pa ss\"word");
    EXPECT_EQ(remote.TimeoutSeconds, 60);
    EXPECT_TRUE(remote.CertificateFile.empty());

    // Brackets separate the colons of an IPv6 address from the one before the port, and they are
    // not kept in Host. An empty password is accepted as long as the key is there; leaving the key
    // out is a fault.
    const TibqConnectionSettings withCertificate =
        ParseQBConnectionString("URL='[::1]:9000' User='u' Password='' QBCertificate='/etc/torvane/books-ca.pem'");
    EXPECT_EQ(withCertificate.Host, "::1");
    EXPECT_EQ(withCertificate.Port, 9000);
    EXPECT_EQ(withCertificate.Password, "");
    EXPECT_EQ(withCertificate.CertificateFile, "/etc/torvane/books-ca.pem");
}

// The remote-connection dialog's text, as the kit reads it back: an IPv6
// host typed bare comes back whole, not cut at its colons.
TEST(ibqConnectionString, ReadsBackTheRemoteTextOfEveryHostForm) {
    struct Case {
        const char* typed;
        const char* host;
    };
    const Case cases[] = {{"books.example", "books.example"},
                          {"192.168.1.20", "192.168.1.20"},
                          {"::1", "::1"},
                          {"fe80::2a0:c9ff:fe12:3456", "fe80::2a0:c9ff:fe12:3456"},
                          {"[::1]", "::1"}};
    for (const Case& c : cases) {
        const std::string text = RemoteQBText(c.typed, 8019, "Admin");
        // RemoteQBText is given no password, and the parser refuses a remote string without one,
        // so the text has to pass through BuildQBConnectionString before it can be read back.
        const TibqConnectionSettings back = ParseQBConnectionString(BuildQBConnectionString(text, "Torvane", "pw"));
        EXPECT_EQ(back.Host, c.host) << text;
        EXPECT_EQ(back.Port, 8019) << text;
        EXPECT_EQ(back.User, "Admin") << text;
    }
    // The bare address gains brackets when the text is written; without them "::1:8019" would not
    // show where the host ends.
    EXPECT_EQ(RemoteQBText("::1", 8019, "Admin"), "URL='[::1]:8019' User='Admin'");
}

TEST(ibqConnectionString, AMalformedStringNamesItsFaultButNeverThePassword) {
    struct Case {
        std::string text;
        std::string fault;
    };
    const std::string secret = "Sesame-42";
    // Most rows carry the secret, including those where the fault lies in the password entry
    // itself: an unclosed quote, no quotes, no equals sign, a stray character after it. There a
    // message that quoted the offending text would give the password away.
    const Case cases[] = {
        {"", "it is empty"},
        {"   ", "it is empty"},
        {"URL='h:1' User='u' Password='" + secret + "' Colour='red'", "\"Colour\" is not known"},
        {"URL='h:1' User='u' Password='" + secret, "Password has no closing quote"},
        {"URL='h:1' User='u' Password=" + secret, "Password is not in quotes"},
        {"URL='h:1' User='u' Password '" + secret + "'", "\"=\" is missing after Password"},
        {"URL='h:1' User='u' Password='" + secret + "'x", "a blank is missing after the value of Password"},
        {"URL='h:1' User='u' User='v' Password='" + secret + "'", "User is given twice"},
        {"URL='h' User='u' Password='" + secret + "'", "URL must be host:port"},
        {"URL='[]:80' User='u' Password='" + secret + "'", "URL must be host:port"},
        {"URL='h:0' User='u' Password='" + secret + "'", "the port of URL must be a whole number from 1 to 65535"},
        {"URL='h:80' User='u' Password='" + secret + "' Timeout=\"soon\"", "Timeout must be a whole number"},
        {"URL='h/x:80' User='u' Password='" + secret + "'", "cannot hold"},
        {"URL='h:80' Password='" + secret + "'", "User is missing or empty"},
        {"URL='h:80' User='u'", "Password is missing"},
        {"CompanyFile=\"/a.qbw\" URL='h:80' User='u' Password='" + secret + "'", "both a company file and a URL"},
        {"ApplicationName=\"x\" DelayAfterClose=\"1000\"", "neither a company file nor a URL"},
        {"CompanyFile=\"\"", "CompanyFile is empty"},
        {"CompanyFile=\"/a.qbw\" Password='" + secret + "'", "Password belongs to a remote connection"},
    };
    for (const Case& c : cases) {
        try {
            ParseQBConnectionString(c.text);
            // Reached only if nothing was thrown; without it an accepted string would pass the
            // test unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), qb_codes::kBadConnectionString);
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find(secret), std::string::npos) << error.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the code.
            EXPECT_EQ(std::string(error.what()).rfind("600: ", 0), 0u) << error.what();
        }
    }
}

TEST(ibqConnectionString, OnlyALoopbackHostIsReachedWithoutTLS) {
    struct Case {
        std::string url;
        std::string address;
    };
    // The host as a whole decides, not its first characters: "127.example" starts like a loopback
    // address but gets https, and so does the private address 10.0.0.5. For IPv6 the brackets that
    // parsing removed are put back into the address.
    for (const Case& c :
         {Case{"127.0.0.1:8472", "http://127.0.0.1:8472/qbxml"}, Case{"localhost:8472", "http://localhost:8472/qbxml"},
          Case{"[::1]:8472", "http://[::1]:8472/qbxml"}, Case{"books.example:8472", "https://books.example:8472/qbxml"},
          Case{"10.0.0.5:443", "https://10.0.0.5:443/qbxml"}, Case{"127.example:1", "https://127.example:1/qbxml"}}) {
        const TibqConnectionSettings settings = ParseQBConnectionString("URL='" + c.url + "' User='u' Password='p'");
        EXPECT_EQ(QBRemoteURL(settings), c.address) << c.url;
    }
}

} // namespace
} // namespace torvane
