/*
 * Serves setup files over HTTP with detached Ed25519 signatures, and makes and reads the keys for
 * them. Registration walks the downloads folder once, signs each file it can read and keeps the
 * signatures in a map the route handler shares. A request for a file reads the disk each time,
 * while one for a signature is answered from that map, so a file added later has no signature
 * until the routes are registered again.
 */
#include "UpdateDownloads.h"

#include <botan/auto_rng.h>
#include <botan/data_src.h>
#include <botan/ed25519.h>
#include <botan/pkcs8.h>
#include <botan/pubkey.h>
#include <botan/x509_key.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/Base64.h"
#include "platform/SysUtils.h"

namespace fs = std::filesystem;

namespace torvane::server {

namespace {

// A PEM that cannot be parsed and a key of another algorithm end in the same exception, because
// Botan's own errors are swallowed and the throw stands after the try block.
std::unique_ptr<Botan::Private_Key> LoadPrivateKey(const std::string& pem) {
    try {
        Botan::DataSource_Memory source(pem);
        std::unique_ptr<Botan::Private_Key> key = Botan::PKCS8::load_key(source);
        if (key && key->algo_name() == "Ed25519")
            return key;
    } catch (const std::exception&) {
    }
    throw Exception("The update signing key is not an Ed25519 private key.");
}

// When the file cannot be opened, data keeps its old value, which RegisterSampleUpdateDownloads
// relies on. Binary mode keeps the bytes exact, as the signature covers them.
bool ReadDownloadFile(const fs::path& path, std::string& data) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    data = bytes.str();
    return true;
}

// The public key as torvane.conf holds it: its DER form in Base64.
std::string PublicKeyText(const Botan::Public_Key& key) {
    const std::vector<std::uint8_t> der = Botan::X509::BER_encode(key);
    return Base64Encode(std::string_view(reinterpret_cast<const char*>(der.data()), der.size()));
}

} // namespace

TUpdateSigningKey GenerateUpdateSigningKey() {
    Botan::AutoSeeded_RNG rng;
    Botan::Ed25519_PrivateKey key(rng);
    TUpdateSigningKey pair;
    // Written without a passphrase, since LoadPrivateKey passes none when it reads the PEM back.
    pair.PrivateKeyPem = Botan::PKCS8::PEM_encode(key);
    pair.PublicKey = PublicKeyText(key);
    return pair;
}

std::string UpdatePublicKeyOf(const std::string& privateKeyPem) {
    const std::unique_ptr<Botan::Private_Key> key = LoadPrivateKey(privateKeyPem);
    return PublicKeyText(*key);
}

std::string SignUpdateData(const std::string& privateKeyPem, const std::string& data) {
    const std::unique_ptr<Botan::Private_Key> key = LoadPrivateKey(privateKeyPem);
    Botan::AutoSeeded_RNG rng;
    // "Pure" signs the message itself, not a hash made beforehand; a verifier must use the same
    // variant.
    Botan::PK_Signer signer(*key, rng, "Pure");
    const std::vector<std::uint8_t> signature =
        signer.sign_message(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), rng);
    return std::string(signature.begin(), signature.end());
}

void RegisterUpdateDownloads(httplib::Server& http, const std::string& downloadsFolder,
                             const std::string& signingKeyPem) {
    // Signatures by "<folder>/<file>", made now.
    auto signatures = std::make_shared<std::map<std::string, std::string>>();
    std::error_code ec;
    // An empty key or a missing folder skips the signing, and the route is still added. A key that
    // is not Ed25519 raises out of the registration as soon as there is a file to sign.
    if (!signingKeyPem.empty() && fs::is_directory(downloadsFolder, ec)) {
        for (const auto& folder : fs::directory_iterator(downloadsFolder, ec)) {
            if (!folder.is_directory())
                continue;
            for (const auto& file : fs::directory_iterator(folder.path(), ec)) {
                std::string data;
                if (file.is_regular_file() && ReadDownloadFile(file.path(), data))
                    (*signatures)[folder.path().filename().string() + "/" + file.path().filename().string()] =
                        SignUpdateData(signingKeyPem, data);
            }
        }
    }
    const std::string root = downloadsFolder;
    http.Get(R"(/Downloads/([A-Za-z0-9_-]+)/([A-Za-z0-9_-][A-Za-z0-9_.-]*))",
             [root, signatures](const httplib::Request& req, httplib::Response& res) {
                 const std::string folder = req.matches[1].str();
                 std::string name = req.matches[2].str();
                 // "app/setup.exe.sig" looks up "app/setup.exe" in the map. A file on disk whose
                 // own name ends in ".sig" is therefore never sent itself.
                 const bool signature = name.size() > 4 && name.compare(name.size() - 4, 4, ".sig") == 0;
                 if (signature)
                     name.resize(name.size() - 4);
                 const std::string key = folder + "/" + name;
                 std::string data;
                 if (signature) {
                     const auto found = signatures->find(key);
                     if (found == signatures->end()) {
                         res.status = 404;
                         return;
                     }
                     data = found->second;
                 } else if (!ReadDownloadFile(fs::path(root) / folder / name, data) ||
                            !fs::is_regular_file(fs::path(root) / folder / name)) {
                     res.status = 404;
                     return;
                 }
                 res.set_content(data, "application/octet-stream");
             });
}

void RegisterSampleUpdateDownloads(httplib::Server& http, const std::string& seedFolder) {
    std::string key;
    // The result is not needed: without the file the key stays empty and the downloads are served
    // without signatures.
    ReadDownloadFile(fs::path(seedFolder) / "keys" / "sample-update-signing-key.pem", key);
    RegisterUpdateDownloads(http, (fs::path(seedFolder) / "downloads").string() + "/", key);
}

} // namespace torvane::server
