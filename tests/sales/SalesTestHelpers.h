#pragma once
// Small helpers the sales window tests share: today as the pages' date
// filters take it, and the output of the PDF tools the printed forms are read
// back with.
#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

#include "sales/ListSearchFrame.h"

namespace torvane::test {

inline TDateTime Today() { return DateTimeOfDay(QDate::currentDate()); }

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
