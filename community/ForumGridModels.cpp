/*
 * Supplies the rows of the forum and topic grids and paints their picture cells. RowOf copies a
 * forum or topic into a plain row, with labels and dates already converted, and data answers each
 * role from that row. The delegate depends on two of those roles: kImageRole for the picture
 * number and kPreviewRole for the text of the second line.
 */
#include "ForumGridModels.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "app/kit/AppHelp.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "community/core/ForumLabels.h"
#include "community/core/ForumStamps.h"
#include "community/core/hvForumStructure.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Qt's check role expects a Qt::CheckState; a plain true would read as 1, which is the partly
// checked state.
QVariant CheckState(bool value) { return value ? Qt::Checked : Qt::Unchecked; }

} // namespace

// --- forums -------------------------------------------------------------------------

TForumsModel::TForumsModel(QObject* parent)
    : TRowListModel({"Forum", "Description", "Number of Topics", "Number of Posts", "Locked"}, parent) {}

// The values fill the row by position, so their order must follow TRow.
TForumsModel::TRow TForumsModel::RowOf(const ThvForum& forum) {
    return {ForumLabelText(forum.Name()), ForumLabelText(forum.Description()), forum.NumTopics(), forum.NumPosts(),
            forum.Locked()};
}

QVariant TForumsModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(index))
        return {};
    const TRow& row = RowAt(index);
    // Answered for any column, so the delegate can ask the cell it is painting.
    if (role == kPreviewRole)
        return Q(row.Description);
    // The delegate tests for 37 to swap the picture of a selected row, so a change of this number
    // must be made there too.
    if (role == kImageRole && index.column() == ForumColumn)
        return row.Locked ? 69 : 37;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    // The locked column shows a check box alone: its display role falls to the default below and
    // gives no text.
    if (role == Qt::CheckStateRole && index.column() == ForumLockedColumn)
        return CheckState(row.Locked);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case ForumColumn:
        return Q(row.Name);
    case DescriptionColumn:
        return Q(row.Description);
    case TopicCountColumn:
        // Handed out as a number, so a sort on the value puts 9 before 10.
        return row.NumTopics;
    case PostCountColumn:
        return row.NumPosts;
    default:
        return {};
    }
}

// --- topics -------------------------------------------------------------------------

TTopicsModel::TTopicsModel(QObject* parent)
    : TRowListModel({"Subject", "Author", "Sticky", "Views", "Replies", "Create Date", "Last Reply", "Locked", "Moved"},
                    parent) {}

TTopicsModel::TRow TTopicsModel::RowOf(const ThvTopic& topic) {
    TRow row;
    row.Subject = ForumLabelText(topic.Subject());
    row.Author = ForumLabelText(topic.Author());
    row.Sticky = topic.Sticky();
    row.Priority = topic.Priority();
    row.NumViews = topic.NumViews();
    row.NumReplies = topic.NumReplies();
    row.Created = ForumStampToLocal(topic.CreateDate());
    // A topic without a reply has an empty stamp, which is not converted; LastReply then means
    // nothing, and HasLastReply must be asked first.
    row.HasLastReply = !topic.LastPostDate().empty();
    if (row.HasLastReply)
        row.LastReply = ForumStampToLocal(topic.LastPostDate());
    row.Locked = topic.Locked();
    row.Moved = topic.Moved();
    return row;
}

QVariant TTopicsModel::data(const QModelIndex& index, int role) const {
    if (!HasRow(index))
        return {};
    const TRow& row = RowAt(index);
    if (role == kPreviewRole)
        return Q(row.Author);
    // Sticky wins over priority: a sticky topic of priority 2 gets 70, the same topic not sticky
    // 71, and the rest 68.
    if (role == kImageRole && index.column() == SubjectColumn)
        return row.Sticky ? 70 : row.Priority == 2 ? 71 : 68;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case SubjectColumn:
        return Q(row.Subject);
    case AuthorColumn:
        return Q(row.Author);
    case StickyColumn:
        return row.Sticky;
    case ViewCountColumn:
        return row.NumViews;
    case ReplyCountColumn:
        return row.NumReplies;
    case CreatedColumn:
        return DateTimeOf(row.Created);
    case UpdatedColumn:
        // An empty value leaves the cell blank instead of showing a date that was never set.
        return row.HasLastReply ? QVariant(DateTimeOf(row.LastReply)) : QVariant();
    case TopicLockedColumn:
        // Given as a bool under the display and edit roles; this model answers no check role,
        // unlike the forums' locked column.
        return row.Locked;
    case MovedColumn:
        return row.Moved;
    default:
        return {};
    }
}

// --- drawing ------------------------------------------------------------------------

TForumCellDelegate::TForumCellDelegate(TGridView* grid) : TImageCellDelegate(grid, 0) {}

// With a line height of 18 and a font height of 14 the row is at least 34 high; a taller base hint
// stays.
QSize TForumCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = TImageCellDelegate::sizeHint(option, index);
    // One line for the row, one for its preview.
    size.setHeight(std::max(size.height(), LineHeight(option) + option.fontMetrics.height() + 2));
    return size;
}

void TForumCellDelegate::PaintImageColumn(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    // Only an unlocked forum's 37 changes on selection; a locked forum's 69 and the topics'
    // pictures stay as they are.
    int image = index.data(kImageRole).toInt();
    // A forum's open-folder picture marks the selected row.
    if (image == 37 && selected)
        image = 38;
    PaintImageCell(painter, option, index, image);

    // The preview line, across the cell, in the dark shadow colour.
    const int lineHeight = LineHeight(option);
    // Starts one line below the cell's top and is inset by kIconLeft on both sides: a cell 100
    // wide with an inset of 4 leaves 92, the width the text is elided to.
    const QRect previewRect(option.rect.left() + kIconLeft, option.rect.top() + lineHeight,
                            option.rect.width() - 2 * kIconLeft, option.rect.height() - lineHeight);
    // The view paints its other cells with the same painter, so the pen set here must not outlast
    // this one.
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Dark));
    painter->drawText(previewRect, Qt::AlignLeft | Qt::AlignTop,
                      option.fontMetrics.elidedText(CellText(index.data(kPreviewRole).toString()), Qt::ElideRight,
                                                    previewRect.width()));
    painter->restore();
}

} // namespace torvane
