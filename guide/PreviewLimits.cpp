#include "guide/PreviewLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

namespace torvane {

namespace {

QString SizeText(qint64 bytes) { return QLocale::c().formattedDataSize(bytes, 0); }

bool IsInside(const QString& canonicalPath, const QString& folder) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return false;
    const QString prefix = canonicalFolder.endsWith('/') ? canonicalFolder : canonicalFolder + '/';
    return canonicalPath.startsWith(prefix);
}

QString LongLineText(int maxChars) { return QString("a line is longer than %1 characters").arg(maxChars); }

} // namespace

QString WhyFileIsRefused(const QString& path, qint64 maxBytes) {
    const QFileInfo file(path);
    // Links are followed: what counts is the file read in the end.
    if (!file.exists())
        return QStringLiteral("it does not exist");
    if (!file.isFile())
        return QStringLiteral("it is not a regular file");
    if (file.size() > maxBytes)
        return QString("it is larger than %1").arg(SizeText(maxBytes));
    return QString();
}

bool ReadBoundedFile(const QString& path, qint64 maxBytes, QByteArray& data) {
    data.clear();
    if (!WhyFileIsRefused(path, maxBytes).isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.read(maxBytes + 1);
    if (data.size() > maxBytes) {
        data.clear();
        return false;
    }
    return true;
}

QVariant LoadPageResource(const QUrl& address, const QString& folder, qint64 maxBytes) {
    QByteArray data;
    if (address.isLocalFile()) {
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

QString WhyTextIsRefused(std::string_view text, const TPreviewLimits& limits) {
    const TPlainTextFit fit = FitPlainText(text, {limits.MaxParagraphChars, limits.MaxLines});
    if (fit.LongLine)
        return LongLineText(limits.MaxParagraphChars);
    if (fit.ManyLines)
        return QString("it has more than %1 lines").arg(limits.MaxLines);
    return QString();
}

} // namespace torvane
