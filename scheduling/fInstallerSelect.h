#pragma once
// TInstallerSelectFrame: the installers of one appointment or one bay. A
// read-only grid sorted by name over rows kept in the order they were added,
// a combo box of the accounting package's employees that also takes a typed
// name, and Add and Remove. The job page of the transaction editor and the
// bay options embed it.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/InstallerRows.h"

class QAction;
class QComboBox;
class QToolButton;

namespace torvane {

class TGridView;
class TSchedulerEvent;
class TInstallerRowsModel;

class TInstallerSelectFrame : public QWidget {
    Q_OBJECT
public:
    enum TColumn { IdColumn, NameColumn, PhoneColumn };

    explicit TInstallerSelectFrame(QWidget* parent = nullptr);
    ~TInstallerSelectFrame() override;

    // The rows of the stored appointment; nothing changes without one.
    void LoadFromEvent(const TSchedulerEvent& event);
    // The rows anew from the default installers of the appointment's bays.
    void AddEventBayInstallers(const TSchedulerEvent& event);
    // Writes the rows in added order (stand-in ids for rows without one).
    void SaveInstallers(hvEmployeeArray& installers) const;
    // Writes the rows into the installers the next stored appointment gets.
    void SaveToAppointment() const;
    bool HasInstallers() const { return !rows_.Rows().empty(); }

    // The rows anew from the default installers of the listed bays, in the
    // bays' order, without doubles by id or by name.
    void AddDefaultInstallers(const hvIntegerArray& bayIds);
    // The rows anew from one bay's default installers.
    void LoadBayInstallers(hvBayInstallers& bayInstallers);

    // The row of the combo box's selected employee; none when no entry is
    // selected.
    std::optional<TInstallerRow> GetSelectedEmployee() const;
    bool HasEmployeeId(const std::string& id) const { return rows_.HasId(id); }
    bool HasEmployeeName(const std::string& name) const { return rows_.HasName(name); }
    const TInstallerRows& Rows() const { return rows_; }

    QAction* AddAction() const { return addAction_; }
    QAction* RemoveAction() const { return removeAction_; }
    TGridView* InstallerView() const { return view_; }
    QComboBox* InstallerComboBox() const { return combo_; }

    // The combo's entries anew from the cached employees, in list order.
    void FillInstallerCombo();
    // Whether the combo holds the cached employees (cleared when the list
    // must be read again).
    bool ComboFilled() const { return comboFilled_; }
    // Add and Remove enabled by their rules.
    void UpdateActions();
    // Read-only: the rows are shown, the combo box, Add and Remove are off.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

private:
    // What the drop-down does before it opens.
    void InitPopup();
    void AddExecute();
    void RemoveExecute();
    // Shows the rows again, fits the columns and focuses the row at that
    // place of the added order (-1: the first shown row).
    void ShowRows(int focusRow);
    // The entry's employee when the combo's text is the entry's own.
    int SelectedEntry() const;

    TInstallerRows rows_;
    TInstallerRowsModel* model_;
    TGridView* view_;
    QComboBox* combo_;
    QAction* addAction_;
    QAction* removeAction_;
    bool comboFilled_ = false;
    bool readOnly_ = false;
};

} // namespace torvane
