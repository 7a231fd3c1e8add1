#pragma once
// A picture scaled to fit the widget (never above its own size unless
// Stretch is on) and centred: the product picture of the summary and the
// preview of the images tab. A picture file comes from the content server:
// it is read and decoded on a worker within the bounds of every picture
// from outside (app/kit/BoundedPicture.h), never on the window's thread.
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace torvane {

class TBackgroundWork;

class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);
    ~TPictureView() override;

    // Empties the view and reads the picture of the file on a worker;
    // Loaded follows once it is shown, or refused (the view stays empty).
    // A later load or Clear drops one on its way.
    void LoadFromFile(const QString& fileName);
    void Clear();
    // A load on its way.
    bool Loading() const;
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    // Linear (smooth) or nearest-neighbour scaling.
    void SetSmooth(bool smooth) { smooth_ = smooth; }

signals:
    // The last file asked for was read: Shown when it is a picture.
    void Loaded(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool smooth_ = true;
    std::unique_ptr<TBackgroundWork> work_;
};

} // namespace torvane
