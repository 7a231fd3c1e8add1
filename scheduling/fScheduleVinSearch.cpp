/*
 * Ties the plain text edit search to the VIN kind and names it.
 */
#include "fScheduleVinSearch.h"

namespace torvane {

TScheduleVinSearchFrame::TScheduleVinSearchFrame(QAction* searchAction, QWidget* parent)
    : TScheduleEditSearchFrame(TScheduleSearchKind::Vin, searchAction, parent) {
    setObjectName("ScheduleVinSearchFrame");
}

} // namespace torvane
