#pragma once
// TScheduledJobFrame: the job page of the transaction editor. The job's
// vehicle picked through six cascading pickers over the application's
// vehicle tree (make, model, year, body type, trim level, chassis; each level
// read from the vehicle service when first needed), the job's free fields,
// and the installers (the scheduling desk's installer select frame). It
// reads and writes the appointment's custom fields and takes the vehicle of
// the customer's last appointment while the user has not picked a make.
#include <QWidget>
#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace torvane {

class hvVehicle2;
class TInstallerSelectFrame;
struct TJobFields;
class TSchedulerEvent;
class ThvVehicleList;

class TScheduledJobFrame : public QWidget {
    Q_OBJECT
public:
    // vehicles: the tree the pickers show; null: the application's.
    explicit TScheduledJobFrame(QWidget* parent = nullptr, ThvVehicleList* vehicles = nullptr);
    ~TScheduledJobFrame() override;

    // A new appointment takes the main window's vehicle and its bays'
    // default installers; a stored one its own fields and installers.
    void LoadFromEvent(TSchedulerEvent* event);
    void SaveToEvent(TSchedulerEvent& event);
    // The vehicle of the customer's most recent appointment, unless the
    // user picked a make already.
    void LoadCustomerVehicle(const std::string& customerId);
    std::string GetVehicleDescription() const;
    // Chooses make, model, year, body type, trim and chassis in turn.
    void SelectVehicle(hvVehicle2& vehicle);
    bool IsVehicleComplete() const;
    // The chosen chassis's vehicle; -1 until every picker has a choice.
    std::int32_t GetVehicleId() const;
    TSchedulerEvent* Event() const { return event_; }

    QComboBox* MakeComboBox() const { return make_; }
    QComboBox* ModelComboBox() const { return model_; }
    QComboBox* YearComboBox() const { return year_; }
    QComboBox* BodyTypeComboBox() const { return bodyType_; }
    QComboBox* TrimLevelComboBox() const { return trim_; }
    QComboBox* ChassisComboBox() const { return chassis_; }
    QLabel* ChassisLabel() const { return chassisLabel_; }
    QLineEdit* ColorEdit() const { return color_; }
    QLineEdit* VINNumberEdit() const { return vin_; }
    QLineEdit* OdometerEdit() const { return odometer_; }
    QLineEdit* LicenseEdit() const { return license_; }
    QLineEdit* StockEdit() const { return stock_; }
    QLineEdit* ROEdit() const { return ro_; }
    QPlainTextEdit* NotesMemo() const { return notes_; }
    TInstallerSelectFrame* InstallerSelect() const { return installers_; }
    QAction* DisplayAction() const { return displayAction_; }

    void LoadMakes();

private:
    void LoadModels();
    void LoadYears();
    void LoadBodyTypes();
    void LoadTrims();
    void LoadChassis();
    // Chooses the entry of that text (without case); false when none has it.
    static bool ChooseText(QComboBox* picker, const std::string& text);
    // A stored level: chosen when the tree has it, else kept as an entry of
    // its own (no vehicle of the tree) and chosen, so that saving writes
    // back what was stored rather than the tree's first entry; the levels
    // below it then have no tree entries either.
    void ChooseStoredText(QComboBox* picker, const std::string& text);
    // Every level of a stored vehicle (an appointment's, or the customer's
    // last), each kept when the tree lacks it.
    void ChooseStoredVehicle(const TJobFields& vehicle);
    void UpdateDisplayAction();

    ThvVehicleList* vehicles_;
    TSchedulerEvent* event_ = nullptr;
    bool makeEdited_ = false;
    QComboBox* make_;
    QComboBox* model_;
    QComboBox* year_;
    QComboBox* bodyType_;
    QComboBox* trim_;
    QComboBox* chassis_;
    QLabel* chassisLabel_;
    QLineEdit* color_;
    QLineEdit* vin_;
    QLineEdit* odometer_;
    QLineEdit* license_;
    QLineEdit* stock_;
    QLineEdit* ro_;
    QPlainTextEdit* notes_;
    TInstallerSelectFrame* installers_;
    QAction* displayAction_;
};

} // namespace torvane
