#pragma once
// TDocumentsPage: the "Document Browse" page of the document library.
#include "app/shell/fBase.h"

namespace torvane {

class TDocumentsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDocumentsPage(QWidget* owner = nullptr);
    ~TDocumentsPage() override;
};

} // namespace torvane
