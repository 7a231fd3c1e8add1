#pragma once
// TDocumentCategoriesFrame: the document category tree of the "Documents" navigation group.
#include "navigation/fCategoriesBase.h"

namespace torvane {

class TDocumentCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDocumentCategoriesFrame(QWidget* owner = nullptr);
    ~TDocumentCategoriesFrame() override;
};

} // namespace torvane
