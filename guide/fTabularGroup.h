#pragma once
// TTabularGroupFrame: one group of a tabular category: a header with the
// group's caption and an expand button over a small grid whose rows and
// columns come from the group's layout (TabularGroupContent.h). The frame is
// as high as its content; it asks its information frame for a refit
// (message 0x809 to the main window) after it took a group and whenever it
// is collapsed, expanded, resized or a column changes width.
//
// A group's records are filled into the grid (and its columns fitted to
// them) only when they are first needed: the information frame fills the
// groups in sight, a group whose records or column captions break into lines
// is filled to be measured, and the grid getting the focus fills its group.
// Until then a group of one-line records is as high as its rows times one
// record plus the column header, as another group measured them, and has no
// grid yet: the grid, its proxy and model are made when the group is filled
// (or the grid is asked for), since making them costs more than the rest of
// the frame.
#include <QFont>
#include <QHash>
#include <QModelIndex>
#include <QString>

#include "app/shell/fBase.h"
#include "guide/TabularGroupContent.h"

class QStandardItemModel;
class QToolButton;

namespace torvane {

class ITabularInfoFrame;
class TGridView;
class THeaderPanel;

// What a filled group of one-line records with one-line column captions
// measured: a record with its separator, and the grid's parts around the
// records (the column header, the frame).
struct TTabularRecordMeasure {
    int RecordHeight = -1;
    int GridChrome = 0;
    bool Known() const { return RecordHeight > 0; }
};

class TTabularGroupFrame : public TBasePage {
    Q_OBJECT
public:
    // The grid's columns: the hidden order, the row captions, then one per
    // shown column of the layout.
    static constexpr int kOrderColumn = 0;
    static constexpr int kCaptionColumn = 1;
    static constexpr int kFirstDataColumn = 2;
    static constexpr int kHeaderHeight = 25;
    static constexpr int kBestFitMaxWidth = 200;
    // The raw text (an attribute id or a static text) of a data cell.
    static constexpr int kRawTextRole = Qt::UserRole + 1;

    Q_INVOKABLE explicit TTabularGroupFrame(QWidget* owner = nullptr);
    ~TTabularGroupFrame() override;

    // The information frame whose groups the main window refits.
    void SetInfoFrame(ITabularInfoFrame* frame) { FInfoFrame = frame; }

    // Takes the group: its caption and columns at once, its records on the
    // first EnsureFilled; a group without columns or rows shows only its
    // header. Hidden when blank removal left nothing to show.
    void LoadGroup(const TTabularGroupLayout& layout);
    // Fills the grid with the group's records and fits its columns, once
    // per LoadGroup.
    void EnsureFilled();
    bool Filled() const { return FFilled; }
    // The frame's height becomes its header's plus, when expanded, the
    // grid's content. A group of one-line records and column captions not
    // yet filled takes its rows times the measured record plus the grid's
    // parts around them when Measure is known; any other group is filled
    // first and measured.
    void FitToContent(const TTabularRecordMeasure& measure = {});
    // What the last fit measured in a filled group of one-line records and
    // column captions; unknown when it measured none.
    const TTabularRecordMeasure& RecordMeasure() const { return FRecordMeasure; }
    // Focuses the first data cell of the first record.
    void FocusFirstCell();
    // White header, black grid lines, no expand button.
    void SetPrintMode();
    bool PrintMode() const { return FPrintMode; }
    // Posts message 0x809 for the information frame.
    void RequestRefit();
    bool Expanded() const;
    void SetExpanded(bool expanded);

    // Best fit of every column, the row captions last, within the grid.
    void ApplyBestFit();
    // Forgets the focused cell and the selection.
    void ClearFocusedCell();
    // The raw text of a cell of the grid (an index of the grid's view).
    QString RawText(const QModelIndex& index) const;
    // The attribute id a cell's raw text names; -1 when none.
    std::int32_t AttributeIdAt(const QModelIndex& index) const;

    const TTabularGroupLayout& Layout() const { return FLayout; }
    THeaderPanel* HeaderPanel() const { return FHeaderPanel; }
    QToolButton* ExpandButton() const { return FExpandButton; }
    // The grid and its model, made (empty until filled) when first asked for.
    TGridView* TabularGrid() const;
    QStandardItemModel* TabularView() const;
    // Whether the grid has been made.
    bool HasGrid() const { return FTabularGrid != nullptr; }

signals:
    // The grid's focused cell changed.
    void FocusedCellChanged(TTabularGroupFrame* frame);
    // The grid received the focus.
    void GridEntered(TTabularGroupFrame* frame);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the grid below the header, its columns set up for the group.
    void MakeGrid();
    // The grid's columns for the group; no records.
    void SetUpColumns();
    void FillRecords();
    int ContentWidth(int column) const;
    // The record's height as the grid lays it out.
    int MeasuredRecordHeight(int record) const;
    bool IsImageCell(const QModelIndex& index) const;
    void TabularViewCellClick(const QModelIndex& index);
    void TabularViewMouseUp(const QPoint& position);

    THeaderPanel* FHeaderPanel = nullptr;
    QToolButton* FExpandButton = nullptr;
    TGridView* FTabularGrid = nullptr;
    QStandardItemModel* FTabularView = nullptr;
    ITabularInfoFrame* FInfoFrame = nullptr;
    TTabularGroupLayout FLayout;
    bool FFitting = false;
    bool FPrintMode = false;
    bool FFilled = false;
    bool FOneLineRecords = true;
    TTabularRecordMeasure FRecordMeasure;
    // The widths of the texts measured with FMeasuredFont: a text repeats
    // over the rows and every resize fits the columns again.
    mutable QHash<QString, int> FTextWidths;
    mutable QFont FMeasuredFont;
};

} // namespace torvane
