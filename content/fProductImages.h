#pragma once
// TProductImagesFrame: the "Images" tab: the product's documents in an
// unbound grid (name and date shown) and a preview of the focused one. The
// focused document's local copy in "Product Images/" is fetched from the
// document service when the server's checksum is set and differs from the
// copy's CRC-32. A document shown without a picture has a note saying why;
// a double-click opens the document's copy in the preview page (or says
// that there is none).
#include <QFrame>
#include <cstdint>
#include <string>

#include "content/ProductDetailsContext.h"
#include "content/core/uProductImageFiles.h"

class QLabel;
class QSplitter;
class QStandardItemModel;

namespace torvane {

class TGridView;
class TPictureView;

class TProductImagesFrame : public QFrame {
    Q_OBJECT
public:
    // The grid's columns, in order.
    enum TColumn {
        DocumentIdColumn,
        DocumentNameColumn,
        CreateDateColumn,
        UpdateDateColumn,
        CreatedByColumn,
        UpdatedByColumn,
        LocalFilePathColumn,
        OrderColumn,
        FileNameColumn,
        LocalChecksumColumn,
        RemoteChecksumColumn,
        ColumnCount
    };

    explicit TProductImagesFrame(TProductDetailsContext* context, QWidget* owner = nullptr);

    void ShowImages();
    // Fills grid row RecordIndex from the current rows of ProductDocuments
    // and Documents2.
    void FillRow(int recordIndex);
    void ShowFocusedImage();
    // Fetches the focused row's document into its local path; keeps the old
    // copy and checksum when the service answers false or sends nothing.
    // False when nothing was stored.
    bool DownloadImage();
    // The double-clicked (focused) row's copy in the preview page; a row
    // without a copy is told in a message.
    void OpenFocusedDocument();

    TGridView* DocumentsView() const { return documentsView_; }
    QStandardItemModel* Rows() const { return rows_; }
    TPictureView* PreviewImage32() const { return previewImage_; }
    // Why no picture is shown (hidden while one is).
    QLabel* PreviewNote() const { return previewNote_; }
    TProductImageNote Note() const { return note_; }
    QVariant Cell(int row, TColumn column) const;

private:
    // The current Documents2 row's LocalFilePath: "Product Images/" + id +
    // the extension of its file name, under the application-data folder.
    void SetLocalFilePath();
    void DocumentsViewFocusedRecordChanged();
    int FocusedRow() const;
    void ShowNote(TProductImageNote note, const std::string& fileName);

    TProductDetailsContext* context_;
    QSplitter* previewSplitter_;
    TGridView* documentsView_;
    QStandardItemModel* rows_;
    TPictureView* previewImage_;
    QLabel* previewNote_;
    TProductImageNote note_ = TProductImageNote::None;
    // The file name of the document whose copy the preview is reading.
    std::string loadingFileName_;
};

} // namespace torvane
