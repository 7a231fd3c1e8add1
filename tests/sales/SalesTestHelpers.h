#pragma once
// Small helpers the sales window tests share: today as the pages' date
// filters take it, the wait for a list page's search, and the output of the PDF tools the printed forms are read
// back with.
#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>

#include "sales/ListPageFill.h"
#include "sales/ListSearchFrame.h"
#include "scheduling/CompanyFileWait.h"

namespace torvane::test {

inline TDateTime Today() { return DateTimeOfDay(QDate::currentDate()); }

// Runs the event loop until the page's search has shown all its rows; false
// when it has not within a minute.
template <class Page> bool WaitUntilFilled(const Page& page) {
    return QTest::qWaitFor([&page] { return !page.ListFill().Busy(); }, 60000);
}

// Runs the event loop until no search waits for the company file: the first
// read of a session opens the file on its worker, and a search given
// meanwhile runs once the open has ended. False when one still waits after
// a minute.
inline bool WaitUntilNoSearchWaits() {
    return QTest::qWaitFor([] { return !TCompanyFileWait::Instance().Waiting(); }, 60000);
}

// What the program writes to its standard output; "" when it does not finish
// within 30 seconds.
inline std::string RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace torvane::test
