#pragma once
// TPreviewPage: the "Document Preview" page: one document, image or web
// address at a time. PDF documents, images, plain text and HTML are shown in
// the page (HTML without scripts or other active content) and print through
// the print system; other files and web addresses go to the desktop's
// viewer. Every file shown is opened by MakeBrowser, the one place that
// decides what the page reads.
#include <QUrl>

#include <functional>

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"

class QLabel;
class QTextBrowser;
class QWidget;

namespace torvane {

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
    QWidget* MakeNote(const QString& text);
    // The view of the current address when it is of that kind, else null.
    TPdfPreview* PdfView() const;
    QTextBrowser* TextView() const;
    QLabel* ImageView() const;

    QWidget* holderPanel_ = nullptr;
    QWidget* browser_ = nullptr;
    std::string address_;
};

} // namespace torvane
