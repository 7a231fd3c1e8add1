/*
 * Supplies the default behaviour of an option page, a program-wide list of page classes and the
 * clickable panel. A dialog takes a class reference, its own or one from FindOptionsPageClass, and
 * gives it to CreateOptionsPage, which runs the page's constructor through Qt's meta-object
 * system; SaveOptionsAndCommit later stores the page and commits the settings. The panel brings
 * mouse and keyboard input together in Click and derives its picture, cursor and background from
 * the enabled, clickable and hover states, so a change of state has to be followed by the matching
 * update method.
 */
#include "fOptionsBase.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <mutex>

#include "app/core/AppServices.h"
#include "app/kit/AppHelp.h"
#include "platform/SysUtils.h"

namespace torvane {

// --- TOptionsBaseFrame --------------------------------------------------------------

TOptionsBaseFrame::TOptionsBaseFrame(QWidget* owner) : QFrame(owner) {
    // Its own background, not the parent's; design size 340 x 268.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::TabFocus);
    resize(340, 268);
}

TOptionsBaseFrame::~TOptionsBaseFrame() = default;

// The base has nothing to store or undo, so it never holds a dialog open.
bool TOptionsBaseFrame::SaveOptions() { return true; }

bool TOptionsBaseFrame::CancelOptions() { return true; }

bool TOptionsBaseFrame::IsModified() { return true; }

int TOptionsBaseFrame::GetHelpContext() { return HelpContext(); }

bool SaveOptionsAndCommit(TOptionsBaseFrame& page) {
    // The page writes first, since the commit takes along what is in the settings by then. The
    // commit also runs when the page answers false.
    const bool mayClose = page.SaveOptions();
    CommitAppSettings();
    return mayClose;
}

// --- page classes ----------------------------------------------------------------------

namespace {

std::vector<TOptionsPageClass>& Registry() {
    // Built on the first call, so a class can be registered before or during the set-up of other
    // static objects.
    static std::vector<TOptionsPageClass> classes;
    return classes;
}

bool IsOptionsPageClass(TOptionsPageClass pageClass) {
    // Walks up the base classes and compares meta-object addresses. The base class itself passes;
    // null skips the loop and fails.
    for (const QMetaObject* meta = pageClass; meta != nullptr; meta = meta->superClass())
        if (meta == &TOptionsBaseFrame::staticMetaObject)
            return true;
    return false;
}

} // namespace

std::string OptionsPageClassName(TOptionsPageClass pageClass) {
    if (pageClass == nullptr)
        return std::string();
    std::string name = pageClass->className();
    // Qt reports the name with its namespace: in "torvane::TUnitOptionsFrame" the last "::" is at
    // 7, and the text from 9 on is the answer.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

TOptionsBaseFrame* CreateOptionsPage(TOptionsPageClass pageClass, QWidget* owner) {
    QObject* object = nullptr;
    // Checked before creation, so that no object of an unrelated class is ever constructed.
    // newInstance answers null when no invokable constructor takes a QWidget*.
    if (pageClass != nullptr && IsOptionsPageClass(pageClass))
        object = pageClass->newInstance(Q_ARG(QWidget*, owner));
    auto* page = qobject_cast<TOptionsBaseFrame*>(object);
    if (page == nullptr) {
        delete object;
        throw Exception(Format("Cannot create options page %s", OptionsPageClassName(pageClass).c_str()));
    }
    return page;
}

void RegisterOptionsPageClass(TOptionsPageClass pageClass) {
    // Null and unrelated classes are dropped without an error, so every entry of the list can be
    // given to CreateOptionsPage's class check.
    if (pageClass == nullptr || !IsOptionsPageClass(pageClass))
        return;
    for (TOptionsPageClass known : Registry())
        if (known == pageClass)
            return;
    Registry().push_back(pageClass);
}

TOptionsPageClass FindOptionsPageClass(const std::string& className) {
    // Names are compared without their namespace; of two classes that share a name, the one
    // registered first is found.
    for (TOptionsPageClass known : Registry())
        if (SameTextAscii(OptionsPageClassName(known), className))
            return known;
    return nullptr;
}

// --- TOptionsFlowPanel -------------------------------------------------------------------

TOptionsFlowPanel::TOptionsFlowPanel(const QString& name, const QString& title, const QString& text, int imageIndex,
                                     QWidget* parent, int imageSize)
    : QFrame(parent), imageIndex_(imageIndex), imageSize_(imageSize) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image"));
    image_->setFixedSize(imageSize, imageSize);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("Title"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setWordWrap(true);
    text_ = new QLabel(text, this);
    text_->setObjectName(QStringLiteral("Text"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(title_);
    words->addWidget(text_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(image_, 0, Qt::AlignTop);
    layout->addLayout(words, 1);

    // UpdateImage writes into image_, so the labels must exist by now.
    UpdateImage();
    UpdateLook();
}

QString TOptionsFlowPanel::Title() const { return title_->text(); }

void TOptionsFlowPanel::SetTitle(const QString& title) { title_->setText(title); }

QString TOptionsFlowPanel::Text() const { return text_->text(); }

void TOptionsFlowPanel::SetText(const QString& text) { text_->setText(text); }

void TOptionsFlowPanel::SetImageIndex(int index) {
    imageIndex_ = index;
    UpdateImage();
}

void TOptionsFlowPanel::SetClickable(bool clickable) {
    clickable_ = clickable;
    // A panel that does not act is left out of the Tab order, and so gets no key presses through
    // the focus.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    UpdateLook();
}

void TOptionsFlowPanel::Click() {
    // The one gate for mouse, keyboard and direct calls; the event handlers need no state check of
    // their own.
    if (isEnabled() && clickable_)
        emit clicked();
}

void TOptionsFlowPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    // Dragging off the panel before letting go thus cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    QFrame::mouseReleaseEvent(event);
}

void TOptionsFlowPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key ends here even if Click does nothing, so Return does not go on to the dialog's
        // default button.
        Click();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TOptionsFlowPanel::enterEvent(QEnterEvent* event) {
    hover_ = true;
    UpdateLook();
    QFrame::enterEvent(event);
}

void TOptionsFlowPanel::leaveEvent(QEvent* event) {
    hover_ = false;
    UpdateLook();
    QFrame::leaveEvent(event);
}

void TOptionsFlowPanel::changeEvent(QEvent* event) {
    // Also arrives when a parent widget is enabled or disabled.
    if (event->type() == QEvent::EnabledChange) {
        UpdateImage();
        UpdateLook();
    }
    QFrame::changeEvent(event);
}

void TOptionsFlowPanel::UpdateImage() {
    // Fetched anew each time, so greying never builds up and the colours return on enabling.
    QPixmap picture = MainWindowImage(imageIndex_, imageSize_);
    if (!isEnabled() && !picture.isNull()) {
        // The greyed form a disabled control shows.
        QImage grey = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int g = qGray(line[x]);
                // Grey value with half the opacity: opaque red (255, 0, 0, 255) becomes (87, 87,
                // 87, 127). ARGB32 is not premultiplied, so colour and alpha can be set
                // independently.
                line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
            }
        }
        picture = QPixmap::fromImage(grey);
    }
    image_->setPixmap(picture);
}

void TOptionsFlowPanel::UpdateLook() {
    setCursor(clickable_ && isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // hover_ is kept while the panel is disabled, so the highlight comes back if it is enabled
    // under the pointer. The role shows because the constructor turned on autoFillBackground.
    setBackgroundRole(clickable_ && hover_ && isEnabled() ? QPalette::AlternateBase : QPalette::Base);
}

} // namespace torvane
