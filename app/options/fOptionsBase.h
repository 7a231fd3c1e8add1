#pragma once
// TOptionsBaseFrame: the base of every option page. A hosting dialog (the
// application options, the scheduling options) knows a page only through
// the four virtual operations below; a page overrides what it stores.
//
// Page classes: every page class is a Q_OBJECT with an invokable constructor
// taking its owner (`Q_INVOKABLE explicit TMyOptionsFrame(QWidget* owner)`),
// which loads the page's current values; its meta-object serves as the class
// reference (TOptionsPageClass) from which a dialog creates the page. Folders
// the application core cannot link register their page classes by name
// (RegisterOptionsPageClass) when the program starts.
//
// TOptionsFlowPanel is the large clickable panel of the dialogs and pages:
// a picture, a bold title and a word-wrapped text.
#include <QFrame>
#include <QMetaObject>
#include <string>
#include <vector>

class QLabel;

namespace torvane {

class TOptionsBaseFrame : public QFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TOptionsBaseFrame(QWidget* owner = nullptr);
    ~TOptionsBaseFrame() override;

    // The hosting dialog calls it on OK and Apply, and before it replaces the
    // page by another: the page stores its values; true: it may close.
    virtual bool SaveOptions();
    // Cancel while the page is open; true: it may close.
    virtual bool CancelOptions();
    // Apply is enabled while this answers true: the page holds values that
    // differ from the stored ones. The base cannot tell and answers true.
    virtual bool IsModified();
    // The page's help context for a dialog's Help button (HelpContext()).
    virtual int GetHelpContext();

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

private:
    int helpContext_ = 0;
};

// What a hosting dialog (or a page hosting sub-pages) calls in place of
// SaveOptions: the page stores its values and what it stored reaches the
// settings store at once, as one commit, so that OK or Apply survives an
// abrupt end of the run. Answers the page's SaveOptions.
bool SaveOptionsAndCommit(TOptionsBaseFrame& page);

// A page class reference: the meta-object of a TOptionsBaseFrame descendant.
using TOptionsPageClass = const QMetaObject*;

template <class T> TOptionsPageClass OptionsPageClassOf() { return &T::staticMetaObject; }

// The class name without namespace ("TUnitOptionsFrame"); empty for none.
std::string OptionsPageClassName(TOptionsPageClass pageClass);
// Creates a page of the class with the owner as its parent. Raises Exception
// "Cannot create options page %s" when it is not an option page class with
// an invokable constructor.
TOptionsBaseFrame* CreateOptionsPage(TOptionsPageClass pageClass, QWidget* owner);

// Option page classes known by name; registering one twice changes nothing.
void RegisterOptionsPageClass(TOptionsPageClass pageClass);
// The registered class of that name (without regard to case), else null.
TOptionsPageClass FindOptionsPageClass(const std::string& className);

// A large panel that acts on a click (mouse, or Space and Return while it
// has the focus). Disabled, it shows greyed and ignores clicks.
class TOptionsFlowPanel : public QFrame {
    Q_OBJECT
public:
    // Name: the object name ("IntegrationPanel"); the picture is image
    // ImageIndex of the main window's list of ImageSize pixels.
    TOptionsFlowPanel(const QString& name, const QString& title, const QString& text, int imageIndex, QWidget* parent,
                      int imageSize = 48);

    QString Title() const;
    void SetTitle(const QString& title);
    QString Text() const;
    void SetText(const QString& text);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // Whether clicks act (a header panel does not).
    bool Clickable() const { return clickable_; }
    void SetClickable(bool clickable);

    QLabel* TitleLabel() const { return title_; }
    QLabel* TextLabel() const { return text_; }
    QLabel* ImageLabel() const { return image_; }

    // Acts as a click does (nothing while disabled or not clickable).
    void Click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateImage();
    void UpdateLook();

    QLabel* image_;
    QLabel* title_;
    QLabel* text_;
    int imageIndex_;
    int imageSize_;
    bool clickable_ = true;
    bool hover_ = false;
};

} // namespace torvane
