/*
 * Builds the report's file names, packs its text into a one-entry zip and hands that zip to the
 * network client for an FTP upload. UploadNPDReport drives the sequence: it checks the id, makes a
 * private folder, writes the text, zips it through WriteSingleEntryZip and uploads the result.
 * Once that folder is ready, success and failure alike delete it. NPDFolderUrl stands apart and
 * turns a host setting into a folder URL.
 */
#include "NPDSubmission.h"

#include <zip.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/SysUtils.h"
#include "platform/net/NetClient.h"
#include "sales/core/QBNPDReport.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

std::string NPDFolderUrl(const std::string& hostAndPort) {
    const std::string host = Trim(hostAndPort);
    if (host.empty() || host.find_first_of("/@ \t\r\n\\?#") != std::string::npos)
        throw Exception("\"" + hostAndPort + "\" is no valid FTP host for the NPD report.");
    return "ftp://" + host + "/" + kNPDRemoteFolder + "/";
}

void WriteSingleEntryZip(const std::string& fileName, const std::string& entryName, const std::string& data) {
    zipFile zip = zipOpen64(fileName.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw Exception("Cannot create file \"" + fileName + "\".");
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // std::tm counts years from 1900, so 124 becomes 2024; the month stays zero-based in both
    // structures.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    bool ok = zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, data.size() >= 0xFFFFFFFFu ? 1 : 0) == ZIP_OK;
    if (ok)
        ok = zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    if (ok)
        ok = zipCloseFileInZip(zip) == ZIP_OK;
    // zipClose stands left of && so that it runs even after a failed step; otherwise the handle
    // would stay open.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        throw Exception("Cannot write file \"" + fileName + "\".");
}

void UploadNPDReport(TNetClient& client, const TNPDUpload& upload, const std::string& npdId, const std::string& text) {
    // The id becomes part of local and remote file names, so it is checked first; "A12" gives
    // SALEA12.txt and SALEA12.zip.
    if (!IsValidNPDId(npdId))
        throw Exception("The NPD Id may hold only letters, digits, \"_\" and \"-\".");
    const std::string folder = GetTempFolder() + NewGUIDString() + "/";
    const std::string base = "SALE" + npdId;
    const std::string textFile = folder + base + ".txt";
    const std::string zipName = folder + base + ".zip";
    namespace fs = std::filesystem;
    std::error_code created;
    fs::create_directories(folder, created);
    // The report is the shop's sales: only the user reads the folder and its files.
    if (!created)
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, created);
    // Holds the error of whichever step failed, creating the folder or restricting it; the report
    // is not written in either case.
    if (created)
        throw Exception("Cannot create folder \"" + folder + "\".");
    const auto userOnly = [](const std::string& file) {
        // This overload throws, so a file that cannot be restricted ends the upload through the
        // catch below.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    };
    try {
        StringToFile(textFile, text);
        userOnly(textFile);
        WriteSingleEntryZip(zipName, base + ".txt", text);
        userOnly(zipName);
        // The zip was made from the string in memory, so the plain text need not stay on disk
        // during the upload.
        ForceDeleteFile(textFile);
        TFtpUpload ftp;
        ftp.FolderUrl = upload.FolderUrl;
        ftp.UserName = upload.UserName;
        ftp.Password = upload.Password;
        ftp.Passive = upload.Passive;
        ftp.AllowPlain = upload.AllowPlain;
        ftp.LocalFile = zipName;
        ftp.RemoteName = base + ".zip";
        client.FtpUpload(ftp);
    } catch (...) {
        DeleteFolder(folder);
        throw;
    }
    DeleteFolder(folder);
}

} // namespace torvane
