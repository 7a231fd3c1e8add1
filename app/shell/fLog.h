#pragma once
// TLogFrame: the method-call log of the main window. A header with the label
// "Click to clear method call log" above a grid with one row per finished
// remote call, newest first: "Method", "Size" (in bytes, shown in words) and
// "Duration" (milliseconds, shown in words), with footers that total the
// sizes and durations and count the calls.
//
// Feed it with AddCall; the main window shows it in its log panel.
#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/MethodCallLog.h"

class QLabel;

namespace torvane {

class TGridView;
class TImageEx;
class TImageList;

// The log's rows as a table for the grid. Display texts in the display
// role; the raw numbers (null when unknown) in the edit role.
class TLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLogModel(TMethodCallLog& log, QObject* parent = nullptr);
    ~TLogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TMethodCallLog& log_;
};

class TLogFrame : public QWidget {
    Q_OBJECT
public:
    // Column design widths; the columns share the grid's width in this ratio.
    static constexpr int kMethodWidth = 307;
    static constexpr int kSizeWidth = 93;
    static constexpr int kDurationWidth = 144;
    // The header image in the main window's 16-pixel list.
    static constexpr int kHeaderImageIndex = 58;

    explicit TLogFrame(QWidget* parent = nullptr);
    ~TLogFrame() override;

    // Adds one finished call as the first row.
    void AddCall(const std::string& method, std::optional<std::int64_t> size, std::optional<std::int64_t> milliseconds);
    // Deletes every row (what a click on the clear label does).
    void ClearLabelClick();

    TMethodCallLog& Log() { return log_; }
    TGridView* LogGrid() const { return grid_; }
    TLogModel* Model() const { return model_; }
    QLabel* ClearLabel() const { return clearLabel_; }

    // The header's image list (the main window's 16-pixel list).
    void SetImages(TImageList* images16);
    // The clear label's colour: the application's link colour.
    void UpdateLinkColor(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitColumns();

    TMethodCallLog log_;
    TLogModel* model_;
    QWidget* header_;
    TImageEx* headerImage_;
    QLabel* clearLabel_;
    TGridView* grid_;
};

} // namespace torvane
