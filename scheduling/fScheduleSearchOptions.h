#pragma once
// TScheduleSearchOptionsFrame: the schedule page's search-kind chooser, one
// bold radio button with an explanatory line per kind and a footer with a
// close and a help button (shown while the main window offers Help). Without a configured accounting package the
// customer and work-order kinds are left out and the frame is shorter.
// The frame is 340 pixels wide and as high as its texts need.
#include <QFrame>

#include "scheduling/core/ScheduleSearch.h"

class QLabel;
class QRadioButton;
class QToolButton;

namespace torvane {

class TScheduleSearchOptionsFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHelpContext = 55;
    // The main window's Help picture.
    static constexpr int kHelpImage = 28;

    TScheduleSearchOptionsFrame(bool accountingConfigured, QWidget* parent = nullptr);

    // Checks the kind's button without reporting a choice.
    void SetKind(TScheduleSearchKind kind);

    QRadioButton* CustomerRadioButton = nullptr;
    QRadioButton* WorkOrderRadioButton = nullptr;
    QRadioButton* VINNumberRadioButton = nullptr;
    QRadioButton* TextRadioButton = nullptr;
    QToolButton* CloseButton = nullptr;
    QToolButton* HelpButton = nullptr;

signals:
    void KindChosen(TScheduleSearchKind kind);
    void CloseClicked();

private:
    QRadioButton* AddKind(TScheduleSearchKind kind, const char* caption, const char* explanation);
    QLabel* labels_[4] = {};
};

} // namespace torvane
