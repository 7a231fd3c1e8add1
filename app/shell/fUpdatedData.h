#pragma once
// TUpdatedDataForm: the "Updated Data Statistics" dialog: a column chart of
// the vehicle service's counts of new and changed vehicles, documents and
// products of the last ninety days.
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QPushButton;

namespace torvane {

class hvDataCounts;

inline constexpr int kUpdatedDataHelpContext = 7;

// One series of the chart: its caption, whether it is shown and its value.
struct TChartSeries {
    std::string Name;
    std::string Caption;
    bool Visible = true;
    std::int32_t Value = 0;
};

// A column diagram of one category: one column per shown series, a legend
// below.
class TColumnChart : public QWidget {
    Q_OBJECT
public:
    explicit TColumnChart(QWidget* parent = nullptr);

    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    // The category caption shown under the columns; empty: no data.
    const std::string& Category() const { return category_; }
    void SetCategory(const std::string& category);
    std::vector<TChartSeries>& Series() { return series_; }
    const TChartSeries* FindSeries(const std::string& name) const;
    // Whether a category holds values.
    bool HasData() const { return !category_.empty(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TChartSeries> series_;
    std::string category_;
    int updating_ = 0;
};

class TUpdatedDataForm : public QDialog {
    Q_OBJECT
public:
    // Loads the counts; a failed call raises and no dialog is shown.
    explicit TUpdatedDataForm(QWidget* parent = nullptr);
    ~TUpdatedDataForm() override;

    TColumnChart* ChartView() const { return ChartView_; }
    QPushButton* CloseButton() const { return CloseButton_; }
    QPushButton* HelpButton() const { return HelpButton_; }

    void FormCreate();
    void LoadCounts();
    void FillChart(hvDataCounts& counts);
    void PngBitBtn2Click();
    void HelpButtonClick();

private:
    TColumnChart* ChartView_;
    QPushButton* CloseButton_;
    QPushButton* HelpButton_;
};

// "<short date of today minus 90 days> - <short date of today>".
std::string UpdatedDataPeriodText();

} // namespace torvane
