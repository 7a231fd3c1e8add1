/*
 * Edits a list of installers in a grid, with a combo box to pick an employee from the accounting
 * list or to type a free name. The rows live in rows_; loading, adding and removing change them
 * there, and ShowRows then resets the grid model, sets the focus and updates the actions. The
 * combo box is filled when its drop-down opens and is matched to the cached employee list by
 * position, so both must keep the same order. UpdateActions decides what may be added or removed.
 */
#include "fInstallerSelect.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/kit/AppImages.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/UpdatesOffScope.h"
#include "platform/SysUtils.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqEmployee.h"
#include "sales/core/uQBLists.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kAddImage = 66;
constexpr int kRemoveImage = 64;

// A combo box that says when its drop-down is about to open.
class TInitPopupComboBox : public QComboBox {
public:
    TInitPopupComboBox(QWidget* parent, std::function<void()> initPopup)
        : QComboBox(parent), initPopup_(std::move(initPopup)) {}
    void showPopup() override {
        // The callback runs before the base class opens the list, so entries it fills in already
        // show in this drop-down.
        initPopup_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> initPopup_;
};

} // namespace

// The rows in their added order; the grid's proxy sorts them by name.
class TInstallerRowsModel : public TGridTableModel {
public:
    // Keeps only a reference to the frame's rows, so Changed has to follow each change to them;
    // otherwise the grid goes on with the old row count.
    TInstallerRowsModel(const TInstallerRows& rows, QObject* parent)
        : TGridTableModel({"Employee Id", "Name", "Phone Number"}, parent), rows_(rows) {}
    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const TInstallerRow& row = rows_.Rows()[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case TInstallerSelectFrame::IdColumn:
            return Q(row.Id);
        case TInstallerSelectFrame::NameColumn:
            return Q(row.Name);
        default:
            return Q(row.Phone);
        }
    }
    // A reset also drops the view's selection and current row, so ShowRows has to set them again.
    void Changed() {
        beginResetModel();
        endResetModel();
    }

protected:
    int RowCount() const override { return static_cast<int>(rows_.Rows().size()); }

private:
    const TInstallerRows& rows_;
};

TInstallerSelectFrame::TInstallerSelectFrame(QWidget* parent)
    : QWidget(parent), model_(new TInstallerRowsModel(rows_, this)), view_(new TGridView(this)),
      combo_(new TInitPopupComboBox(this, [this] { InitPopup(); })),
      addAction_(new QAction(QIcon(PaintAppImage(kAddImage, 16)), QStringLiteral("Add Installer"), this)),
      removeAction_(new QAction(QIcon(PaintAppImage(kRemoveImage, 16)), QStringLiteral("Remove Installer"), this)) {
    setObjectName(QStringLiteral("InstallerSelectFrame"));
    view_->setObjectName(QStringLiteral("InstallerView"));
    view_->SetSourceModel(model_);
    SetupGridView(view_, false);
    view_->SetCustomizing(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->header()->setSectionHidden(IdColumn, true);
    view_->header()->setSectionResizeMode(QHeaderView::Stretch);
    view_->SetSortKeys({{NameColumn, Qt::AscendingOrder}});

    combo_->setObjectName(QStringLiteral("InstallerComboBox"));
    combo_->setEditable(true);
    // Names that are not in the list may be typed, but Enter must not add them as entries: an
    // extra entry could shift the places by which GetSelectedEmployee finds the employee.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(16);
    combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    addAction_->setObjectName(QStringLiteral("AddAction"));
    addAction_->setToolTip(QStringLiteral("Add selected installer to job"));
    addAction_->setEnabled(false);
    removeAction_->setObjectName(QStringLiteral("RemoveAction"));
    // The hint reads so in every release; kept as the users know it.
    removeAction_->setToolTip(QStringLiteral("Remove seleced installer from job"));
    removeAction_->setEnabled(false);
    connect(addAction_, &QAction::triggered, this, [this] { AddExecute(); });
    connect(removeAction_, &QAction::triggered, this, [this] { RemoveExecute(); });

    auto* addButton = new QToolButton(this);
    addButton->setObjectName(QStringLiteral("AddButton"));
    addButton->setDefaultAction(addAction_);
    addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* removeButton = new QToolButton(this);
    removeButton->setObjectName(QStringLiteral("RemoveButton"));
    removeButton->setDefaultAction(removeAction_);
    removeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(combo_, 1);
    bottom->addWidget(addButton);
    bottom->addWidget(removeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);

    connect(combo_, &QComboBox::currentIndexChanged, this, [this] { UpdateActions(); });
    connect(combo_, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
}

TInstallerSelectFrame::~TInstallerSelectFrame() = default;

// A negative focusRow means the first row as the grid shows it. Other values are indexes into
// rows_ and are mapped to the view, because the grid sorts by name and the row added last may
// stand anywhere. UpdateActions is called outright, since the actions depend on the rows too and
// not only on the current cell.
void TInstallerSelectFrame::ShowRows(int focusRow) {
    {
        TUpdatesOffScope updatesOff(view_);
        model_->Changed();
    }
    if (focusRow < 0) {
        view_->FocusFirstDataRow();
    } else {
        const QModelIndex at = view_->MapFromSource(model_->index(focusRow, NameColumn));
        view_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    UpdateActions();
}

void TInstallerSelectFrame::LoadFromEvent(const TSchedulerEvent& event) {
    if (!SchedulingData)
        return;
    hvScheduledInstall5* install = SchedulingData->FindScheduledInstall(event, true);
    if (!install)
        return;
    TWaitScope wait;
    rows_.Load(*install->GetInstallers());
    ShowRows(-1);
}

void TInstallerSelectFrame::LoadBayInstallers(hvBayInstallers& bayInstallers) {
    TWaitScope wait;
    rows_.Load(*bayInstallers.GetInstallers());
    ShowRows(-1);
}

// The rows start empty and stay so without scheduling data. Merging follows the order of the bay
// records.
void TInstallerSelectFrame::AddEventBayInstallers(const TSchedulerEvent& event) {
    rows_.Clear();
    if (SchedulingData) {
        hvBayInstallersArray& bays = SchedulingData->GetBayInstallers();
        for (int i = 0; i < bays.Count(); ++i)
            if (hvBayInstallers* bay = bays.GetItems(i); bay && event.HasResource(bay->Bay))
                rows_.Merge(*bay->GetInstallers());
    }
    ShowRows(-1);
}

// Here the order of bayIds counts: for the ids 3 and 1 the technicians of bay 3 are merged first,
// whatever the order of the records. An id without a record adds nothing.
void TInstallerSelectFrame::AddDefaultInstallers(const hvIntegerArray& bayIds) {
    rows_.Clear();
    if (SchedulingData) {
        hvBayInstallersArray& bays = SchedulingData->GetBayInstallers();
        for (int at = 0; at < bayIds.GetCount(); ++at)
            for (int i = 0; i < bays.Count(); ++i)
                if (hvBayInstallers* bay = bays.GetItems(i); bay && bay->Bay == bayIds.GetItems(at))
                    rows_.Merge(*bay->GetInstallers());
    }
    ShowRows(-1);
}

void TInstallerSelectFrame::SaveInstallers(hvEmployeeArray& installers) const { rows_.Save(installers); }

void TInstallerSelectFrame::SaveToAppointment() const {
    if (SchedulingData)
        SaveInstallers(SchedulingData->GetAppointmentInstallers());
}

// In an editable combo box the index can stay on an entry while the user types on. With entry 2
// reading Ann and the text changed to Anna, the texts differ and the result is -1, so the input
// counts as a typed name.
int TInstallerSelectFrame::SelectedEntry() const {
    const int at = combo_->currentIndex();
    return at >= 0 && combo_->itemText(at) == combo_->currentText() ? at : -1;
}

std::optional<TInstallerRow> TInstallerSelectFrame::GetSelectedEmployee() const {
    const int at = SelectedEntry();
    if (at < 0 || !SchedulingData)
        return std::nullopt;
    TQBEmployeeList* employees = AccountingSession().GetEmployees();
    // The entry's employee is the one at the same place of the cached list.
    if (!employees || at >= employees->GetCount())
        return std::nullopt;
    return EmployeeRow(*employees->GetItem(at));
}

// An employee list that is not fresh is read again, which also makes the combo box entries
// outdated. They are refilled here only after such a read or when they were not filled yet.
void TInstallerSelectFrame::InitPopup() {
    if (!SchedulingData || !SchedulingData->IsQuickBooksConfigured())
        return;
    TQBEmployeeList* employees = AccountingSession().GetEmployees();
    if (!employees)
        return;
    if (!employees->IsFresh()) {
        comboFilled_ = false;
        AccountingSession().PopulateEmployees();
    }
    if (!comboFilled_)
        FillInstallerCombo();
}

void TInstallerSelectFrame::FillInstallerCombo() {
    const QString typed = combo_->currentText();
    {
        TUpdatesOffScope updatesOff(combo_);
        // Clearing and filling would otherwise run UpdateActions in between, on a half-filled
        // list; one call at the end replaces that.
        QSignalBlocker quiet(combo_);
        combo_->clear();
        if (SchedulingData)
            if (TQBEmployeeList* employees = AccountingSession().GetEmployees())
                for (int at = 0; at < employees->GetCount(); ++at)
                    combo_->addItem(CellText(Q(employees->GetItem(at)->Name)));
        // Selecting an entry, or none with -1, overwrites the edit text, so the typed text is put
        // back afterwards.
        combo_->setCurrentIndex(combo_->findText(typed, Qt::MatchExactly));
        combo_->setEditText(typed);
    }
    comboFilled_ = true;
    UpdateActions();
}

void TInstallerSelectFrame::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    combo_->setEnabled(!readOnly);
    UpdateActions();
}

// A picked employee is refused if the id is already in the list, a typed name if the name is. The
// typed text is trimmed first, so blanks alone cannot be added.
void TInstallerSelectFrame::UpdateActions() {
    if (readOnly_) {
        addAction_->setEnabled(false);
        removeAction_->setEnabled(false);
        return;
    }
    bool canAdd = false;
    if (const std::optional<TInstallerRow> employee = GetSelectedEmployee())
        canAdd = !HasEmployeeId(employee->Id);
    else {
        const std::string typed = Trim(S(combo_->currentText()));
        canAdd = !typed.empty() && !rows_.HasName(typed);
    }
    addAction_->setEnabled(canAdd);
    removeAction_->setEnabled(HasInstallers() && view_->currentIndex().isValid());
}

void TInstallerSelectFrame::AddExecute() {
    // The state is worked out anew, so a direct call obeys the same rules as the button, read-only
    // included.
    UpdateActions();
    if (!addAction_->isEnabled())
        return;
    TInstallerRow row;
    if (std::optional<TInstallerRow> employee = GetSelectedEmployee()) {
        row = std::move(*employee);
    } else {
        row.Name = Trim(S(combo_->currentText()));
        // Kept in the cached list (without a list id) until it is read again.
        if (SchedulingData)
            if (TQBEmployeeList* employees = AccountingSession().GetEmployees())
                employees->Add()->Name = row.Name;
    }
    // The new row goes to the end of rows_, so its index is the new size minus one: three rows
    // become four and index 3 gets the focus.
    rows_.Append(std::move(row));
    ShowRows(static_cast<int>(rows_.Rows().size()) - 1);
}

void TInstallerSelectFrame::RemoveExecute() {
    if (!removeAction_->isEnabled())
        return;
    if (MessageDlg("Remove the selected employee?", TMsgDlgType::mtConfirmation, tcbYes | tcbNo, this) != mrYes)
        return;
    // Selected grid rows are mapped back to indexes of rows_. If no full row is selected, the row
    // of the current cell is taken.
    std::vector<std::size_t> chosen;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        chosen.push_back(static_cast<std::size_t>(view_->MapToSource(index).row()));
    if (chosen.empty() && view_->currentIndex().isValid())
        chosen.push_back(static_cast<std::size_t>(view_->MapToSource(view_->currentIndex()).row()));
    // Sorting through reverse iterators gives falling order, which also puts equal indexes side by
    // side for unique. Of rows 1 and 3, row 3 goes first; removing 1 first would move the other to
    // index 2, and index 3 would then hit the wrong row.
    std::sort(chosen.rbegin(), chosen.rend());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (std::size_t row : chosen)
        rows_.Remove(row);
    ShowRows(-1);
}

} // namespace torvane
