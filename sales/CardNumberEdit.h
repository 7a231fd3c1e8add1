#pragma once
// TCardNumberEdit: a card number edit that shows the number masked
// (MaskCardNumber) while it keeps the full number behind it. A number set
// from outside is kept as it is; typing empties the kept number, and leaving
// the edit (or Commit) keeps what was typed and masks it. Focus lost to
// another window or a pop-up is no leaving: the typing goes on.
#include <QLineEdit>
#include <string>

namespace torvane {

class TCardNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCardNumberEdit(QWidget* parent = nullptr);

    // Shows the number masked and keeps it in full.
    void SetCardNumber(const std::string& number);
    // The full number; what callers charge, never the edit's text.
    const std::string& KeptCardNumber() const { return kept_; }
    // Takes a number typed since the last keep, as leaving the edit does.
    void Commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::string kept_;
};

} // namespace torvane
