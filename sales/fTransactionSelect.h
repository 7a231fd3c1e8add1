#pragma once
// TTransactionSelectFrame: the transaction search of the "Transactions" navigation group.
#include "app/shell/fNavigatorBase.h"

namespace torvane {

class TTransactionSelectFrame : public TNavigatorBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTransactionSelectFrame(QWidget* owner = nullptr);
    ~TTransactionSelectFrame() override;
};

} // namespace torvane
