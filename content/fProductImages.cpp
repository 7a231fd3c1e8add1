#include "content/fProductImages.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cmath>

#include "app/kit/GridHelpers.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/UpdatesOffScope.h"
#include "content/PictureView.h"
#include "content/core/uProductImageFiles.h"
#include "content/tables/uClientBusinessLogic.h"
#include "guide/core/hvCatalogueServiceLoaders.h"
#include "platform/data/DAMemDataTable.h"
#include "utils/CRC32.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

const char* const kCaptions[] = {"Document Id", "Document Name",  "Create Date",     "Date Modified",
                                 "Created By",  "Updated By",     "Local File Path", "Order",
                                 "File Name",   "Local Checksum", "Remote Checksum"};

QVariant ImageDateValue(TDateTime value) {
    if (value == 0)
        return {};
    const double days = std::floor(value);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    const int msecs = static_cast<int>(std::lround((value - days) * 86400000.0));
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
    documentsView_->setSortingEnabled(false);
    documentsView_->header()->setSectionsClickable(false);
    for (int column = 0; column < ColumnCount; ++column)
        documentsView_->setColumnHidden(column, column != DocumentNameColumn && column != UpdateDateColumn);
    previewImage_ = new TPictureView(previewSplitter_);
    previewImage_->setObjectName(QStringLiteral("PreviewImage32"));
    previewImage_->SetSmooth(false);
    previewImage_->setMinimumWidth(266);
    previewSplitter_->addWidget(documentsView_);
    previewSplitter_->addWidget(previewImage_);
    previewSplitter_->setStretchFactor(0, 1);
    previewSplitter_->setStretchFactor(1, 0);
    previewImage_->hide();
    connect(previewImage_, &TPictureView::Loaded, this, [this](bool shown) {
        if (!shown)
            previewImage_->hide();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewSplitter_);
    connect(documentsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TProductImagesFrame::DocumentsViewFocusedRecordChanged);
}

QVariant TProductImagesFrame::Cell(int row, TColumn column) const {
    return rows_->index(row, column).data(Qt::EditRole);
}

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
    if (documents.IsEmpty())
        return;
    documents.Edit();
    documents.SetLocalFilePathValue(
        ProductImageLocalPath(context_->AppDataFolder, documents.GetDocumentIdValue(), documents.GetFileNameValue()));
    documents.Post();
}

void TProductImagesFrame::FillRow(int recordIndex) {
    auto& productDocuments = InterfaceCast<IhvProductDocuments>(*context_->Tables.ProductDocuments);
    auto& documents = InterfaceCast<IhvDocuments>(*context_->Tables.Documents2);
    const auto set = [&](TColumn column, const QVariant& value) {
        rows_->setData(rows_->index(recordIndex, column), value, Qt::EditRole);
    };
    set(DocumentIdColumn, productDocuments.GetDocumentIdValue());
    set(OrderColumn, productDocuments.GetOrderValue());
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

void TProductImagesFrame::ShowFocusedImage() {
    TWaitScope wait;
    const int row = FocusedRow();
    bool shown = false;
    if (row >= 0) {
        const qlonglong remote = Cell(row, RemoteChecksumColumn).toLongLong();
        const qlonglong local = Cell(row, LocalChecksumColumn).toLongLong();
        if (ProductImageNeedsDownload(remote, local))
            DownloadImage();
        const QString path = Cell(row, LocalFilePathColumn).toString();
        // Read on a worker; one that is no picture hides the preview again.
        shown = !path.isEmpty() && QFile::exists(path);
        if (shown)
            previewImage_->LoadFromFile(path);
    }
    if (!shown)
        previewImage_->Clear();
    previewImage_->setVisible(shown);
}

void TProductImagesFrame::DownloadImage() {
    const int row = FocusedRow();
    if (row < 0)
        return;
    const auto documentId = static_cast<std::int32_t>(Cell(row, DocumentIdColumn).toInt());
    const std::string path = S(Cell(row, LocalFilePathColumn).toString());
    if (path.empty())
        return;
    bool hasDocument = false;
    std::string bytes;
    const bool answered =
        ThvDocumentServiceLoader::GetDocumentById(context_->SessionManager, documentId, hasDocument, bytes);
    if (!answered || !hasDocument || !ReplaceFileContents(path, bytes))
        return;
    rows_->setData(rows_->index(row, LocalChecksumColumn), QVariant::fromValue<qlonglong>(GetFileCRC32(path)),
                   Qt::EditRole);
}

} // namespace torvane
