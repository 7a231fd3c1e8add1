#pragma once
// TSplashForm: the window shown while the program starts: a picture, the
// text "Loading Torvane", a status line and a progress bar that only moves
// forward, and the maker's rights notice.
#include <QElapsedTimer>
#include <QWidget>
#include <string>

class QLabel;
class QProgressBar;

namespace torvane {

class TImageEx;
class TImageList;

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    ~TSplashForm() override;

    // Shows Text in the status line and lets pending events run, so the
    // splash repaints during the start-up.
    void SetStatus(const std::string& text);
    // Lets pending events run (the splash repaints, input is answered)
    // between two steps of the start-up.
    void HandlePendingEvents();
    // Moves the progress bar to Value only when it is below Value.
    void SetProgress(int value);

    std::string Status() const;
    int Progress() const;
    // Milliseconds since the splash was made: the start-up's work so far.
    qint64 UpMilliseconds() const { return up_.elapsed(); }

    // Shrinks the name label's font one point at a time until the
    // word-wrapped text fits the label's height less 30 pixels.
    void FitNameLabel();
    // The rights notice.
    static std::string GetNoticeText();

    // Whether the notice is drawn as glowing text on the dark band (when the
    // window system composes) instead of in CopyrightLabel.
    bool GlassNotice() const { return glass_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();

    bool glass_ = false;
    QElapsedTimer up_;
    TImageList* images_;
    TImageEx* splashImage_;
    QLabel* nameLabel_;
    QLabel* progressLabel_;
    QProgressBar* progressBar_;
    QLabel* copyrightLabel_;
    QWidget* colorPanel_;
    QWidget* copyrightPaintBox_;
};

// The splash while it is up (the program entry sets it; the main window
// frees the splash when it is first shown and clears it).
extern TSplashForm* SplashForm;

} // namespace torvane
