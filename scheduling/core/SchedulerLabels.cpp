/*
 * Holds the appointment labels as an ordered list of captions and colours that callers address by
 * index. Item does the bounds check that SetCaption and Delete rely on, and EventLabels hands each
 * caller the same list, so a rename or a deletion shows wherever labels are listed.
 */
#include "SchedulerLabels.h"

#include "platform/SysUtils.h"

namespace torvane {

const TEventLabel& TEventLabels::Item(int index) const {
    if (index < 0 || index >= Count())
        throw Exception(Format("Label index out of bounds (%d).", index));
    return labels_[index];
}

void TEventLabels::SetCaption(int index, const std::string& caption) {
    Item(index);
    labels_[index].Caption = caption;
}

void TEventLabels::Delete(int index) {
    // Called for its bounds check alone. Later labels move down by one, so delete several from the
    // highest index down.
    Item(index);
    labels_.erase(labels_.begin() + index);
}

int TEventLabels::IndexOfColor(std::int32_t color) const {
    for (int i = 0; i < Count(); ++i)
        if (labels_[i].Color == color)
            return i;
    return -1;
}

void TEventLabels::Reset() {
    labels_ = {
        {"None", kDefaultLabelColor},          {"Important", LabelRgb(252, 150, 132)},
        {"Business", LabelRgb(132, 158, 228)}, {"Personal", LabelRgb(164, 222, 100)},
        {"Holiday", LabelRgb(228, 230, 212)},  {"Required", LabelRgb(252, 182, 116)},
        {"Travel", LabelRgb(132, 238, 244)},   {"Preparation", LabelRgb(180, 164, 228)},
        {"Birthday", LabelRgb(196, 228, 172)}, {"Anniversary", LabelRgb(244, 212, 132)},
        {"Call", LabelRgb(252, 220, 228)},
    };
}

TEventLabels& EventLabels() {
    static TEventLabels labels;
    return labels;
}

} // namespace torvane
