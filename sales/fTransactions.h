#pragma once
// TTransactionsPage: the "Browse Transactions" page.
#include "app/shell/fBase.h"

namespace torvane {

class TTransactionsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTransactionsPage(QWidget* owner = nullptr);
    ~TTransactionsPage() override;
};

} // namespace torvane
