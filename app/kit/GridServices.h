#pragma once
// Grid services the pages share: the user's grid layouts kept per grid in
// "GridViews/" below the application-data folder (guarded by a revision
// setting per grid), the customisation switch, the watermark picture, the
// drawing of search hits, the first data row and the look of group boxes.
//
// Layout files: "<Name>View.dat" (INI text: columns by caption with their
// position, width, visibility and footer summary, the sort and the footer's
// visibility) and "<Name>Filter.dat" (JSON: the column filters).
#include "utils/widgets/CellTextDelegate.h"
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QRect;
class QWidget;

namespace torvane {

class TGridView;
class TkbxSettings;
class TLookAndFeelController;

inline constexpr const char* kGridResetMessage =
    "Your %s data grid customizations have been reset to reflect newly added data grid columns.";

// One run of a cell's text: a search hit or the text around hits.
struct THighlightRun {
    std::string Text;
    bool Hit = false;
};
// Splits a cell's text at every occurrence of the search text (found
// without regard to ASCII case); hits keep the cell's own capitals.
std::vector<THighlightRun> SplitHighlightedText(const std::string& searchText, const std::string& cellText);

// The colours of a highlighted cell.
struct THighlightColors {
    QColor Normal;
    QColor Hit;
};
THighlightColors HighlightColors(const QPalette& palette, bool selected, bool gridFocused);

// Draws the cell text left to right in Rect, hits in the hit colour: blue
// on unselected rows, yellow on a selected row while the grid has the
// focus, the tooltip background colour on a selected row otherwise.
void DrawHighlightedText(TGridView* view, QPainter& canvas, bool selected, const QRect& rect,
                         const std::string& searchText, const std::string& cellText);
// Paints a cell as the style does, but its text with the search hits drawn
// by DrawHighlightedText. Item: the cell's option as the delegate's
// initStyleOption filled it.
void PaintHighlightedCell(TGridView* view, QPainter& painter, QStyleOptionViewItem item, const std::string& searchText);

// Fills Bitmap with the window colour and draws Graphic with its
// bottom-right corner BottomMargin and RightMargin pixels in from the
// bitmap's bottom-right corner; a null graphic draws nothing.
void DrawWatermark(const QPixmap& graphic, QImage& bitmap, int bottomMargin, int rightMargin,
                   const QColor& windowColor);

// A cell delegate that draws the grid's incremental-search text (or a
// search text of its own) highlighted.
class THighlightDelegate : public TCellTextDelegate {
    Q_OBJECT
public:
    explicit THighlightDelegate(TGridView* grid);
    // Empty: the grid's incremental-search text.
    void SetSearchText(const std::string& text) { searchText_ = text; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TGridView* grid_;
    std::string searchText_;
};

// Pictures of any size, by index (the watermark pictures).
class TImageCollection {
public:
    int Add(const QPixmap& picture);
    // Puts the picture at index, the collection growing with null pictures
    // up to it.
    void Set(int index, const QPixmap& picture);
    // Puts at index a picture made by make when first asked for: a page
    // opened pays only for its own picture, not for every page's.
    void SetMade(int index, std::function<QPixmap()> make);
    int Count() const { return static_cast<int>(pictures_.size()); }
    // A null picture outside the collection.
    QPixmap Image(int index) const;

private:
    struct TPicture {
        QPixmap Picture;
        std::function<QPixmap()> Make;
    };
    TPicture* Slot(int index);

    mutable std::vector<TPicture> pictures_;
};

class TGridServices {
public:
    // AppDataFolder ends in "/".
    TGridServices(TkbxSettings& settings, std::string appDataFolder);
    ~TGridServices();
    TGridServices(const TGridServices&) = delete;
    TGridServices& operator=(const TGridServices&) = delete;

    // Set when the user restored the default settings at this start: no
    // stored layout is applied in this run.
    void SetDefaultsRestored(bool restored) { defaultsRestored_ = restored; }

    // The watermark pictures.
    TImageCollection& ImageCollection() { return images_; }

    std::string GridViewsFolder() const { return appDataFolder_ + "GridViews/"; }

    // Only with "AdvancedGrids" on and no restored defaults: with a stored
    // revision (setting RevisionKey) other than Revision it tells the user
    // the layout was reset and loads nothing; otherwise applies the stored
    // layout and filter files when they exist.
    void LoadGridLayout(TGridView* view, const std::string& name, const std::string& displayName,
                        const std::string& revision, const std::string& revisionKey);
    // Always: rewrites both files and stores Revision under RevisionKey
    // (when given). False when a file could not be written.
    bool SaveGridLayout(TGridView* view, const std::string& name, const std::string& revision,
                        const std::string& revisionKey);

    // Column filtering and moving on or off (the grids show no group-by box).
    static void SetGridCustomizing(TGridView* view, bool enabled);
    // Shows picture ImageIndex of the image collection as the grid's
    // watermark (none for an index outside the collection).
    void PaintGridWatermark(TGridView* grid, int imageIndex);
    static void FocusFirstDataRow(TGridView* view);
    // Group boxes below Container: flat in the Office 2003 kind without a
    // skin, the global look otherwise.
    static void ApplyGroupBoxStyle(QWidget* container, const TLookAndFeelController& look);

private:
    TkbxSettings& settings_;
    std::string appDataFolder_;
    bool defaultsRestored_ = false;
    TImageCollection images_;
};

} // namespace torvane
