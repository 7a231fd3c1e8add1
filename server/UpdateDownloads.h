#pragma once
// The content host's setup downloads: GET "/Downloads/<folder>/<file>" serves
// a file of the downloads folder (the addresses the update service gives),
// and "/Downloads/<folder>/<file>.sig" its detached Ed25519 signature (the
// 64 signature bytes), made once when the routes are registered with the
// server's signing key. Without a key no signature is served.
//
// Names are plain (letters, digits, "_", "-", "." and not starting with
// "."), one folder deep, so nothing outside the downloads folder is reached.
#include <httplib.h>

#include <string>

namespace torvane::server {

// An Ed25519 key pair: the private key as PKCS#8 PEM and the public key in
// the form torvane.conf holds it (base64 of the DER public key, one line).
struct TUpdateSigningKey {
    std::string PrivateKeyPem;
    std::string PublicKey;
};

// A fresh key pair (tests make their own).
TUpdateSigningKey GenerateUpdateSigningKey();
// The public key (configuration form) of a PEM private key.
std::string UpdatePublicKeyOf(const std::string& privateKeyPem);
// The detached signature of the bytes. Raises torvane::Exception for a key
// that is not an Ed25519 private key.
std::string SignUpdateData(const std::string& privateKeyPem, const std::string& data);

// Adds the routes for the files below downloadsFolder ("/"-terminated),
// signing each file found now with the key (none when the key is empty).
void RegisterUpdateDownloads(httplib::Server& http, const std::string& downloadsFolder,
                             const std::string& signingKeyPem);
// The sample of the server's data: "<seed folder>downloads/" signed with the
// test-only sample key "<seed folder>keys/sample-update-signing-key.pem".
void RegisterSampleUpdateDownloads(httplib::Server& http, const std::string& seedFolder);

} // namespace torvane::server
