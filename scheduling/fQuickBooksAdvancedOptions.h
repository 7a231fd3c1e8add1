#pragma once
// TQuickBooksAdvancedOptions: what the program does when the accounting
// package is not running ("QBPrompt"), whether it keeps a connection open in
// the background ("KeepQBOpen") and whether schedule information goes into
// work-order memos ("UpdateWorkOrders", offered only when the package
// accepts qbXML 3.0).
#include "app/options/fOptionsBase.h"

class QCheckBox;
class QComboBox;

namespace torvane {

class TQuickBooksAdvancedOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQuickBooksAdvancedOptions(QWidget* owner = nullptr);

    // Asks the shared connection whether the package accepts qbXML 3.0 and
    // enables the memo box by the answer. Raises the connection's error (a
    // stored company file that is gone); the page then does not open.
    void ProbeConnection();

    bool SaveOptions() override;
    bool IsModified() override;
    int GetHelpContext() override { return HelpContext(); }

    QComboBox* PromptComboBox() const { return promptComboBox_; }
    QCheckBox* KeepOpenCheckBox() const { return keepOpenCheckBox_; }
    QCheckBox* UpdateWorkOrdersCheckBox() const { return updateWorkOrdersCheckBox_; }

private:
    QComboBox* promptComboBox_ = nullptr;
    QCheckBox* keepOpenCheckBox_ = nullptr;
    QCheckBox* updateWorkOrdersCheckBox_ = nullptr;
};

inline constexpr int kQuickBooksAdvancedOptionsHelpContext = 56;

} // namespace torvane
