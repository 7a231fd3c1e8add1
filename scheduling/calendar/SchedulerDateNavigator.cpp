/*
 * Shows one or two month calendars and keeps a run of whole days selected in them. A click goes
 * through Clicked to SelectDays, which orders and cuts the run, marks it in both months, passes it
 * to the bound day view and emits SelectionChanged; a run equal to the current one stops before
 * those steps. The second month is kept one month after the first.
 */
#include "scheduling/calendar/SchedulerDateNavigator.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLocale>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/SchedulerDayView.h"

namespace torvane {

namespace {
// A run longer than this is cut: the view shows at most six weeks.
constexpr int kMostDays = 42;

// Qt's month and year buttons give their text its colour while they paint,
// which asks for another paint of the buttons: given it here, their first
// paint changes nothing.
void PresetHeaderButtonColours(QCalendarWidget& month) {
    // These are the object names Qt gives its own buttons. When one is not found, its colour is
    // simply left alone.
    for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"})
        if (auto* button = month.findChild<QToolButton*>(QLatin1String(name))) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
            button->setPalette(palette);
        }
}
} // namespace

TSchedulerDateNavigator::TSchedulerDateNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Both months are created here even if only one is shown, so the other methods can use
    // months_[1] without a check.
    for (int i = 0; i < 2; ++i) {
        auto* month = new QCalendarWidget(this);
        month->setObjectName(QString("month%1").arg(i + 1));
        month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        month->setGridVisible(false);
        connect(month, &QCalendarWidget::clicked, this, &TSchedulerDateNavigator::Clicked);
        PresetHeaderButtonColours(*month);
        layout->addWidget(month);
        months_.push_back(month);
    }
    // The second month follows the first.
    connect(months_[0], &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Counting from the first of the month carries the year: December 2024 leads to January
        // 2025.
        QDate next = QDate(year, month, 1).addMonths(1);
        months_[1]->setCurrentPage(next.year(), next.month());
    });
    SetMonthsHigh(1);
    TDateTime today = std::floor(Today());
    // The selection is still empty, so today counts as a change and gets marked. Nobody can be
    // connected to the signal yet; a view receives the days later, in BindScheduler.
    SelectDays(today, today);
}

bool TSchedulerDateNavigator::ShortDayNamesShown() const {
    return months_[0]->horizontalHeaderFormat() == QCalendarWidget::ShortDayNames;
}

void TSchedulerDateNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitDayHeaders();
}

// Chooses short names or single letters by the widest name in the user's language. With a widest
// name of 24 pixels the limit is 7 * (24 + 6) = 210: a width of 210 shows short names, 209 single
// letters.
void TSchedulerDateNavigator::FitDayHeaders() {
    const QLocale locale;
    const QFontMetrics metrics(months_[0]->font());
    int widest = 0;
    for (int day = 1; day <= 7; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(locale.dayName(day, QLocale::ShortFormat)));
    // A column needs the name and a little room on each side.
    const bool fit = 7 * (widest + 6) <= width();
    for (QCalendarWidget* month : months_)
        month->setHorizontalHeaderFormat(fit ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames);
}

void TSchedulerDateNavigator::SetMonthsHigh(int months) {
    months_[1]->setVisible(months >= 2);
    // The second month's page is set even while it is hidden, so it is right as soon as it is
    // shown.
    QDate first(months_[0]->yearShown(), months_[0]->monthShown(), 1);
    months_[1]->setCurrentPage(first.addMonths(1).year(), first.addMonths(1).month());
}

// Asks isHidden, not isVisible: before the window itself is shown, isVisible is false for both
// months and would give 1 even after two were asked for.
int TSchedulerDateNavigator::MonthsHigh() const { return months_[1]->isHidden() ? 1 : 2; }

void TSchedulerDateNavigator::SetFirstDayOfWeek(TFirstDayOfWeek day) {
    // Qt numbers Monday 1 to Sunday 7. Sunday is therefore set by hand, and the other days rely on
    // their enumerators being one higher than Qt's: a value of 2 becomes 1, Monday.
    Qt::DayOfWeek qtDay =
        day == TFirstDayOfWeek::System
            ? QLocale().firstDayOfWeek()
            : static_cast<Qt::DayOfWeek>(day == TFirstDayOfWeek::Sunday ? 7 : static_cast<int>(day) - 1);
    for (QCalendarWidget* month : months_)
        month->setFirstDayOfWeek(qtDay);
}

void TSchedulerDateNavigator::SelectDays(TDateTime first, TDateTime last) {
    first = std::floor(first);
    last = std::floor(last);
    // The ends may come in either order, as when a Shift-click lands before the anchor.
    if (last < first)
        std::swap(first, last);
    // Both ends belong to the run, hence the minus one: days 1 to 60 are cut to 1 to 42.
    last = std::min(last, first + kMostDays - 1);
    anchor_ = first;
    std::vector<TDateTime> days;
    for (TDateTime day = first; day <= last; day += 1)
        days.push_back(day);
    // Also ends the round trip when a listener answers SelectionChanged by selecting the same days
    // again.
    if (days == selected_)
        return;
    selected_ = std::move(days);
    ShowSelection();
    if (view_)
        view_->SetDays(selected_);
    emit SelectionChanged();
}

// The view is not owned, and null unbinds it. A new view gets the current days at once, without
// waiting for the next change.
void TSchedulerDateNavigator::BindScheduler(TSchedulerDayView* view) {
    view_ = view;
    if (view_)
        view_->SetDays(selected_);
}

void TSchedulerDateNavigator::Clicked(const QDate& date) {
    TDateTime day = ToDateTime(date);
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        // Saved because SelectDays moves anchor_ to the start of the run. With the anchor on day
        // 10, a Shift-click on 7 selects 7 to 10; with 10 restored, the next one on 12 selects 10
        // to 12, not 7 to 12.
        TDateTime anchor = anchor_;
        SelectDays(anchor, day);
        anchor_ = anchor; // a further Shift-click extends from the same day
    } else {
        SelectDays(day, day);
    }
}

void TSchedulerDateNavigator::ShowSelection() {
    QTextCharFormat marked;
    marked.setBackground(palette().highlight().color().lighter(150));
    for (QCalendarWidget* month : months_) {
        month->setDateTextFormat(QDate(), QTextCharFormat()); // clears every date's format
        for (TDateTime day : selected_)
            month->setDateTextFormat(DateOf(day), marked);
    }
    if (!selected_.empty()) {
        QDate first = DateOf(selected_.front());
        // Selecting the date turns the first calendar to its month, and the second follows through
        // currentPageChanged. It does not emit clicked, so Clicked is not entered again.
        months_[0]->setSelectedDate(first);
    }
}

} // namespace torvane
