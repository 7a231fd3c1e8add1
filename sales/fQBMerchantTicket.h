#pragma once
// What the merchant service's two ticket windows share: a header, the
// buttons that open the service's pages in the browser, the ticket memo with
// Paste (enabled while the clipboard holds text; pastes it into the memo)
// and Save (enabled while the memo is not empty; stores, sealed, the memo's
// text exactly as it stands: the service's ticket is the service's own, so
// nothing is trimmed or picked out of it, and the form says above the memo
// that it must hold the ticket alone), and Close.
// TMerchantConnectionForm and TMerchantSessionForm fill in their texts. F1
// shows the form's help.
#include <QDialog>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace torvane {

struct TMerchantTicketFormTexts {
    const char* ObjectName;
    const char* Caption;
    int ClientHeight; // the width is the same for both
    int HelpContext;
    const char* HeaderText; // under the header "QuickBooks Merchant Services"
    const char* TicketLabel;
    const char* TicketKind; // "connection" or "session", in the messages
    const char* ValueName;  // the registry value Save writes
};

class TMerchantTicketForm : public QDialog {
    Q_OBJECT
public:
    ~TMerchantTicketForm() override;

    // The key under HKEY_CURRENT_USER where Save writes.
    void SetRegistryKey(const std::string& key) { registryKey_ = key; }
    // Completes the ticket page's address.
    void SetApplicationId(const std::string& id) { applicationId_ = id; }

    QPlainTextEdit* TicketMemo() const { return TicketMemo_; }
    QAction* PasteAction() const { return PasteAction_; }
    QAction* SaveAction() const { return SaveAction_; }
    QPushButton* CloseButton() const { return CloseButton_; }

    void PasteActionExecute();
    // Stores the memo's text and says whether it was saved, or why not.
    void SaveActionExecute();

protected:
    TMerchantTicketForm(const TMerchantTicketFormTexts& texts, QWidget* parent);

    // Adds an explanation to the body.
    void AddText(const char* text);
    // Adds a button whose click opens one of the service's pages.
    QPushButton* AddPageButton(const char* caption, const char* objectName, std::function<void()> click);
    // Opens the page in the browser; says so when it cannot.
    void OpenPage(const std::string& url);
    // Adds the ticket memo, Paste, Save and Close; the last step of building.
    void AddTicketPart();

    const std::string& ApplicationId() const { return applicationId_; }

private:
    void UpdateActions();

    TMerchantTicketFormTexts texts_;
    std::string registryKey_;
    std::string applicationId_;
    QVBoxLayout* body_ = nullptr;
    QPlainTextEdit* TicketMemo_ = nullptr;
    QAction* PasteAction_ = nullptr;
    QAction* SaveAction_ = nullptr;
    QPushButton* CloseButton_ = nullptr;
};

} // namespace torvane
