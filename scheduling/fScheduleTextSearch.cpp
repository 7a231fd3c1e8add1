/*
 * Ties the plain text edit search to the Text kind and names the frame.
 */
#include "fScheduleTextSearch.h"

namespace torvane {

TScheduleTextSearchFrame::TScheduleTextSearchFrame(QAction* searchAction, QWidget* parent)
    : TScheduleEditSearchFrame(TScheduleSearchKind::Text, searchAction, parent) {
    setObjectName("ScheduleTextSearchFrame");
}

} // namespace torvane
