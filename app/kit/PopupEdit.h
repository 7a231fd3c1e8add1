#pragma once
// TPopupEdit: a text edit with a drop-down button whose pop-up hosts a
// picker (a grid or a whole page). The pop-up has a fixed size or a sizing
// grip; the host fills the picker when it is about to open (AboutToPopup).
// With a pick grid set, Enter or a click on a data row puts the picked
// entry's text into the edit and closes the pop-up, Escape closes it
// unchanged; the grid never sees those two keys.
// Enter in the edit takes what it shows and presses no button of the window
// (utils/widgets/EnterInFields.h).
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>

class QSizeGrip;
class QToolButton;

namespace torvane {

class TGridView;

class TPopupEdit : public QWidget {
    Q_OBJECT
public:
    explicit TPopupEdit(QWidget* parent = nullptr);
    ~TPopupEdit() override;

    QString Text() const;
    // Sets the text as the program does (no EditValueChanged, not modified).
    void SetText(const QString& text);
    QLineEdit* Edit() const { return edit_; }

    // The picker shown in the pop-up (owned by the pop-up from now on).
    void SetPopupControl(QWidget* control);
    QWidget* PopupControl() const { return control_; }
    // The pop-up's size; Sizeable adds a sizing grip at its bottom-right, and
    // such a pop-up keeps the size the user gives it.
    void SetPopupSize(QSize size);
    QSize PopupSize() const { return popupSize_; }
    void SetPopupSizeable(bool sizeable);
    bool PopupSizeable() const { return sizeable_; }
    // The widget the pop-up itself is (for tests and screenshots).
    QFrame* Popup() const { return popup_; }

    // The text of the grid's current entry; nothing when no entry is chosen
    // (the pop-up then stays open).
    using TPickFunction = std::function<std::optional<QString>()>;
    void SetPickGrid(TGridView* grid, TPickFunction pick);

    void DropDown();
    void ClosePopup();
    // Takes the grid's current entry as a click on it would.
    void Pick();
    bool IsPoppedUp() const;

    // Whether the user changed the value since the last SetModified(false).
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

signals:
    // Before the pop-up is shown, every time.
    void AboutToPopup();
    // A pick or typing changed the value.
    void EditValueChanged();
    // An entry was picked from the grid.
    void Picked(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    QFrame* popup_;
    QPointer<QWidget> control_;
    QPointer<TGridView> grid_;
    TPickFunction pick_;
    QSize popupSize_{200, 100};
    bool sizeable_ = false;
    // The sizeable pop-up was shown at the size it holds now.
    bool shownBefore_ = false;
    bool modified_ = false;
    QSizeGrip* grip_ = nullptr;
};

} // namespace torvane
