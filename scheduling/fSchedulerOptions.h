#pragma once
// TSchedulerOptions: the scheduler's look: the captions of the appointment
// labels and of the four appointment states (each with its Defaults),
// all-day appointments above the day view ("AllDayEventsAbove") and the
// next and previous appointment buttons ("SchedulerNavigationButtons").
// The captions are kept for the whole company: a login that may not change
// the scheduling set-up sees them read-only, with a line telling why.
#include <string>
#include <vector>

#include "app/options/fOptionsBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace torvane {

class TSchedulerOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSchedulerOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;

    // The labels back to the calendar's own eleven; the states' texts back to
    // "Free", "Tentative", "Busy" and "Out of office". The chosen item stays.
    void DefaultLabelsButtonClick();
    void DefaultShowTimeAsButtonClick();

    // The descriptions the page holds (what a save stores).
    const std::vector<std::string>& LabelCaptions() const { return labelCaptions_; }
    const std::vector<std::string>& StateCaptions() const { return stateCaptions_; }

    QComboBox* LabelComboBox() const { return labelComboBox_; }
    QLineEdit* LabelEdit() const { return labelEdit_; }
    QComboBox* ShowTimeAsComboBox() const { return showTimeAsComboBox_; }
    QLineEdit* ShowTimeAsEdit() const { return showTimeAsEdit_; }
    QCheckBox* AllDayEventsAboveCheckBox() const { return allDayAbove_; }
    QCheckBox* NavigationButtonsCheckBox() const { return navigationButtons_; }

private:
    void FillLabels();
    void FillStates();
    // The edit shows the chosen item's description, or is empty and off; off
    // as well when the login may not change it.
    void ShowChosen(QComboBox* list, QLineEdit* edit, const std::vector<std::string>& captions);

    QComboBox* labelComboBox_ = nullptr;
    QLineEdit* labelEdit_ = nullptr;
    QComboBox* showTimeAsComboBox_ = nullptr;
    QLineEdit* showTimeAsEdit_ = nullptr;
    QCheckBox* allDayAbove_ = nullptr;
    QCheckBox* navigationButtons_ = nullptr;
    std::vector<std::string> labelCaptions_;
    std::vector<std::string> stateCaptions_;
    bool mayChangeCaptions_ = false;
};

} // namespace torvane
