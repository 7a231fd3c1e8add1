#pragma once
// The scheduler's Go to Date dialog: one date, picked from a calendar.
#include <QDialog>

#include "platform/SysUtils.h"

class QDateEdit;

namespace torvane {

class TSchedulerGoToDateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSchedulerGoToDateDialog(TDateTime date, QWidget* parent = nullptr);
    // The chosen day (whole days).
    TDateTime Date() const;

private:
    QDateEdit* dateEdit_ = nullptr;
};

} // namespace torvane
