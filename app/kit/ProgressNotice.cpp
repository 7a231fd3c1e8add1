/*
 * Shows a framed panel centred over its parent widget when a single-shot timer, started by the
 * constructor, fires. ShowNow and ShowTextNow bring it up sooner, and an event filter on the
 * parent makes Place centre it again after a resize.
 */
#include "app/kit/ProgressNotice.h"
#include "utils/widgets/LiteralText.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace torvane {

namespace {
constexpr int kNoticeWidth = 320;
constexpr int kBarSteps = 1000;
} // namespace

TProgressNotice::TProgressNotice(QWidget* over, const QString& text)
    : QFrame(over), label_(new QLabel(text, this)), bar_(new QProgressBar(this)), delay_(new QTimer(this)) {
    setObjectName("ProgressNotice");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    label_->setAlignment(Qt::AlignCenter);
    bar_->setTextVisible(false);
    // An empty range makes the bar a busy indicator until SetProgress gets a positive total.
    bar_->setRange(0, 0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    hide();
    delay_->setSingleShot(true);
    connect(delay_, &QTimer::timeout, this, &TProgressNotice::ShowNow);
    delay_->start(kDelay);
    if (over)
        over->installEventFilter(this);
}

TProgressNotice::~TProgressNotice() {
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

void TProgressNotice::SetProgress(long long done, long long total) {
    if (total <= 0) {
        bar_->setRange(0, 0);
        return;
    }
    bar_->setRange(0, kBarSteps);
    // Multiplying before the integer division keeps the fraction: 3 of 4 gives 750 of the 1000
    // steps. Done beyond total counts as total.
    bar_->setValue(static_cast<int>(std::min(done, total) * kBarSteps / total));
}

void TProgressNotice::SetText(const QString& text) { SetLiteralText(*label_, text); }

QString TProgressNotice::Text() const { return label_->text(); }

void TProgressNotice::ShowNow() {
    // After an early call the pending timer would otherwise run all this again.
    delay_->stop();
    bar_->show();
    Place();
    show();
    raise();
}

// The timer is left as it is, so ShowNow can still add the bar when it fires.
void TProgressNotice::ShowTextNow() {
    // A hidden bar is never painted, so its busy animation does not run.
    bar_->hide();
    Place();
    show();
    raise();
}

bool TProgressNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        Place();
    return QFrame::eventFilter(watched, event);
}

void TProgressNotice::Place() {
    QWidget* over = parentWidget();
    if (!over)
        return;
    // Over a parent 500 wide the panel is 320 wide at x 90; over one 200 wide it shrinks to 200 at
    // x 0. The height follows the layout, which leaves out a hidden bar.
    const QSize size(std::min(kNoticeWidth, over->width()), sizeHint().height());
    setGeometry((over->width() - size.width()) / 2, (over->height() - size.height()) / 2, size.width(), size.height());
}

} // namespace torvane
