#pragma once
// Sending the weekly market-research report: the text goes into
// "SALE<id>.txt" in a fresh folder (0700, its files 0600) under the temporary folder, is zipped as
// "SALE<id>.zip" (the text file inside under its bare name) and uploaded by
// FTP into the firm's folder; the folder is deleted whatever happens.
#include <string>

namespace torvane {

class TNetClient;

struct TNPDUpload {
    // The firm's folder: "ftp://host[:port]/data.in/".
    std::string FolderUrl;
    std::string UserName;
    std::string Password;
    bool Passive = true;
    // A server without TLS gets the session in the clear (TFtpUpload::AllowPlain).
    bool AllowPlain = false;
};

// The remote folder of the reports on the firm's server.
inline constexpr const char* kNPDRemoteFolder = "data.in";

// "ftp://" + host[:port] + "/data.in/"; raises Exception for an empty host or
// one holding "/", "@" or a blank.
std::string NPDFolderUrl(const std::string& hostAndPort);

// Writes a zip file holding one entry (stored deflated) with the bytes of
// data; raises Exception when it cannot be written.
void WriteSingleEntryZip(const std::string& fileName, const std::string& entryName, const std::string& data);

// Writes, zips and uploads the report of that NPD id (IsValidNPDId must hold,
// else Exception before any file is made). Failures reach the caller after
// the folder is deleted.
void UploadNPDReport(TNetClient& client, const TNPDUpload& upload, const std::string& npdId, const std::string& text);

} // namespace torvane
