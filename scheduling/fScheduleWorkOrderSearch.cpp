/*
 * Ties the plain text edit search to the work order kind and names the frame.
 */
#include "fScheduleWorkOrderSearch.h"

namespace torvane {

TScheduleWorkOrderSearchFrame::TScheduleWorkOrderSearchFrame(QAction* searchAction, QWidget* parent)
    : TScheduleEditSearchFrame(TScheduleSearchKind::WorkOrder, searchAction, parent) {
    setObjectName("ScheduleWorkOrderSearchFrame");
}

} // namespace torvane
