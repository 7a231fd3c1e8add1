/*
 * Lets the user set the number of bays, each bay's caption, picture and default technicians, and
 * how many bays one page shows. The constructor builds the widgets, loads working copies of the
 * rows and technicians, fills the grid and connects the handlers last. Edits in the grid go
 * through GridItemChanged into rows_, the ellipsis buttons change installers_, and the grid is
 * rebuilt from rows_ when the count changes. Nothing reaches the service or the settings before
 * SaveOptions. The flag filling_ keeps the page's own writes to the grid model from being taken
 * for user input.
 */
#include "fBayOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/kit/AppHelp.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fDefaultInstallers.h"
#include "scheduling/fInstallerSelect.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/CellTextDelegate.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

QIcon BayPicture(int value) { return QIcon(MainWindowImage(TSchedulingData::BayImageIndex(value), 16)); }

// The picture column is edited in a list of the eight bay pictures.
class TBayPictureDelegate : public TCellTextDelegate {
public:
    using TCellTextDelegate::TCellTextDelegate;

    // The list holds pictures only, with an empty text, and its entries are added in the order 0
    // to 7. An entry's place is therefore its picture value, which setEditorData and setModelData
    // rely on when they use the index directly: a bay with value 3 opens on the fourth picture.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("ImageEditor"));
        for (int value = 0; value < kBayPictureCount; ++value)
            list->addItem(BayPicture(value), QString(), value);
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(TBayOptions::PictureRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), TBayOptions::PictureRole);
    }
};

} // namespace

TBayOptions::TBayOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("BayOptions"));
    SetHelpContext(kBayOptionsHelpContext);
    const std::string bays = LowerCaseAscii(Pluralize("Install bay"));
    const QString lowerBays = Q(bays);
    QVBoxLayout* body = LayOutOptionsPage(
        this, Q(ProperCase("Install bay") + " Options"),
        QStringLiteral("Use the controls below to customize your %1 including number of %1, names and images for "
                       "%1, the number of %1 shown per page, and default employees for %1.")
            .arg(lowerBays),
        110);

    baysSpinEdit_ = new QSpinBox(this);
    baysSpinEdit_->setObjectName(QStringLiteral("BaysSpinEdit"));
    baysSpinEdit_->setRange(1, 99);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(Q("Number of " + ProperCase(Pluralize("Install bay")) + ":"), this));
    countRow->addWidget(baysSpinEdit_);
    countRow->addStretch(1);
    body->addLayout(countRow);

    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Install bay"), QStringLiteral("Caption"),
                                       QStringLiteral("Image"), QStringLiteral("Default Technicians")});
    bayView_ = new TGridView(this);
    bayView_->setObjectName(QStringLiteral("BayView"));
    SetupGridView(bayView_, false);
    bayView_->SetCustomizing(false);
    bayView_->SetIncSearch(false);
    // Row n of the grid is entry n of rows_, and the bay label is made from that index, so the
    // rows keep their list order.
    bayView_->setSortingEnabled(false);
    bayView_->setRootIsDecorated(false);
    bayView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    bayView_->SetSourceModel(model_);
    bayView_->setItemDelegateForColumn(ImageColumn, new TBayPictureDelegate(bayView_));
    bayView_->header()->setSectionsMovable(false);
    // This sets the mode of all sections, so the stretch for the technicians must follow it. Both
    // need the model to be set already, because the header has no sections before that.
    bayView_->header()->setSectionResizeMode(QHeaderView::Fixed);
    bayView_->header()->setSectionResizeMode(InstallersColumn, QHeaderView::Stretch);
    bayView_->setColumnWidth(BayColumn, 100);
    bayView_->setColumnWidth(CaptionColumn, 130);
    bayView_->setColumnWidth(ImageColumn, 50);
    body->addWidget(bayView_, 1);

    body->addWidget(WrappedLabel(Q("This option allows you to limit the number of " + bays +
                                   " shown per page. This can increase the readability of the schedule if there are "
                                   "a large number of " +
                                   bays + "."),
                                 this));
    limitCheckBox_ = new QCheckBox(Q("Limit the number of " + bays + " shown on a page:"), this);
    limitCheckBox_->setObjectName(QStringLiteral("LimitCheckBox"));
    baysPerPageEdit_ = new QSpinBox(this);
    baysPerPageEdit_->setObjectName(QStringLiteral("BaysPerPageEdit"));
    baysPerPageEdit_->setRange(1, 99);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(limitCheckBox_);
    limitRow->addWidget(baysPerPageEdit_);
    limitRow->addStretch(1);
    body->addLayout(limitRow);

    // Loaded before the handlers are bound.
    installers_.Assign(&SchedulingData->GetBayInstallers());
    rows_.Load(SchedulingData->GetInstallBays());
    // Asked once the service was reached, so the session is open.
    const TSchedulingRights rights = SchedulingRights();
    mayChangeBays_ = rights.MayChangeSetUp();
    AddRightsHint(body, this, rights.SetUpRefusal());
    if (!mayChangeBays_)
        bayView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    baysSpinEdit_->setValue(std::max(rows_.Count(), 1));
    baysSpinEdit_->setEnabled(mayChangeBays_);
    if (rows_.Count() < 1)
        rows_.SetCount(1);
    FillGrid();
    TkbxSettings& settings = *SchedulingData->GetSettings();
    limitCheckBox_->setChecked(settings.ReadBool("LimitBays", false));
    baysPerPageEdit_->setValue(std::max(settings.ReadInteger("BaysPerPage", 3), 1));
    // The handler is not connected yet, so the first enabled state of the page size is set by
    // hand.
    LimitCheckBoxClick();

    // A bay without a record opens the dialog with an empty list. The array is filled only after
    // OK, so a cancelled dialog leaves the caller's array as it was.
    AskDefaultInstallers = [this](hvBayInstallers* record, hvEmployeeArray& installers) {
        TDefaultInstallersForm dialog(this);
        if (record != nullptr)
            dialog.InstallerSelect()->LoadBayInstallers(*record);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.InstallerSelect()->SaveInstallers(installers);
        return true;
    };

    connect(baysSpinEdit_, &QSpinBox::valueChanged, this, [this] { BaysSpinEditPropertiesChange(); });
    connect(limitCheckBox_, &QCheckBox::toggled, this, [this] { LimitCheckBoxClick(); });
    connect(model_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { GridItemChanged(item->row(), item->column()); });
}

// Builds all rows anew from rows_ and installers_. Removing the old rows also removes the button
// widgets set on them, and the new buttons capture the new row index. Only caption and picture can
// be edited in place, and only if the login may change the bays; the label cannot even be
// selected, and the technicians change through the button.
void TBayOptions::FillGrid() {
    filling_ = true;
    model_->setRowCount(0);
    const Qt::ItemFlags editable =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | (mayChangeBays_ ? Qt::ItemIsEditable : Qt::NoItemFlags);
    for (int index = 0; index < rows_.Count(); ++index) {
        const TBayRow& row = rows_.Row(index);
        auto* label = new QStandardItem(CellText(Q(TBayRows::BayLabel(index))));
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(bayView_->palette().button());
        auto* caption = new QStandardItem(CellText(Q(row.Caption)));
        caption->setFlags(editable);
        auto* picture = new QStandardItem;
        picture->setData(row.Picture, PictureRole);
        picture->setData(BayPicture(row.Picture), Qt::DecorationRole);
        picture->setFlags(editable);
        auto* technicians = new QStandardItem(CellText(Q(TechnicianNames(index))));
        technicians->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        model_->appendRow({label, caption, picture, technicians});
        // The cell's ellipsis button, at its right edge over the names.
        auto* cell = new QWidget;
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->addStretch(1);
        auto* ellipsis = new QToolButton(cell);
        ellipsis->setObjectName(QStringLiteral("InstallersButton%1").arg(index + 1));
        ellipsis->setText(QStringLiteral("..."));
        ellipsis->setEnabled(mayChangeBays_);
        cellLayout->addWidget(ellipsis);
        connect(ellipsis, &QToolButton::clicked, this,
                Guarded([this, index] { InstallersColumnPropertiesButtonClick(index); }));
        // The view works on a mapped index, not on that of the source model, and setIndexWidget
        // hands the ownership of the cell widget to the view.
        bayView_->setIndexWidget(bayView_->MapFromSource(model_->index(index, InstallersColumn)), cell);
    }
    filling_ = false;
}

// Carries an edit from the grid into rows_. Changes in the bay and technicians columns match
// neither branch and are dropped, which is why SetBayInstallers may set a cell's text without
// raising the flag.
void TBayOptions::GridItemChanged(int row, int column) {
    if (filling_ || row < 0 || row >= rows_.Count())
        return;
    QStandardItem* item = model_->item(row, column);
    if (column == CaptionColumn) {
        rows_.Row(row).Caption = S(item->text());
    } else if (column == ImageColumn) {
        // Keeps the value within 0 to 7 whatever the editor delivered: a list without a current
        // entry gives -1, which becomes 0.
        const int picture = std::clamp(item->data(PictureRole).toInt(), 0, kBayPictureCount - 1);
        rows_.Row(row).Picture = picture;
        // Setting the icon raises itemChanged for the same cell once more; without the flag the
        // handler would be entered again from within itself.
        filling_ = true;
        item->setData(BayPicture(picture), Qt::DecorationRole);
        filling_ = false;
    }
}

void TBayOptions::BaysSpinEditPropertiesChange() {
    rows_.SetCount(baysSpinEdit_->value());
    FillGrid();
}

// Looks the bay up by its id with the same call as TechnicianNames, so the dialog starts from the
// technicians the cell shows. The record may be null. After Cancel neither the working copy nor
// the cell changes.
void TBayOptions::InstallersColumnPropertiesButtonClick(int row) {
    if (!mayChangeBays_)
        return;
    hvBayInstallers* record = FindBayInstallers(installers_, &SchedulingData->GetBayInstallers(), rows_.BayId(row));
    hvEmployeeArray chosen;
    if (AskDefaultInstallers(record, chosen))
        SetBayInstallers(row, chosen);
}

std::string TBayOptions::TechnicianNames(int row) {
    return BayInstallerNames(FindBayInstallers(installers_, &SchedulingData->GetBayInstallers(), rows_.BayId(row)));
}

void TBayOptions::LimitCheckBoxClick() { baysPerPageEdit_->setEnabled(limitCheckBox_->isChecked()); }

// The working copy is written first, because TechnicianNames reads the new names back from it. The
// check covers a row that the grid does not hold.
void TBayOptions::SetBayInstallers(int row, const hvEmployeeArray& installers) {
    SetBayInstallerRecord(installers_, rows_.BayId(row), installers);
    if (row < model_->rowCount())
        model_->item(row, InstallersColumn)->setText(Q(TechnicianNames(row)));
}

bool TBayOptions::SaveOptions() {
    const TWaitScope wait;
    // The bays and their technicians go to the service first: when it refuses,
    // nothing of the page is stored and the page stays open with its input.
    if (mayChangeBays_) {
        // Without the right to change the bays this part is skipped, yet the page limit below is
        // still stored.
        hvInstallBayArray bays;
        rows_.FillBays(bays);
        SchedulingData->SetInstallBays(bays);
        SchedulingData->SetBayInstallers(installers_);
    }
    TkbxSettings& settings = *SchedulingData->GetSettings();
    settings.WriteBool("LimitBays", limitCheckBox_->isChecked());
    settings.WriteInteger("BaysPerPage", baysPerPageEdit_->value());
    return true;
}

// The defaults false and 3 are the same as in the constructor, so a computer with no stored limit
// does not report a change by itself. Bays are compared only if the login may change them.
bool TBayOptions::IsModified() {
    TkbxSettings& settings = *SchedulingData->GetSettings();
    return (mayChangeBays_ && rows_.DiffersFrom(SchedulingData->GetInstallBays())) ||
           limitCheckBox_->isChecked() != settings.ReadBool("LimitBays", false) ||
           baysPerPageEdit_->value() != settings.ReadInteger("BaysPerPage", 3);
}

} // namespace torvane
