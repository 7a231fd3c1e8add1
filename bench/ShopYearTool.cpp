// torvane-shop-year: makes a shop's year for the real program, the same
// shape the benchmarks time (support/ShopYear.h, support/ShopMonths.h):
//
//   torvane-shop-year COMPANY_FILE [--server-data DIR] [--settings]
//
// COMPANY_FILE: a new company file for torvane-books (refused when it
//   exists) with 20,000 customers, the year's 57,000 estimates, sales orders
//   and invoices over 19,000 of them and its 25,000 received payments, the
//   year ending today.
// --server-data DIR: the stand-in server's data folder (torvane-server
//   --data-dir; its database is made there when missing) gets a shop's month
//   of appointments for the demo account in each month from eleven months ago
//   to the next, unless it has them already.
// --settings: the settings of this user ($TORVANE_HOME, else the home folder)
//   name COMPANY_FILE as the desk's company file, keep the demo login as
//   "Save Password" does and mark the weekly report's first-start offer as
//   answered, so the program starts signed in, on the file, with no dialog.
#include <QDate>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "app/core/dmApplication.h"
#include "platform/Registry.h"
#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "support/ShopMonths.h"
#include "support/ShopYearCompanyFile.h"
#include "support/StoredDemoLogin.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

constexpr const char* kUsage = "usage: torvane-shop-year COMPANY_FILE [--server-data DIR] [--settings]\n";

int MonthStartDay(const QDate& today, int offset) {
    const QDate month = today.addMonths(offset);
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(month.year(), month.month(), 1)));
}

void AddAppointments(const std::string& dataFolder) {
    std::filesystem::create_directories(dataFolder);
    server::TServerDatabase database(dataFolder, server::StandInSeedFolder());
    server::TSqlStatement added =
        database.Prepare("SELECT count(*) FROM scheduled_installs WHERE company_id = 1 AND subject LIKE 'Job %'");
    if (added.Step() && added.Int(0) > 0) {
        std::printf("%s already holds the shop's appointments (%d)\n", database.FileName().c_str(), added.Int(0));
        return;
    }
    const QDate today = QDate::currentDate();
    int months = 0;
    for (int offset = -11; offset <= 1; ++offset, ++months)
        bench::InsertMonthAppointments(database, MonthStartDay(today, offset));
    std::printf("%s: %d appointments in each of %d months, to the end of %s\n", database.FileName().c_str(),
                bench::kMonthAppointments, months, qPrintable(today.addMonths(1).toString("MMMM yyyy")));
}

void WriteSettings(const std::string& companyFile) {
    {
        TkbxSettings settings;
        settings.SetPath(kApplicationKey);
        settings.WriteString("QBFileName", companyFile);
        settings.WriteBool("NPDPrompted", true);
        settings.Save();
    }
    bench::StoreDemoLogin();
    registry_store::CloseDatabase();
    std::printf("settings: company file %s, demo login kept\n", companyFile.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::string companyFile;
    std::string dataFolder;
    bool settings = false;
    for (int at = 1; at < argc; ++at) {
        const std::string arg = argv[at];
        if (arg == "--server-data" && at + 1 < argc)
            dataFolder = argv[++at];
        else if (arg == "--settings")
            settings = true;
        else if (!arg.empty() && arg[0] != '-' && companyFile.empty())
            companyFile = arg;
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (companyFile.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        companyFile = std::filesystem::absolute(companyFile).string();
        const QDate first = QDate::currentDate().addDays(-364);
        bench::TShopYearCounts counts;
        if (!bench::CreateShopYearCompanyFile(companyFile, first, counts)) {
            std::fprintf(stderr, "%s exists: remove it first, or name another file\n", companyFile.c_str());
            return 1;
        }
        std::printf("%s: %d customers, %d transactions and %d payments (%d applied) from %s to %s\n",
                    companyFile.c_str(), counts.Customers, counts.Transactions, counts.Payments, counts.AppliedPayments,
                    qPrintable(first.toString(Qt::ISODate)), qPrintable(QDate::currentDate().toString(Qt::ISODate)));
        if (!dataFolder.empty())
            AddAppointments(dataFolder);
        if (settings)
            WriteSettings(companyFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvane-shop-year: %s\n", e.what());
        return 1;
    }
    return 0;
}
