#pragma once
// TPreviewPage: the "Document Preview" page: one document, image or web
// address at a time. PDF documents, images, plain text and HTML are shown in
// the page (HTML without scripts or other active content) and print through
// the print system; other files and web addresses go to the desktop's
// viewer. Every file shown is opened by MakeBrowser, the one place that
// decides what the page reads: within Limits, else the file is offered to be
// saved instead. Plain text shows in a plain text view (only the lines in
// sight laid out), as much of it as Limits allow: past them its beginning,
// under a notice that offers the file; HTML in a text browser.
#include <QUrl>

#include <functional>
#include <memory>

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "guide/PreviewLimits.h"

class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QWidget;

namespace torvane {

class TBackgroundWork;
class TPdfPreview;

class TPreviewPage : public TBasePage, public IPreviewPage {
    Q_OBJECT
public:
    // How a file or address is shown.
    enum class TPreviewKind { Pdf, Image, Text, Html, External };

    Q_INVOKABLE explicit TPreviewPage(QWidget* owner = nullptr);
    ~TPreviewPage() override;

    // Replaces what the page shows with the file or URL.
    void Navigate(const std::string& fileOrUrl) override;
    const std::string& Address() const { return address_; }
    // The widget showing the current address; null before the first one.
    QWidget* Browser() const { return browser_; }

    static TPreviewKind KindOf(const std::string& fileOrUrl);

    // Opens a file or address in the desktop's viewer (QDesktopServices by
    // default; tests replace it).
    std::function<bool(const QUrl&)> OpenExternally;
    // Asks where a copy of a file the desktop cannot open goes, given its
    // path (a save dialog in the user's documents by default; tests replace
    // it). The empty answer cancels.
    std::function<QString(const QString& path)> SaveCopyAs;
    // What is read and laid out in the page; applies from the next Navigate.
    TPreviewLimits Limits;

    void Print() override;
    bool CanPrint() override;
    void RefreshPage() override;
    bool CanRefreshPage() override;
    void DoSelectAll() override;
    bool CanSelectAll() override;

    void DoCopy() override;
    bool CanCopy() override;

private:
    QWidget* MakeBrowser(const std::string& fileOrUrl);
    QWidget* MakeTextBrowser(const QString& path, bool html);
    // The view of a text file, or of as much of its beginning as the page
    // lays out with a notice and the file offered above it.
    QWidget* MakeTextView(const QString& path);
    // The panel offering a file the page does not show, or a note when
    // there is no regular file to offer.
    QWidget* MakeRefusal(const QString& path, const QString& why);
    QWidget* MakeNote(const QString& text);
    // Puts the picture file at Path into Label once a worker has read it.
    void ShowPictureWhenRead(const QString& path, QLabel* label);
    // The view of the current address when it is of that kind, else null.
    TPdfPreview* PdfView() const;
    QTextBrowser* TextView() const;
    QPlainTextEdit* PlainTextView() const;
    QLabel* ImageView() const;

    QWidget* holderPanel_ = nullptr;
    QWidget* browser_ = nullptr;
    std::string address_;
    std::unique_ptr<TBackgroundWork> pictureWork_;
};

} // namespace torvane
