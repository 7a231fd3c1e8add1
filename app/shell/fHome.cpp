#include "fHome.h"

#include <QAction>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <array>

#include "utils/widgets/QtText.h"
#include "app/kit/TaskDialog.h"
#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "platform/SysUtils.h"
#include "platform/TorvaneConfig.h"
#include "remote/users/hvSessionManager.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace torvane {

std::function<bool(QPrinter& printer)> THomePage::PrintDialogHook;

namespace {


// The commands a web page may run: those that open a page or an area,
// select or browse vehicles, or check for updates. Leaving the program,
// starting programs, options and the sales commands are not among them.
constexpr std::array<const char*, 16> kLinkActions = {
    "HomePageAction",      "SelectVehicleAction", "BrowseVehiclesAction",    "DisplayInfoAction",
    "QuickSearchAction",   "BackAction",          "ForwardAction",           "ViewDocumentsAction",
    "ViewProductsAction",  "ViewManufacturersAction", "InstallsAction",      "CommunityAction",
    "SolversAction",       "SchedulingAction",    "OrganizeFavoritesAction", "UpdatesAction",
};

bool EndsWithText(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && SameTextAscii(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

THomePage::THomePage(QWidget* owner) : TBasePage(owner) {
    setObjectName("HomePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(this);
    holder->setObjectName("HolderPanel");
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder);
    webBrowser_ = new TWebBrowserEx(holder);
    webBrowser_->setObjectName("WebBrowser");
    webBrowser_->SetShowContextMenu(false);
    webBrowser_->SetShow3DBorder(false);
    holderLayout->addWidget(webBrowser_);
    network_ = new QNetworkAccessManager(this);
    connect(webBrowser_, &QTextBrowser::anchorClicked, this, &THomePage::LinkClicked);
    Navigate(QUrl(Q(HomeAddress())));
}

THomePage::~THomePage() {
    if (reply_)
        reply_->abort();
}

std::string THomePage::HomeAddress() {
    if (ApplicationData && ApplicationData->HasSwitch(kSwitchLocalHomepage))
        return QUrl::fromLocalFile(Q(GetProgramFolder() + "Homepage/Home.htm")).toString().toStdString();
    std::string path;
    if (ApplicationData)
        if (ThvSessionManager* session = ApplicationData->GetSessionManager())
            path = session->LoginResult()->HomepagePath;
    if (path.empty())
        path = "qar/";
    const std::string host = TorvaneConfig::Current().GetOr(TorvaneConfig::kContentHost, "");
    return "http://" + host + "/client_homes/2/" + path + "index.asp";
}

void THomePage::Navigate(const QUrl& url) {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            ShowError(url, "The file could not be opened.");
            return;
        }
        ShowDocument(url, QString::fromUtf8(file.readAll()));
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        ShowError(url, "The address is not a web page.");
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        if (reply_ == reply)
            reply_ = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            ShowError(url, reply->errorString());
            return;
        }
        ShowDocument(reply->url(), QString::fromUtf8(reply->readAll()));
    });
}

void THomePage::ShowDocument(const QUrl& url, const QString& html) {
    currentUrl_ = url;
    webBrowser_->document()->setBaseUrl(url);
    webBrowser_->setHtml(html);
    emit DocumentComplete(url);
}

void THomePage::ShowError(const QUrl& url, const QString& reason) {
    currentUrl_ = url;
    webBrowser_->setHtml(QStringLiteral("<html><body><h2>The page cannot be displayed</h2><p>%1</p><p>%2</p>"
                                        "</body></html>")
                             .arg(url.toString().toHtmlEscaped(), reason.toHtmlEscaped()));
    emit DocumentComplete(url);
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
    for (const char* allowed : kLinkActions)
        if (SameTextAscii(actionName, allowed))
            return true;
    return false;
}

void THomePage::RunInternalLink(const std::string& linkName) {
    if (SameTextAscii(linkName, "VEHICLE_SELECTION.INTERNAL")) {
        if (MainForm)
            MainForm->ExecuteAction("SelectVehicleAction");
        return;
    }
    if (SameTextAscii(linkName, "AUTO_UPDATE.INTERNAL")) {
        if (MainForm)
            MainForm->ExecuteAction("UpdatesAction");
        return;
    }
    if (EndsWithText(linkName, ".Execute")) {
        const std::string actionName = linkName.substr(0, linkName.size() - std::string(".Execute").size());
        if (MainForm && IsLinkAction(actionName))
            for (QAction* action : MainForm->Actions())
                if (SameTextAscii(action->objectName().toStdString(), actionName)) {
                    MainForm->ExecuteAction(action->objectName().toStdString());
                    return;
                }
    }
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
    Navigate(currentUrl_.isEmpty() ? QUrl(Q(HomeAddress())) : currentUrl_);
}

void THomePage::DoSelectAll() {
    TBasePage::DoSelectAll();
    webBrowser_->selectAll();
}

} // namespace torvane
