#include "fSchedule.h"

#include "app/shell/CaptionPage.h"

namespace torvane {

TSchedulePage::TSchedulePage(QWidget* owner) : TBasePage(owner) { LayOutCaptionOnly(this, "Install Schedule"); }

TSchedulePage::~TSchedulePage() = default;

} // namespace torvane
