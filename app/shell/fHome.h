#pragma once
// THomePage: the first page of the main window. It shows the customer's home
// page from the content host ("/client_homes/2/" + the login's home-page path
// + "index.asp"), or the home page installed beside the program
// ("Homepage/Home.htm") with the "/LocalHomepage" switch, and turns its
// internal links into program commands:
//
//   VEHICLE_SELECTION.INTERNAL   the Select Vehicle command
//   AUTO_UPDATE.INTERNAL         the Check for Updates command
//   <ActionName>.Execute         that command of the main window, when it is
//                                one a web page may run (pages, vehicles,
//                                updates); any other name and any other
//                                ".Internal" link shows "Internal link not yet
//                                implemented."
//
// Pages load asynchronously (read or fetched, and bounded as every page from
// outside is, on a worker); DocumentComplete tells when one is shown. A local
// page is shown only from the local home page's folder, whose pictures and
// style sheets it may use (TPageView); a page from the web reads no file,
// and takes its pictures from the web into a disk cache of its own
// ("WebPages/" in the cache folder), the content host the one site on a
// private address they may come from.
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/PageFolder.h"
#include "app/shell/fBase.h"
#include "utils/BoundedPage.h"

class QPrinter;

namespace torvane {

class TBackgroundWork;
class TPageView;
class TWebPictureStore;

// The message of a link the program does not run.
inline constexpr const char* kInternalLinkNotImplemented = "Internal link not yet implemented.";

class THomePage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit THomePage(QWidget* owner = nullptr);
    ~THomePage() override;

    void Print() override;
    bool CanPrint() override { return true; }
    void RefreshPage() override;
    bool CanRefreshPage() override { return true; }
    void DoSelectAll() override;
    bool CanSelectAll() override { return true; }

    // The address the page shows at creation (and again on Refresh).
    static std::string HomeAddress();
    // The local home page's folder ("Homepage/" beside the program).
    static std::string LocalFolder();

    // Shows the address (http, https or a local file).
    void Navigate(const QUrl& url);
    QUrl CurrentUrl() const { return currentUrl_; }

    // The before-navigate event: Cancel is set when the address is an
    // internal link, which is then carried out.
    void WebBrowserBeforeNavigate2(const std::string& address, bool& cancel);

    // Whether a page may run the main window's command of that name.
    static bool IsLinkAction(const std::string& actionName);

    TPageView* WebBrowser() const { return webBrowser_; }

    // Replaces the print dialog (tests): answers whether to print; the
    // printer may be pointed at a PDF file.
    static std::function<bool(QPrinter& printer)> PrintDialogHook;
    // Replaces the local home page's folder (tests).
    static std::function<std::string()> LocalFolderHook;
    // Called on the worker once a read or fetch has ended, before what it
    // brought goes back to the window's thread (tests).
    static std::function<void()> FetchEndHook;

signals:
    void DocumentComplete(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LinkClicked(const QUrl& url);
    // Shows what a fetch brought: at once when the page is in sight (or its
    // window is not shown at all); for a page the user has left, once the
    // window's thread is idle or the page is shown again, whichever comes
    // first.
    void Present(std::function<void()> show);
    void ShowPending();
    void ShowDocument(const QUrl& url, const TBoundedPage& page, const std::optional<TPageFolder>& folder);
    void ShowError(const QUrl& url, const QString& reason);
    void RunInternalLink(const std::string& linkName);

    // Drops the running fetch, if any, and asks its worker to stop; waits
    // for nothing.
    void StopFetch();

    TPageView* webBrowser_;
    std::unique_ptr<TWebPictureStore> webPictures_;
    // Reads or fetches the page on a worker.
    std::unique_ptr<TBackgroundWork> fetch_;
    // What the last fetch brought while the page was out of sight.
    std::function<void()> pending_;
    QUrl currentUrl_;
};

} // namespace torvane
