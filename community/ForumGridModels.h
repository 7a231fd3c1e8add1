#pragma once
// The grid models of the forum page and the topic frames: one row per forum
// or topic, filled in list order, so a row's number is the position of its
// forum or topic in the shown list whatever the grid's sorting. Each row
// keeps the values it was filled with, its texts cut as forum labels
// (ForumLabelText); the preview text (a forum's description, a topic's
// author) is drawn under the row by the cell delegate.
#include <string>
#include <vector>

#include "app/kit/GridTableModel.h"
#include "app/kit/ImageCellDelegate.h"
#include "platform/SysUtils.h"

namespace torvane {

class TGridView;
class ThvForum;
class ThvTopic;

// The role of the text drawn as a row's preview line.
inline constexpr int kPreviewRole = Qt::UserRole + 1;

struct TForumRow {
    std::string Name;
    std::string Description;
    int NumTopics = 0;
    int NumPosts = 0;
    bool Locked = false;
};

class TForumsModel : public TRowListModel<TForumRow> {
    Q_OBJECT
public:
    enum TColumn { ForumColumn, DescriptionColumn, TopicCountColumn, PostCountColumn, ForumLockedColumn, ColumnCount };
    using TRow = TForumRow;

    explicit TForumsModel(QObject* parent = nullptr);
    static TRow RowOf(const ThvForum& forum);

    QVariant data(const QModelIndex& index, int role) const override;
};

struct TTopicRow {
    std::string Subject;
    std::string Author;
    bool Sticky = false;
    int Priority = 0;
    int NumViews = 0;
    int NumReplies = 0;
    TDateTime Created = 0;
    bool HasLastReply = false;
    TDateTime LastReply = 0;
    bool Locked = false;
    bool Moved = false;
};

class TTopicsModel : public TRowListModel<TTopicRow> {
    Q_OBJECT
public:
    enum TColumn {
        SubjectColumn,
        AuthorColumn,
        StickyColumn,
        ViewCountColumn,
        ReplyCountColumn,
        CreatedColumn,
        UpdatedColumn,
        TopicLockedColumn,
        MovedColumn,
        ColumnCount
    };
    using TRow = TTopicRow;

    explicit TTopicsModel(QObject* parent = nullptr);
    // The row of a topic; its dates read as "m/d/yyyy" with an optional
    // time (EConvertError when a date that is not empty cannot be read).
    static TRow RowOf(const ThvTopic& topic);

    QVariant data(const QModelIndex& index, int role) const override;
};

// The image cell of the forum grids (TImageCellDelegate on the first
// column) with a row's preview line under it.
class TForumCellDelegate : public TImageCellDelegate {
    Q_OBJECT
public:
    explicit TForumCellDelegate(TGridView* grid);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void PaintImageColumn(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace torvane
