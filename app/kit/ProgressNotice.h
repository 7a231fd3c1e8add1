#pragma once
// The notice of a long read or fill: a small panel over the middle of a
// widget with a text and a bar. It appears only once the work has taken a
// second, so quick work shows nothing, and goes when it is destroyed.
#include <QFrame>

#include <chrono>

class QLabel;
class QProgressBar;
class QTimer;

namespace torvane {

class TProgressNotice : public QFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{1000};

    TProgressNotice(QWidget* over, const QString& text);
    ~TProgressNotice() override;

    // Done of total; a total of 0 shows a busy bar.
    void SetProgress(long long done, long long total);
    void SetText(const QString& text);
    QString Text() const;
    // Shown now, without the delay (tests).
    void ShowNow();
    // Its text shown now; the bar joins it once the work has taken the
    // delay, so quick work paints the notice once and nothing moves in it.
    void ShowTextNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QLabel* label_;
    QProgressBar* bar_;
    QTimer* delay_;
};

} // namespace torvane
