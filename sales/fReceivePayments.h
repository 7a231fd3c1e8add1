#pragma once
// TReceivePaymentsForm: "Receive Payments", the apply-payments frame in a
// window of its own. Done closes it; closing with an entry not applied asks
// whether to apply it first, and the window stays open when nothing was
// saved or the user cancels.
#include <QDialog>

namespace torvane {

class TApplyPaymentsFrame;

class TReceivePaymentsForm : public QDialog {
    Q_OBJECT
public:
    explicit TReceivePaymentsForm(QWidget* parent = nullptr);
    ~TReceivePaymentsForm() override;

    TApplyPaymentsFrame* Frame() const { return frame_; }
    // Whether the window may close (the save question answered).
    bool FormCloseQuery();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TApplyPaymentsFrame* frame_;
    bool closing_ = false;
};

} // namespace torvane
