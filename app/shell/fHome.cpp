/*
 * Every page takes one route here: Navigate checks the address and hands it to a worker, the
 * worker answers with a TPageRead, and Present decides whether that goes to the view now or waits
 * in pending_. Errors end in the same place as pages, since ShowError builds a small page and
 * passes it to ShowDocument, which sets currentUrl_. That address is the base for the next link
 * and for a refresh. A clicked link is first tested for an internal name, which runs a command of
 * the main window; other links go back into Navigate.
 */
#include "fHome.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/PageView.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/WebPagePictures.h"
#include "app/kit/WhenIdle.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "platform/SysUtils.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "remote/users/hvSessionManager.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

std::function<bool(QPrinter& printer)> THomePage::PrintDialogHook;
std::function<std::string()> THomePage::LocalFolderHook;
std::function<void()> THomePage::FetchEndHook;

namespace {

// Bytes of a page read, from the web or a file.
constexpr std::size_t kMaxPageBytes = std::size_t(16) << 20;

// Compares without regard to ASCII case. The length test must come first: with a text shorter than
// the suffix the subtraction would wrap around and substr would throw.
bool EndsWithText(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && SameTextAscii(text.substr(text.size() - suffix.size()), suffix);
}

// What a worker brought of a page: its text bounded, or why there is none.
struct TPageRead {
    QUrl Address; // where the page came from in the end
    TBoundedPage Page;
    QString Error;
};

// A refusal is returned as text in Error with Page left empty, so the caller tells the two
// outcomes apart by Error alone.
TPageRead ReadLocalPage(const QUrl& url, const TPageFolder& folder) {
    TPageRead read{url, {}, {}};
    const TFileInFolder file = folder.Read(url, kMaxPageBytes);
    if (!file.Read())
        read.Error = Q(FileInFolderRefusal(file.Result, kMaxPageBytes));
    else
        read.Page = BoundFolderPage(file.Bytes, url, folder);
    return read;
}

// Runs on the worker. A std::exception becomes the Error text here, so a failed fetch comes back
// by the same way as a page.
TPageRead FetchWebPage(const QUrl& url, const std::stop_token& stop) {
    TPageRead read{url, {}, {}};
    TNetClient client;
    client.TimeoutMs = 30000;
    client.MaxRedirects = 10;
    client.MaxBodySize = kMaxPageBytes;
    client.CancelRequested = [stop] { return stop.stop_requested(); };
    TNetStringSink sink;
    try {
        const TNetResponse response = client.Get(S(url.toString()), sink);
        // After redirects the page belongs to the address it was finally served from, and its
        // relative links must resolve against that one. With no effective address the requested
        // one stays.
        if (!response.EffectiveUrl.empty())
            read.Address = QUrl(Q(response.EffectiveUrl));
        read.Page = BoundPage(sink.TakeText());
    } catch (const std::exception& e) {
        read.Error = Q(e.what());
    }
    return read;
}

} // namespace

THomePage::THomePage(QWidget* owner) : TBasePage(owner), fetch_(std::make_unique<TBackgroundWork>(TWorkKind::Waiting)) {
    setObjectName("HomePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(this);
    holder->setObjectName("HolderPanel");
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder);
    webBrowser_ = new TPageView(holder);
    webBrowser_->setObjectName("WebBrowser");
    webBrowser_->SetShowContextMenu(false);
    webBrowser_->SetShow3DBorder(false);
    webPictures_ = std::make_unique<TWebPictureStore>(AppCacheFolder() + "WebPages/", ContentHostOrigin());
    webBrowser_->WebPictures = webPictures_->Loader();
    holderLayout->addWidget(webBrowser_);
    connect(webBrowser_, &QTextBrowser::anchorClicked, this, Guarded([this](const QUrl& url) { LinkClicked(url); }));
    // Comes last because a refused address is shown at once through webBrowser_, which must exist
    // by then.
    Navigate(QUrl(Q(HomeAddress())));
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
THomePage::~THomePage() = default;

// Clearing pending_ matters as much as the cancel: a page already brought but still waiting would
// otherwise appear after a newer navigation. An idle call still queued then finds nothing to show.
void THomePage::StopFetch() {
    fetch_->Cancel();
    pending_ = nullptr;
}

std::string THomePage::LocalFolder() { return LocalFolderHook ? LocalFolderHook() : GetProgramFolder() + "Homepage/"; }

std::string THomePage::HomeAddress() {
    if (AppHasSwitch(kSwitchLocalHomepage))
        return QUrl::fromLocalFile(Q(LocalFolder() + "Home.htm")).toString().toStdString();
    std::string path;
    if (ThvSessionManager* session = AppSessionManager())
        path = session->LoginResult()->HomepagePath;
    // The path must end in its own slash, as "index.asp" is appended directly: "abc/" gives
    // "/client_homes/2/abc/index.asp". Without a session, or with an empty path, "qar/" is used.
    if (path.empty())
        path = "qar/";
    const std::string host = TorvaneConfig::Current().GetOr(TorvaneConfig::kContentHost, "");
    return "http://" + host + "/client_homes/2/" + path + "index.asp";
}

void THomePage::Navigate(const QUrl& url) {
    StopFetch();
    // A local page is one of the home page's folder, which its pictures and
    // style sheets come from; a page anywhere else names no file it may use.
    std::optional<TPageFolder> folder;
    if (url.isLocalFile()) {
        folder.emplace(Q(LocalFolder()));
        if (folder->PathInside(url).isEmpty()) {
            ShowError(url, "The file is not a page of the home page's folder.");
            return;
        }
    } else if (const QString scheme = url.scheme().toLower(); scheme != "http" && scheme != "https") {
        ShowError(url, "The address is not a web page.");
        return;
    }
    // Read, fetched and bounded on a worker, so the window stays live; the
    // answer comes back on the window's thread. A fetch stopped goes on
    // until the client sees the stop, and what it brings is dropped.
    fetch_->Start(
        [url, folder, ended = FetchEndHook](const std::stop_token& stop) {
            // The folder is set only for a local file that passed the check above, so it also
            // selects the way of reading. Both lambdas hold their own copy of it.
            TPageRead read = folder ? ReadLocalPage(url, *folder) : FetchWebPage(url, stop);
            if (ended)
                ended();
            return read;
        },
        [this, url, folder](TPageRead fetched) {
            // A std::function may be copied, so the page sits behind a shared pointer and the
            // copies share one text.
            auto read = std::make_shared<const TPageRead>(std::move(fetched));
            Present([this, url, folder, read] {
                if (!read->Error.isEmpty())
                    ShowError(url, read->Error);
                else
                    ShowDocument(read->Address, read->Page, folder);
            });
        });
}

void THomePage::Present(std::function<void()> show) {
    if (isVisible() || !window()->isVisible()) {
        pending_ = nullptr;
        show();
        return;
    }
    pending_ = std::move(show);
    RunWhenIdle(*this, [this] { ShowPending(); });
}

void THomePage::ShowPending() {
    // The exchange empties pending_ before the call. The idle call and showEvent both come here,
    // and whichever is second finds it null, so a page is shown once.
    if (std::function<void()> show = std::exchange(pending_, nullptr))
        show();
}

void THomePage::showEvent(QShowEvent* event) {
    TBasePage::showEvent(event);
    RunGuarded([this] { ShowPending(); });
}

void THomePage::ShowDocument(const QUrl& url, const TBoundedPage& page, const std::optional<TPageFolder>& folder) {
    // Set before the signal, so a slot of DocumentComplete already reads the new address from
    // CurrentUrl.
    currentUrl_ = url;
    webBrowser_->ShowPage(page, url, folder);
    emit DocumentComplete(url);
}

void THomePage::ShowError(const QUrl& url, const QString& reason) {
    // Both texts go into one arg call, which replaces the markers in a single pass; chained calls
    // would take the "%2" of an address holding "%2F" for the second marker. Escaping keeps markup
    // in either text from being read as HTML.
    const QString html = QStringLiteral("<html><body><h2>The page cannot be displayed</h2><p>%1</p><p>%2</p>"
                                        "</body></html>")
                             .arg(url.toString().toHtmlEscaped(), reason.toHtmlEscaped());
    ShowDocument(url, BoundPage(S(html)), std::nullopt);
}

void THomePage::LinkClicked(const QUrl& url) {
    const QUrl target = currentUrl_.resolved(url);
    bool cancel = false;
    WebBrowserBeforeNavigate2(target.toString().toStdString(), cancel);
    if (!cancel)
        Navigate(target);
}

void THomePage::WebBrowserBeforeNavigate2(const std::string& address, bool& cancel) {
    const auto dot = address.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : address.substr(dot);
    if (!SameTextAscii(extension, ".Internal") && !SameTextAscii(extension, ".Execute"))
        return;
    cancel = true;
    std::string name = address;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    const auto cut = name.find_last_of("\\:");
    if (cut != std::string::npos)
        name = name.substr(cut + 1);
    RunInternalLink(name);
}

bool THomePage::IsLinkAction(const std::string& actionName) {
    // The commands say themselves whether a web page may run them (leaving
    // the program, starting programs, options and the sales commands may
    // not).
    for (const TCommandContribution& command : ContributedCommands())
        if (command.WebPageMayRun && SameTextAscii(actionName, command.Name))
            return true;
    return false;
}

// A command's own InternalLink is compared first, with the whole name including its extension. The
// first match ends the search, and without a main window it ends silently.
void THomePage::RunInternalLink(const std::string& linkName) {
    for (const TCommandContribution& command : ContributedCommands())
        if (!command.InternalLink.empty() && SameTextAscii(linkName, command.InternalLink)) {
            if (MainForm)
                MainForm->ExecuteAction(command.Name);
            return;
        }
    if (EndsWithText(linkName, ".Execute")) {
        // "Refresh.Execute" has 15 characters; less the 8 of the suffix, "Refresh" remains.
        const std::string actionName = linkName.substr(0, linkName.size() - std::string(".Execute").size());
        if (MainForm && IsLinkAction(actionName))
            for (QAction* action : MainForm->Actions())
                if (SameTextAscii(action->objectName().toStdString(), actionName)) {
                    // Passes the action's own name, not the link's spelling, which may differ in
                    // case.
                    MainForm->ExecuteAction(action->objectName().toStdString());
                    return;
                }
    }
    // Reached by an unknown name, by a command a page may not run and by an ".Execute" link
    // without a main window; all get the same message.
    ShowInformation(kInternalLinkNotImplemented, this);
}

void THomePage::Print() {
    TBasePage::Print();
    try {
        QPrinter printer(QPrinter::HighResolution);
        bool accepted = false;
        if (PrintDialogHook) {
            accepted = PrintDialogHook(printer);
        } else {
            QPrintDialog dialog(&printer, this);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (accepted)
            webBrowser_->document()->print(&printer);
    } catch (...) {
        // A failed print-out is not reported.
    }
}

void THomePage::RefreshPage() {
    TBasePage::RefreshPage();
    // The address is empty until a first page or error has been shown, and then the home address
    // is asked for again. After an error this retries the address that failed.
    Navigate(currentUrl_.isEmpty() ? QUrl(Q(HomeAddress())) : currentUrl_);
}

void THomePage::DoSelectAll() {
    TBasePage::DoSelectAll();
    webBrowser_->selectAll();
}

} // namespace torvane
