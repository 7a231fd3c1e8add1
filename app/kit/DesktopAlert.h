#pragma once
// TDesktopAlert: small frameless windows that slide in at the bottom-right
// corner of the screen for a while, each showing one alert item (image,
// caption, text); a click on the alert runs the item's click action and
// closes it. Several alerts stack upwards.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "utils/widgets/ImageList.h"

class QLabel;
class QTimer;
class QToolButton;

namespace torvane {

struct TDesktopAlertItem {
    int ImageIndex = -1; // in the alert's images (the 32-pixel list)
    std::string Caption;
    std::string Text;
    std::function<void()> OnClick; // none: a click only closes the alert
};

class TDesktopAlert;

class TDesktopAlertWindow : public QWidget {
    Q_OBJECT
public:
    TDesktopAlertWindow(TDesktopAlert& owner, int index, const TDesktopAlertItem& item);

    int Index() const { return index_; }
    QString Caption() const;
    QString Text() const;
    // What a click on the alert does: the item's action, then closing.
    void Click();
    // Seconds left before it closes by itself (-1 while paused).
    int RemainingSeconds() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TDesktopAlert& owner_;
    int index_;
    std::function<void()> onClick_;
    QLabel* caption_;
    QLabel* text_;
    QTimer* timer_;
};

class TDesktopAlert : public QObject {
    Q_OBJECT
public:
    explicit TDesktopAlert(QObject* parent = nullptr);
    ~TDesktopAlert() override;

    // How long an alert stays, in seconds (15 by default).
    int Duration() const { return duration_; }
    void SetDuration(int seconds);
    // 0 (opaque) to 255 (invisible); 10 by default.
    int Transparency() const { return transparency_; }
    void SetTransparency(int value);

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    TImageList* ButtonImages() const { return buttonImages_; }
    void SetButtonImages(TImageList* images);

    // The item of that number, created empty on first use.
    TDesktopAlertItem& Item(int index);
    bool HasItem(int index) const { return items_.count(index) > 0; }

    // Shows the item as it stands, or with the given caption and text (which
    // the item keeps).
    TDesktopAlertWindow* Show(int index);
    TDesktopAlertWindow* Show(int index, const std::string& caption, const std::string& text);

    // The alerts on screen, oldest first.
    std::vector<TDesktopAlertWindow*> Windows() const;
    void CloseAll();

signals:
    void Shown(int index);
    void Clicked(int index);

private:
    friend class TDesktopAlertWindow;
    QPoint PlaceFor(const QSize& size) const;

    int duration_ = 15;
    int transparency_ = 10;
    QPointer<TImageList> images_;
    QPointer<TImageList> buttonImages_;
    std::map<int, TDesktopAlertItem> items_;
    std::vector<QPointer<TDesktopAlertWindow>> windows_;
};

} // namespace torvane
