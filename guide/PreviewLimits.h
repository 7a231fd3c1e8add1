#pragma once
// What the preview page agrees to read and lay out. Qt's text layout grows
// far faster than linearly with the length of a paragraph and the nesting of
// a page's elements (bounded as for every untrusted text, BoundedRichText.h),
// and it reads whatever a page names (device files included), so every file
// and every resource of a page is checked here first. A text file is shown
// as far as it can be laid out (its beginning, with a notice); another file
// that fails is offered as a file instead of being shown.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <string>
#include <string_view>

#include "app/kit/DocumentPictures.h"
#include "utils/BoundedRichText.h"
#include "utils/PlainTextFit.h"

class QTextDocument;

namespace torvane {

// The bounds of an HTML page in the preview: a paragraph longer than the
// page's MaxParagraphChars is refused there (WhyLayoutIsRefused), not broken.
inline TRichTextLimits PreviewRichTextLimits() {
    TRichTextLimits limits;
    limits.MaxParagraphChars = 0;
    return limits;
}

struct TPreviewLimits {
    // Text and HTML files shown in the page.
    qint64 MaxPageBytes = 1 << 20;
    // The longest line of text or paragraph of HTML laid out.
    int MaxParagraphChars = TPlainTextLimits().MaxLineChars;
    // Lines of a text file (PlainTextFit.h).
    int MaxLines = TPlainTextLimits().MaxLines;
    // Nesting, counts, words and layout work of an HTML page.
    TRichTextLimits RichText = PreviewRichTextLimits();
    // Each picture or style sheet a page uses.
    qint64 MaxResourceBytes = 16 << 20;
    // Pictures decoded, alone or in a page: pixels of each, bytes of all.
    TPictureLimits Pictures;
    // PDF documents shown in the page.
    qint64 MaxPdfBytes = qint64(128) << 20;
};

// "it is larger than <MaxBytes>", why a file is not read whole.
QString LargerThanText(qint64 maxBytes);

// Why the regular file at Path cannot be read as a whole into the page (a
// device, a folder, missing, over MaxBytes), or empty when it can.
QString WhyFileIsRefused(const QString& path, qint64 maxBytes);

// Reads a regular file of at most MaxBytes; false (Data empty) for anything
// else, also for a file that grew past MaxBytes since it was checked.
bool ReadBoundedFile(const QString& path, qint64 maxBytes, QByteArray& data);

// Reads at most the first MaxBytes of a regular file, ending between UTF-8
// characters; Whole is false when the file goes on. False (Data empty) for
// anything but a regular file.
bool ReadFileBeginning(const QString& path, qint64 maxBytes, QByteArray& data, bool& whole);

// A resource of a page in Folder: the file's bytes when the (resolved)
// address names a regular file of bounded size inside Folder, after
// following links; otherwise empty bytes, never a null value (Qt would then
// read the address itself). Safe on any thread: a page's pictures are read
// on workers (TDocumentPictures), which never read a file by its name.
QVariant LoadPageResource(const QUrl& address, const QString& folder, qint64 maxBytes);

// Why the parsed document (bounded already) cannot be laid out within the
// limits (a paragraph too long), or empty when it can.
QString WhyLayoutIsRefused(const QTextDocument& document, const TPreviewLimits& limits);

// What the page lays out of a plain text (UTF-8, bounded as it will be laid
// out), without parsing it into a document: its lines up to the count of
// lines, each line longer than a line may be cut to its beginning, so that
// the lines after a long one still show.
struct TTextFileFit {
    std::string Text;
    // Lines cut short.
    int CutLines = 0;
    // Lines past the count of lines left out.
    bool ManyLines = false;
    // Text is the text's beginning (nothing after a cut is shown).
    bool Beginning = true;
};
TTextFileFit FitTextFile(std::string_view text, const TPreviewLimits& limits);

// Why not all of a text file is shown (lines past the count left out, or
// else a file read only to its first MaxPageBytes when not Whole; lines cut
// short), or empty when all of it is.
QString WhyTextFileIsCut(const TTextFileFit& fit, bool whole, const TPreviewLimits& limits);

} // namespace torvane
