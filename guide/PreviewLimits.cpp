/*
 * Bounds what the preview page reads and lays out, and words the reasons shown when something is
 * refused or cut. Files are read up to a byte limit, page resources must also lie inside a given
 * folder, and plain text is fitted to limits on line length and line count. Functions that answer
 * a reason return an empty string when there is nothing to object to.
 */
#include "guide/PreviewLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

#include "platform/FileRead.h"

namespace torvane {

namespace {

bool IsInside(const QString& canonicalPath, const QString& folder) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return false;
    // The closing slash makes the comparison stop at a folder's name: without it
    // "/data/guide2/a.png" would count as inside "/data/guide".
    const QString prefix = canonicalFolder.endsWith('/') ? canonicalFolder : canonicalFolder + '/';
    return canonicalPath.startsWith(prefix);
}

// A negative limit becomes 0; cast directly it would turn into a huge unsigned number.
std::size_t Bound(qint64 maxBytes) { return static_cast<std::size_t>(std::max<qint64>(maxBytes, 0)); }

QString LongLineText(int maxChars) { return QString("a line is longer than %1 characters").arg(maxChars); }

} // namespace

QString LargerThanText(qint64 maxBytes) {
    return QString("it is larger than %1").arg(QLocale::c().formattedDataSize(maxBytes, 0));
}

QString WhyFileIsRefused(const QString& path, qint64 maxBytes) {
    const QFileInfo file(path);
    // Links are followed: what counts is the file read in the end.
    if (!file.exists())
        return QStringLiteral("it does not exist");
    if (!file.isFile())
        return QStringLiteral("it is not a regular file");
    if (file.size() > maxBytes)
        return LargerThanText(maxBytes);
    return QString();
}

bool ReadBoundedFile(const QString& path, qint64 maxBytes, QByteArray& data) {
    data.clear();
    // Opened, then looked at: a pipe put in place of a file checked before
    // never holds the read.
    const TFileRead file = ReadFileWithin(QFile::encodeName(path).toStdString(), Bound(maxBytes), TFileLinks::Followed);
    if (!file.Read())
        return false;
    data = QByteArray::fromStdString(file.Bytes);
    return true;
}

bool ReadFileBeginning(const QString& path, qint64 maxBytes, QByteArray& data, bool& whole) {
    data.clear();
    const TFileRead file =
        ReadFileStart(QFile::encodeName(path).toStdString(), Bound(maxBytes), whole, TFileLinks::Followed);
    if (!file.Read())
        return false;
    data = QByteArray::fromStdString(file.Bytes);
    if (whole)
        return true;
    if (data.isEmpty())
        return true;
    // A last character cut short goes.
    qsizetype last = data.size() - 1;
    while (last > 0 && data.size() - last < 4 && (static_cast<unsigned char>(data[last]) & 0xC0) == 0x80)
        --last;
    const auto lead = static_cast<unsigned char>(data[last]);
    // The lead byte tells how long the character should be. Data ending in E2 82 has 2 of 3 bytes,
    // so both go; E2 82 AC is complete and stays.
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (data.size() - last < length)
        data.truncate(last);
    return true;
}

QVariant LoadPageResource(const QUrl& address, const QString& folder, qint64 maxBytes) {
    QByteArray data;
    if (address.isLocalFile()) {
        // The canonical path has links and ".." resolved, so the folder check applies to the file
        // that is really read. An address that is not a local file is answered with empty data.
        const QString canonical = QFileInfo(address.toLocalFile()).canonicalFilePath();
        if (canonical.isEmpty() || !IsInside(canonical, folder) || !ReadBoundedFile(canonical, maxBytes, data))
            data.clear();
    }
    // Empty but not null: Qt reads the address itself after a null answer.
    return data.isEmpty() ? QByteArray("") : data;
}

QString WhyLayoutIsRefused(const QTextDocument& document, const TPreviewLimits& limits) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        // A block's length counts its separator.
        if (block.length() - 1 > limits.MaxParagraphChars)
            return LongLineText(limits.MaxParagraphChars);
    return QString();
}

TTextFileFit FitTextFile(std::string_view text, const TPreviewLimits& limits) {
    TTextFileFit file;
    std::size_t lines = 0;
    const auto maxLines = static_cast<std::size_t>(std::max(limits.MaxLines, 0));
    while (!text.empty()) {
        // Each pass gets what is left of the line allowance. A pass that meets no overlong line is
        // the last one.
        const TPlainTextFit fit = FitPlainText(text, {limits.MaxParagraphChars, static_cast<int>(maxLines - lines)});
        file.Text.append(text.substr(0, fit.Bytes));
        if (!fit.LongLine) {
            file.ManyLines = fit.ManyLines;
            break;
        }
        // The rest of a long line is left out, its line end kept: the lines
        // after it show.
        ++file.CutLines;
        const TPlainTextLineEnd end = FindPlainTextLineEnd(text, fit.Bytes);
        file.Text.append(text.substr(end.At, end.Next - end.At));
        // The cut line counts as a line only if a line end follows it.
        lines += fit.Lines + (end.Next > end.At ? 1 : 0);
        text.remove_prefix(end.Next);
        // Stays true past a cut only when the overlong line was the last thing in the text.
        file.Beginning = file.Beginning && text.empty();
    }
    return file;
}

QString WhyTextFileIsCut(const TTextFileFit& fit, bool whole, const TPreviewLimits& limits) {
    QStringList why;
    // What ends the text shown first: its count of lines, or the bytes read.
    if (fit.ManyLines)
        why << QString("it has more than %1 lines").arg(limits.MaxLines);
    else if (!whole)
        why << LargerThanText(limits.MaxPageBytes);
    if (fit.CutLines == 1)
        why << LongLineText(limits.MaxParagraphChars) + " and is cut short";
    else if (fit.CutLines > 1)
        why << QString("%1 lines are longer than %2 characters and are cut short")
                   .arg(fit.CutLines)
                   .arg(limits.MaxParagraphChars);
    // Reasons are joined into one phrase, such as "it has more than 500 lines; 2 lines are longer
    // than 1000 characters and are cut short".
    return why.join("; ");
}

} // namespace torvane
