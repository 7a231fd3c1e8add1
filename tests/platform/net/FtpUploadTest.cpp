// The FTP upload against the tests' FTP server (pyftpdlib on loopback):
// the steps in their order, an older file deleted first, a refused deletion
// still uploading, the failures with their kinds, and the user name and
// password kept out of every error text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/NetClient.h"
#include "tests/support/FtpStandIn.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// The commands of the log, without their arguments' user and password.
std::vector<std::string> Commands(const std::string& log) {
    std::vector<std::string> commands;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        commands.push_back(line.substr(0, line.find(' ')));
    return commands;
}

int CountOf(const std::vector<std::string>& commands, const std::string& command) {
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
}

class FtpUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        local_ = folder_ + "SALE123.zip";
        static const char kZipStart[] = "PK\x03\x04 new report";
        WriteFile(local_, std::string(kZipStart, sizeof kZipStart - 1));
    }

    TFtpUpload Upload(const test::TFtpStandIn& server, const std::string& password = "s3cret-pw") const {
        TFtpUpload upload;
        upload.FolderUrl = server.Url() + "data.in/";
        upload.UserName = "shop-user";
        upload.Password = password;
        upload.LocalFile = local_;
        upload.RemoteName = "SALE123.zip";
        // The stand-in has no TLS.
        upload.AllowPlain = true;
        return upload;
    }

    test::TempFolder temp_{"torvane-ftp-client-"};
    std::string folder_ = temp_.Path();
    std::string local_;
    TNetClient client_;
};

TEST_F(FtpUploadTest, UploadsReplacingAnOlderFileInPassiveAndActiveMode) {
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        test::TFtpStandIn server("shop-user", "s3cret-pw");
        const std::string remote = server.Root() + "data.in/SALE123.zip";
        WriteFile(remote, "an older and longer report of last week");
        TFtpUpload upload = Upload(server);
        upload.Passive = passive;
        client_.FtpUpload(upload);
        EXPECT_EQ(ReadFile(remote), ReadFile(local_));

        const std::vector<std::string> commands = Commands(server.Log());
        const auto at = [&](const std::string& command) {
            return std::find(commands.begin(), commands.end(), command) - commands.begin();
        };
        EXPECT_LT(at("CWD"), at("NLST"));
        EXPECT_LT(at("NLST"), at("DELE"));
        EXPECT_LT(at("DELE"), at("STOR"));
        EXPECT_EQ(CountOf(commands, "APPE"), 0);
        EXPECT_EQ(CountOf(commands, passive ? "PORT" : "PASV") + CountOf(commands, passive ? "EPRT" : "EPSV"), 0);
        // TLS is asked for; the stand-in offers none, so the session goes on in the clear.
        EXPECT_GE(CountOf(commands, "AUTH"), 1);
        EXPECT_EQ(commands.back(), "QUIT");
    }
}

// Without TLS nothing but the request for it reaches the server: no user
// name, no password, no file, in either mode.
TEST_F(FtpUploadTest, AServerWithoutTLSGetsNothingUnlessPlainFTPIsAllowed) {
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        test::TFtpStandIn server("shop-user", "s3cret-pw");
        TFtpUpload upload = Upload(server);
        upload.Passive = passive;
        upload.AllowPlain = false;
        try {
            client_.FtpUpload(upload);
            ADD_FAILURE() << "sent in the clear";
        } catch (const ENetError& error) {
            EXPECT_EQ(error.Kind(), TNetErrorKind::Protocol) << error.what();
        }
        const std::vector<std::string> commands = Commands(server.Log());
        EXPECT_GE(CountOf(commands, "AUTH"), 1);
        for (const char* command : {"USER", "PASS", "CWD", "STOR", "DELE"})
            EXPECT_EQ(CountOf(commands, command), 0) << command;
        EXPECT_FALSE(std::filesystem::exists(server.Root() + "data.in/SALE123.zip"));
    }
}

TEST_F(FtpUploadTest, NoFileOfTheNameMeansNoDeletionAndARefusedDeletionStillUploads) {
    {
        test::TFtpStandIn server("shop-user", "s3cret-pw");
        client_.FtpUpload(Upload(server));
        EXPECT_EQ(ReadFile(server.Root() + "data.in/SALE123.zip"), ReadFile(local_));
        EXPECT_EQ(CountOf(Commands(server.Log()), "DELE"), 0);
    }
    {
        test::TFtpStandIn server("shop-user", "s3cret-pw", true);
        WriteFile(server.Root() + "data.in/SALE123.zip", "old");
        client_.FtpUpload(Upload(server));
        EXPECT_EQ(CountOf(Commands(server.Log()), "DELE"), 1);
        EXPECT_EQ(CountOf(Commands(server.Log()), "STOR"), 1);
        EXPECT_EQ(ReadFile(server.Root() + "data.in/SALE123.zip"), ReadFile(local_));
    }
}

TEST_F(FtpUploadTest, FailuresCarryTheirKindAndNeverTheCredentials) {
    test::TFtpStandIn server("shop-user", "s3cret-pw");
    struct TCase {
        const char* Name;
        std::function<void(TFtpUpload&)> Change;
        TNetErrorKind Kind;
    };
    const TCase cases[] = {
        {"wrong password", [](TFtpUpload& u) { u.Password = "wr0ng-pw"; }, TNetErrorKind::LoginDenied},
        {"no such folder", [&](TFtpUpload& u) { u.FolderUrl = server.Url() + "data.out/"; },
         TNetErrorKind::RemoteRefused},
        {"nobody listening", [](TFtpUpload& u) { u.FolderUrl = "ftp://127.0.0.1:1/data.in/"; },
         TNetErrorKind::HostUnreachable},
        {"name with a folder", [](TFtpUpload& u) { u.RemoteName = "../SALE123.zip"; }, TNetErrorKind::Other},
        {"name ending the command", [](TFtpUpload& u) { u.RemoteName = "a\r\nDELE b"; }, TNetErrorKind::Other},
        {"credentials in the address",
         [&](TFtpUpload& u) {
             u.FolderUrl = "ftp://shop-user:s3cret-pw@127.0.0.1:" + std::to_string(server.Port()) + "/";
         },
         TNetErrorKind::Other},
        {"no local file", [&](TFtpUpload& u) { u.LocalFile = folder_ + "missing.zip"; }, TNetErrorKind::Other},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFtpUpload upload = Upload(server);
        c.Change(upload);
        try {
            client_.FtpUpload(upload);
            ADD_FAILURE() << "no failure";
        } catch (const ENetError& error) {
            EXPECT_EQ(error.Kind(), c.Kind) << error.what();
            const std::string text = error.what();
            EXPECT_EQ(text.find("s3cret-pw"), std::string::npos) << text;
            EXPECT_EQ(text.find("wr0ng-pw"), std::string::npos) << text;
            EXPECT_EQ(text.find("shop-user"), std::string::npos) << text;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(server.Root() + "data.in/SALE123.zip"));
    // The stand-in's log hides the password; the client sent it only to log in.
    EXPECT_EQ(server.Log().find("s3cret-pw"), std::string::npos);
}

} // namespace
} // namespace torvane
