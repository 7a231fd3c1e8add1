#include "app/kit/GridTableModel.h"

#include <cmath>

namespace torvane {

TGridTableModel::TGridTableModel(std::vector<const char*> captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)) {}

int TGridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int TGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant TGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < static_cast<int>(captions_.size()) ? QVariant(captions_[section]) : QVariant();
}

QVariant TGridTableModel::DateValueOf(TDateTime value) {
    if (value == 0)
        return {};
    const QDateTime at = DateTimeOf(value);
    if (at.time() == QTime(0, 0))
        return at.date();
    return at;
}

QDateTime TGridTableModel::DateTimeOf(TDateTime value) {
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch.addMSecs(static_cast<qint64>(std::llround(value * 86400000.0)));
}

} // namespace torvane
