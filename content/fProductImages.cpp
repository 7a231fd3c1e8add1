/*
 * Lists a product's documents in a grid and previews the focused one. ShowImages copies the linked
 * ProductDocuments and Documents2 records into a separate item model; focus, preview, download and
 * opening then read that model and no longer the tables. A focus change runs ShowFocusedImage,
 * which downloads the file if the checksums call for it and hands its path to the picture view,
 * whose Loaded signal later tells whether it could be shown. Picture and note take turns beside
 * the grid, so showing one goes with hiding the other.
 */
#include "content/fProductImages.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cmath>

#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/UpdatesOffScope.h"
#include "content/PictureView.h"
#include "content/core/uProductImageFiles.h"
#include "content/tables/uClientBusinessLogic.h"
#include "guide/core/hvCatalogueServiceLoaders.h"
#include "platform/data/DAMemDataTable.h"
#include "utils/CRC32.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Indexed by TColumn: the captions must keep the enum's order and number ColumnCount, because the
// constructor reads one for each column.
const char* const kCaptions[] = {"Document Id", "Document Name",  "Create Date",     "Date Modified",
                                 "Created By",  "Updated By",     "Local File Path", "Order",
                                 "File Name",   "Local Checksum", "Remote Checksum"};

QVariant ImageDateValue(TDateTime value) {
    if (value == 0)
        return {};
    const double days = std::floor(value);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    const int msecs = static_cast<int>(std::lround((value - days) * 86400000.0));
    // Just before midnight the rounding can reach 86400000, which addMSecs would wrap to 00:00 of
    // the same day; the cap holds it at 23:59:59.999.
    return QDateTime(date, QTime(0, 0).addMSecs(std::min(msecs, 86399999)));
}

} // namespace

TProductImagesFrame::TProductImagesFrame(TProductDetailsContext* context, QWidget* owner)
    : QFrame(owner), context_(context) {
    setObjectName(QStringLiteral("ProductImagesFrame"));
    rows_ = new QStandardItemModel(0, ColumnCount, this);
    for (int column = 0; column < ColumnCount; ++column)
        rows_->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(kCaptions[column]));

    previewSplitter_ = new QSplitter(Qt::Horizontal, this);
    previewSplitter_->setObjectName(QStringLiteral("PreviewSplitter"));
    documentsView_ = new TGridView(previewSplitter_);
    documentsView_->setObjectName(QStringLiteral("DocumentsView"));
    SetupGridView(documentsView_, false);
    documentsView_->SetSourceModel(rows_);
    // Header clicks must not reorder the rows: their order is the one ShowImages sets from
    // OrderColumn.
    documentsView_->setSortingEnabled(false);
    documentsView_->header()->setSectionsClickable(false);
    // The hidden columns are storage: the id, path, file name and checksums are read back from
    // them through Cell.
    for (int column = 0; column < ColumnCount; ++column)
        documentsView_->setColumnHidden(column, column != DocumentNameColumn && column != UpdateDateColumn);
    previewImage_ = new TPictureView(previewSplitter_);
    previewImage_->setObjectName(QStringLiteral("PreviewImage32"));
    previewImage_->SetSmooth(false);
    previewImage_->setMinimumWidth(266);
    previewNote_ = new QLabel(previewSplitter_);
    previewNote_->setObjectName(QStringLiteral("PreviewNote"));
    previewNote_->setWordWrap(true);
    previewNote_->setAlignment(Qt::AlignCenter);
    previewNote_->setMargin(12);
    previewNote_->setMinimumWidth(266);
    previewSplitter_->addWidget(documentsView_);
    previewSplitter_->addWidget(previewImage_);
    previewSplitter_->addWidget(previewNote_);
    previewSplitter_->setStretchFactor(0, 1);
    previewSplitter_->setStretchFactor(1, 0);
    previewSplitter_->setStretchFactor(2, 0);
    previewImage_->hide();
    previewNote_->hide();
    // The answer comes after ShowFocusedImage has set its own note, so a failed load swaps the
    // picture for a note here, with the name kept in loadingFileName_.
    connect(previewImage_, &TPictureView::Loaded, this, [this](bool shown) {
        if (!shown) {
            previewImage_->hide();
            ShowNote(TProductImageNote::NotAPicture, loadingFileName_);
        }
    });
    connect(documentsView_, &QAbstractItemView::doubleClicked, this, Guarded([this](const QModelIndex& index) {
                if (index.isValid())
                    OpenFocusedDocument();
            }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewSplitter_);
    // Connected after SetSourceModel, because giving a Qt item view a model also gives it a new
    // selection model, and a connection to the former one would hear nothing.
    connect(documentsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TProductImagesFrame::DocumentsViewFocusedRecordChanged);
}

QVariant TProductImagesFrame::Cell(int row, TColumn column) const {
    return rows_->index(row, column).data(Qt::EditRole);
}

// Maps the view's current index back to the model, so the row number fits Cell even when the view
// shows the rows in another order; -1 when nothing is focused.
int TProductImagesFrame::FocusedRow() const {
    const QModelIndex current = documentsView_->MapToSource(documentsView_->currentIndex());
    return current.isValid() ? current.row() : -1;
}

void TProductImagesFrame::ShowImages() {
    TDAMemDataTable* links = context_->Tables.ProductDocuments;
    TDAMemDataTable* details = context_->Tables.Documents2;
    {
        TWaitScope wait;
        const TUpdatesOffScope update(documentsView_);
        // Emptied first, so that missing or closed tables leave an empty grid and no value of the
        // former product survives in a reused row.
        rows_->setRowCount(0);
        if (links && details && links->Active() && details->Active()) {
            auto& productDocuments = InterfaceCast<IhvProductDocuments>(*links);
            rows_->setRowCount(productDocuments.GetRecordCount());
            productDocuments.First();
            // Each row's document gets the path of its local copy just before
            // the row is filled: a detail fetched again for its master row
            // would have lost a path set earlier (it is never sent).
            for (int row = 0; row < rows_->rowCount(); ++row) {
                SetLocalFilePath();
                FillRow(row);
                productDocuments.Next();
            }
        }
        // The explicit call is needed because sorting by the user is off; it runs once the rows
        // have their order values.
        documentsView_->sortByColumn(OrderColumn, Qt::AscendingOrder);
    }
    for (int column = 0; column < ColumnCount; ++column)
        if (!documentsView_->isColumnHidden(column))
            documentsView_->resizeColumnToContents(column);
    // Focusing the first row shows its picture; an empty grid hides it.
    TGridServices::FocusFirstDataRow(documentsView_);
    if (FocusedRow() < 0)
        ShowFocusedImage();
}

void TProductImagesFrame::SetLocalFilePath() {
    auto& documents = InterfaceCast<IhvDocuments>(*context_->Tables.Documents2);
    // A link without a document record has nothing to edit, and its grid row keeps an empty path.
    if (documents.IsEmpty())
        return;
    documents.Edit();
    documents.SetLocalFilePathValue(
        ProductImageLocalPath(context_->AppDataFolder, documents.GetDocumentIdValue(), documents.GetFileNameValue()));
    documents.Post();
}

// RecordIndex only names the target row. The caller must already have moved ProductDocuments to
// the matching record and run SetLocalFilePath, or the path column gets whatever the record held
// before.
void TProductImagesFrame::FillRow(int recordIndex) {
    auto& productDocuments = InterfaceCast<IhvProductDocuments>(*context_->Tables.ProductDocuments);
    auto& documents = InterfaceCast<IhvDocuments>(*context_->Tables.Documents2);
    const auto set = [&](TColumn column, const QVariant& value) {
        rows_->setData(rows_->index(recordIndex, column), value, Qt::EditRole);
    };
    set(DocumentIdColumn, productDocuments.GetDocumentIdValue());
    set(OrderColumn, productDocuments.GetOrderValue());
    // The row then has just its id and order. Both checksums read as 0, so no download is tried,
    // and the empty path leads to the NoFile note.
    if (documents.IsEmpty())
        return;
    set(DocumentNameColumn, Q(documents.GetDocumentNameValue()));
    set(CreateDateColumn, ImageDateValue(documents.GetCreateDateValue()));
    set(UpdateDateColumn, ImageDateValue(documents.GetUpdateDateValue()));
    set(CreatedByColumn, Q(documents.GetCreatedByValue()));
    set(UpdatedByColumn, Q(documents.GetUpdatedByValue()));
    set(FileNameColumn, Q(documents.GetFileNameValue()));
    set(LocalFilePathColumn, Q(documents.GetLocalFilePathValue()));
    set(RemoteChecksumColumn, QVariant::fromValue<qlonglong>(documents.GetFileChecksumValue()));
    set(LocalChecksumColumn, QVariant::fromValue<qlonglong>(documents.GetLocalChecksumValue()));
}

void TProductImagesFrame::DocumentsViewFocusedRecordChanged() { ShowFocusedImage(); }

// The file on disk has the last word: after a failed download an older copy is still shown. Only
// when there is no file does the note matter, NotFetched if the download failed and NoFile
// otherwise.
void TProductImagesFrame::ShowFocusedImage() {
    TWaitScope wait;
    const int row = FocusedRow();
    bool shown = false;
    TProductImageNote note = TProductImageNote::None;
    std::string fileName;
    if (row >= 0) {
        fileName = S(Cell(row, FileNameColumn).toString());
        const qlonglong remote = Cell(row, RemoteChecksumColumn).toLongLong();
        const qlonglong local = Cell(row, LocalChecksumColumn).toLongLong();
        // The short circuit keeps DownloadImage from running unless the checksums ask for it.
        const bool fetched = !ProductImageNeedsDownload(remote, local) || DownloadImage();
        const QString path = Cell(row, LocalFilePathColumn).toString();
        // Read on a worker; one that is no picture gets its note then.
        shown = !path.isEmpty() && QFile::exists(path);
        if (shown) {
            // Set before the load starts, since the Loaded handler needs the name if the file
            // proves to be no picture.
            loadingFileName_ = fileName;
            previewImage_->LoadFromFile(path);
        } else {
            note = fetched ? TProductImageNote::NoFile : TProductImageNote::NotFetched;
        }
    }
    if (!shown)
        previewImage_->Clear();
    previewImage_->setVisible(shown);
    ShowNote(note, fileName);
}

void TProductImagesFrame::ShowNote(TProductImageNote note, const std::string& fileName) {
    // Kept besides the label's text because OpenFocusedDocument reuses the reason in its message.
    note_ = note;
    // The file name is the server's: shown as plain text.
    SetLiteralText(*previewNote_, Q(ProductImageNoteText(note, fileName)));
    previewNote_->setVisible(note != TProductImageNote::None);
}

bool TProductImagesFrame::DownloadImage() {
    const int row = FocusedRow();
    if (row < 0)
        return false;
    const auto documentId = static_cast<std::int32_t>(Cell(row, DocumentIdColumn).toInt());
    const std::string path = S(Cell(row, LocalFilePathColumn).toString());
    if (path.empty())
        return false;
    bool hasDocument = false;
    std::string bytes;
    const bool answered =
        ThvDocumentServiceLoader::GetDocumentById(context_->SessionManager, documentId, hasDocument, bytes);
    // The tests run in this order so that the old file is replaced only once a document has
    // arrived. A failure leaves the checksum cell as it was, so focusing the row again makes
    // another attempt.
    if (!answered || !hasDocument || !ReplaceFileContents(path, bytes))
        return false;
    // Taken from the stored file, not copied from the server's value: a copy that still differs is
    // fetched again at the next focus.
    rows_->setData(rows_->index(row, LocalChecksumColumn), QVariant::fromValue<qlonglong>(GetFileCRC32(path)),
                   Qt::EditRole);
    return true;
}

void TProductImagesFrame::OpenFocusedDocument() {
    const int row = FocusedRow();
    if (row < 0)
        return;
    const QString path = Cell(row, LocalFilePathColumn).toString();
    if (!path.isEmpty() && QFile::exists(path)) {
        if (context_->ShowInPreview)
            context_->ShowInPreview(S(path));
        return;
    }
    // Reached only when no copy is on disk, so a NotFetched reason is carried over and the other
    // notes, even None for a file deleted since its preview, become NoFile.
    const TProductImageNote note = note_ == TProductImageNote::NotFetched ? note_ : TProductImageNote::NoFile;
    ShowInformation(ProductImageNoteText(note, S(Cell(row, FileNameColumn).toString())), this);
}

} // namespace torvane
