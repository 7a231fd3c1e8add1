#pragma once
// Texts cross the Qt boundary here and nowhere else: every 8-bit string of
// the program is UTF-8, and Qt's texts are converted from and to it.
#include <QString>
#include <string>
#include <string_view>

namespace torvane {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

inline std::string S(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace torvane
