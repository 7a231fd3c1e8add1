#pragma once
// TBayOptions: the install bays: how many, each bay's caption and picture,
// how many the schedule shows per page ("LimitBays", "BaysPerPage"), and each
// bay's default technicians. The page works on its own copies until it is
// stored; the bays and technicians go to the scheduling service. A login
// that may not change the scheduling set-up sees the bays and technicians
// read-only (the count, the grid and the technicians' buttons disabled, a
// line telling why); the per-page limit is this computer's own and stays
// open.
#include <Qt>
#include <functional>

#include "app/options/fOptionsBase.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/BayRows.h"

class QCheckBox;
class QSpinBox;
class QStandardItemModel;

namespace torvane {

class TGridView;

class TBayOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBayOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;
    bool IsModified() override;
    int GetHelpContext() override { return HelpContext(); }

    void BaysSpinEditPropertiesChange();
    void LimitCheckBoxClick();
    // The technicians cell's ellipsis button: the default technicians of the
    // row's bay in their dialog; OK rewrites them in the working copy.
    void InstallersColumnPropertiesButtonClick(int row);

    // The dialog of a bay's default technicians: starts from the bay's
    // record (null: none) and answers on OK the technicians chosen in
    // installers; false on Cancel. Tests replace it.
    std::function<bool(hvBayInstallers* record, hvEmployeeArray& installers)> AskDefaultInstallers;

    // The rows as the grid holds them.
    const TBayRows& Rows() const { return rows_; }
    // The working copy of the default technicians per bay.
    hvBayInstallersArray& WorkingInstallers() { return installers_; }
    // Rewrites the default technicians of the row's bay in the working copy
    // and the row's cell.
    void SetBayInstallers(int row, const hvEmployeeArray& installers);

    TGridView* BayView() const { return bayView_; }
    QStandardItemModel* BayModel() const { return model_; }
    QSpinBox* BaysSpinEdit() const { return baysSpinEdit_; }
    QCheckBox* LimitCheckBox() const { return limitCheckBox_; }
    QSpinBox* BaysPerPageEdit() const { return baysPerPageEdit_; }
    // Whether the login may change the bays and their technicians.
    bool MayChangeBays() const { return mayChangeBays_; }

    enum TColumn { BayColumn, CaptionColumn, ImageColumn, InstallersColumn, ColumnCount };
    // Where the picture column keeps a bay's picture value (0 to 7); the cell
    // shows only the picture.
    static constexpr int PictureRole = Qt::UserRole + 1;

private:
    // The grid's rows again from the row list.
    void FillGrid();
    void GridItemChanged(int row, int column);
    // The names shown for the default technicians of the row's bay.
    std::string TechnicianNames(int row);

    TBayRows rows_;
    hvBayInstallersArray installers_;
    TGridView* bayView_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QSpinBox* baysSpinEdit_ = nullptr;
    QCheckBox* limitCheckBox_ = nullptr;
    QSpinBox* baysPerPageEdit_ = nullptr;
    bool filling_ = false;
    bool mayChangeBays_ = false;
};

inline constexpr int kBayOptionsHelpContext = 46;
// The pictures a bay may carry (values 0 to 7).
inline constexpr int kBayPictureCount = 8;

} // namespace torvane
