#pragma once
// TDocumentsInfoFrame: the "Documents" sheet of the vehicle information
// page, the catalogue's document browse frame for one vehicle.
#include "content/fDocuments.h"

namespace torvane {

class TDocumentsInfoFrame : public TDocumentsBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDocumentsInfoFrame(QWidget* owner = nullptr);
};

} // namespace torvane
