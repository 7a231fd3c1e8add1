/*
 * Lets the user choose three refresh intervals with sliders whose positions stand for entries in a
 * table of times. The constructor turns the current milliseconds into positions, and SaveOptions
 * turns the positions back into values, writes them to the settings and has the data module apply
 * them. Both directions must name the same table for a bar. SchedulingData is used unchecked, so
 * it must exist before the page is made.
 */
#include "fQuickBooksTimeOutOptions.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "sales/core/AccountingSession.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/core/QuickBooksTimeOuts.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Its hint follows the position.
QSlider* TrackBar(const char* name, TTimeOutTable table, std::int32_t milliseconds, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromUtf8(name));
    // Positions count from 0, so four of them give the range 0 to 3.
    bar->setRange(0, kTimeOutPositions - 1);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setValue(TimeOutPosition(table, milliseconds));
    // Set by hand, because the signal is connected only below and would not fire at all for a bar
    // that starts at 0.
    bar->setToolTip(Q(TimeOutHint(table, bar->value())));
    // The bar is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    QObject::connect(bar, &QSlider::valueChanged, bar,
                     [bar, table](int position) { bar->setToolTip(Q(TimeOutHint(table, position))); });
    return bar;
}

} // namespace

TQuickBooksTimeOutOptions::TQuickBooksTimeOutOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("QuickBooksTimeOutOptions"));
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Time Out Options"),
        QStringLiteral("Use the controls below to adjust the amount of time before lists of data fetched from "
                       "QuickBooks are considered out-dated and are refetched."),
        93);
    // The three bars are made before the rows table, which copies their pointers.
    primary_ = TrackBar("PrimaryTrackBar", TTimeOutTable::Lists, AccountingSession().GetPrimaryTimeOut(), this);
    secondary_ = TrackBar("SecondaryTrackBar", TTimeOutTable::Lists, AccountingSession().GetSecondaryTimeOut(), this);
    schedule_ = TrackBar("ScheduleTrackBar", TTimeOutTable::Appointments, SchedulingData->GetScheduleTimeOut(), this);
    const struct {
        const char* Title;
        const char* Text;
        QSlider* Bar;
    } rows[] = {
        {"Primary Lists",
         "These are lists of items that may need to be refreshed regularly, such as customers, inventory items, and "
         "inventory groups.",
         primary_},
        {"Secondary Lists",
         "These are lists of items that may not need to be refreshed, such as payment methods, tax codes, price "
         "levels, and customer messages.",
         secondary_},
        {"Scheduled Appointments",
         "This controls whether appointments are fetched from the server when a date or date range is selected.",
         schedule_},
    };
    for (const auto& row : rows) {
        body->addWidget(BoldLabel(QString::fromUtf8(row.Title), this));
        body->addWidget(WrappedLabel(QString::fromUtf8(row.Text), this));
        body->addWidget(row.Bar);
    }
    body->addStretch(1);
}

bool TQuickBooksTimeOutOptions::SaveOptions() {
    TkbxSettings& settings = *SchedulingData->GetSettings();
    // The table has to match the one the bar was built with; the same position in the other table
    // may mean another time.
    settings.WriteInteger("PrimaryTimeOut", TimeOutValue(TTimeOutTable::Lists, primary_->value()));
    settings.WriteInteger("SecondaryTimeOut", TimeOutValue(TTimeOutTable::Lists, secondary_->value()));
    settings.WriteInteger("ScheduleTimeOut", TimeOutValue(TTimeOutTable::Appointments, schedule_->value()));
    // Comes after all three writes, so the settings already hold the new values when it runs.
    SchedulingData->ApplyTimeOuts();
    return true;
}

} // namespace torvane
