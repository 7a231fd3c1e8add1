#pragma once
// A picture scaled to fit the widget (never above its own size unless
// Stretch is on) and centred: the product picture of the summary and the
// preview of the images tab.
#include <QPixmap>
#include <QWidget>

namespace torvane {

class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    // False (and the view emptied) when the file is not a picture.
    bool LoadFromFile(const QString& fileName);
    void Clear();
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    // Linear (smooth) or nearest-neighbour scaling.
    void SetSmooth(bool smooth) { smooth_ = smooth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool smooth_ = true;
};

} // namespace torvane
