#pragma once
// A picture shown or printed whole: at its own size when it fits, scaled
// down to the room, keeping its proportions, when it does not; never
// enlarged past its own size. One rule for every view of a picture file and
// its print-out.
#include <QLabel>
#include <QRect>
#include <QSize>

namespace torvane {

// The screen resolution a picture's own size is meant at: one pixel of the
// picture, one pixel of an ordinary screen.
inline constexpr int kPictureNaturalDpi = 96;

// Where a picture of Picture's size is drawn in Room: centred, at its own
// size when it fits, else scaled down to the room.
QRect FittedPictureRect(QSize picture, const QRect& room);

// The size, in the device's pixels, a picture of Picture's size prints at on
// a device of DeviceDpi dots per inch: its size on an ordinary screen
// (kPictureNaturalDpi), scaled down to Page when larger.
QSize PrintedPictureSize(QSize picture, int deviceDpi, QSize page);

// A label that draws its picture fitted to its room at every size: its
// picture (pixmap()) keeps its own size, only what is drawn is scaled, so
// the label asks no room of the layout for it. Without a picture it is an
// ordinary label (a text says what is on its way, or why it is not shown).
class TFittedPictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit TFittedPictureLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace torvane
