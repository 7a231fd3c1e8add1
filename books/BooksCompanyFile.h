#pragma once
// Company files of the stand-in package: SQLite files (extension ".qbw")
// built from the seed files of books/data/; card numbers kept sealed
// (BooksCardNumbers.h).
#include <memory>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

inline constexpr const char* kCompanyFileExtension = ".qbw";

// The seed files staged beside the program ("books-data/"), else the
// clone's (server::FindSeedFolder).
std::string DefaultBooksSeedFolder();

// How an open checked the file: the package marks a file it closes
// cleanly (in the file's header) and clears the mark as it opens it, so only
// a file it did not close cleanly (or never closed) gets SQLite's whole
// integrity check before it is used; a marked one gets the quick check on a
// worker while it serves. A file another opener serves (the package's own
// program and the in-process package at once, CompanyFileOpeners.h) was
// checked by that opener: the quick check; only the last to close marks it.
enum class TCompanyFileCheck { Whole, QuickOnWorker };

// Opens an existing company file; raises torvane::Exception when it does not
// exist, server::EServerDatabaseError when it is no company file of this
// package (damaged, or without the seeds' tables). A file built before the
// query indexes gets them and the planner's statistics. A file left readable
// by others (an earlier version's), its log files and its folder are
// tightened to the owner alone. The last owner's release stops the quick
// check and marks the file closed cleanly unless a check found it damaged.
std::shared_ptr<server::TServerDatabase> OpenCompanyFile(const std::string& path,
                                                         const std::string& seedFolder = DefaultBooksSeedFolder());

// The check the open of that company file ran (of a file OpenCompanyFile
// opened).
TCompanyFileCheck OpenCheckOf(const std::shared_ptr<server::TServerDatabase>& company);
// What the quick check on the worker found wrong; empty while it runs or
// when it found nothing.
std::string DamageFoundAfterOpen(const std::shared_ptr<server::TServerDatabase>& company);

// The planner's statistics of customers, documents and payments taken anew
// where the table has doubled since they were taken (after adds).
void RefreshQueryStatistics(server::TServerDatabase& company);

// Creates the company file from the seeds when it does not exist (true) and
// leaves an existing one as it is (false).
bool CreateCompanyFile(const std::string& path, const std::string& seedFolder = DefaultBooksSeedFolder());

} // namespace torvane::books
