/*
 * Provides the common page of the calculators: a help panel, hidden at first, above a scroll box
 * whose fill panel holds the sections, each a header with a panel. Derived constructors add
 * sections and bind their inputs; a key release with a positive text then leads to Calculate, and
 * ShowResult writes the formatted values. The layout is done by hand: ArrangePanels stacks the
 * sections, and FrameResize measures the controls, chooses the scroll bars and sizes the fill
 * panel. Whatever changes a height, a label width or the scroll box has to be followed by
 * FrameResize.
 */
#include "fSolverBase.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/ShellServices.h"
#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/SolverFormat.h"
#include "solvers/core/SolverInput.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/uImageEx.h"

namespace torvane {

namespace {

// The help panel: picture, title and text in a row, with a bottom border.
class THelpPanel : public QWidget {
public:
    explicit THelpPanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// Runs a handler with the watched input as sender on every key release in
// it; a child of the input, so it goes with it.
class TKeyUpFilter : public QObject {
public:
    TKeyUpFilter(QWidget* input, std::function<void(QObject*)> handler) : QObject(input), handler_(std::move(handler)) {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Typed characters enter an input on the key press, so by the release its text is up to
        // date.
        if (event->type() == QEvent::KeyRelease)
            RunGuarded(handler_, watched);
        // Never consumes the event; the input still gets its key release.
        return false;
    }

private:
    std::function<void(QObject*)> handler_;
};

bool Contains(const std::vector<QWidget*>& list, const QObject* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The largest right edge of the visible controls below Container that are
// not top-aligned panels, each in its own parent's coordinates.
int RightmostEdge(const QWidget* container, const std::vector<QWidget*>& aligned) {
    int edge = 0;
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // isHidden is about the control's own state, so controls count even while the whole page
        // is not on screen yet. A collapsed panel is skipped together with its contents.
        if (!control || control->isWindow() || control->isHidden())
            continue;
        if (!Contains(aligned, control))
            edge = std::max(edge, control->x() + control->width());
        // Also goes into the aligned panels, whose own width was left out above.
        edge = std::max(edge, RightmostEdge(control, aligned));
    }
    return edge;
}

} // namespace

TSolverBase::TSolverBase(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FHelpPanel = new THelpPanel(this);
    FHelpPanel->setObjectName(QStringLiteral("HelpPanel"));
    FHelpPanel->setFixedHeight(kHelpPanelHeight);
    auto* helpLayout = new QHBoxLayout(FHelpPanel);
    helpLayout->setContentsMargins(8, 8, 8, 8);
    auto* helpImage = new TImageEx(FHelpPanel);
    helpImage->setObjectName(QStringLiteral("HelpImage"));
    helpImage->setFixedSize(32, 32);
    helpImage->SetTransparent(true);
    helpImage->SetImageIndex(kHelpImageIndex);
    // Without shell services the picture has no image list, but the page can still be built.
    if (ShellServices())
        helpImage->SetImages(ShellImages(32));
    helpLayout->addWidget(helpImage);
    auto* helpTitle = new QLabel(FHelpPanel);
    helpTitle->setObjectName(QStringLiteral("HelpTitle"));
    helpLayout->addWidget(helpTitle);
    auto* helpText = new QLabel(FHelpPanel);
    helpText->setObjectName(QStringLiteral("HelpText"));
    helpText->setWordWrap(true);
    helpLayout->addWidget(helpText, 1);
    // Hidden explicitly, so showing the page does not bring it up; it takes its own show call.
    FHelpPanel->hide();
    layout->addWidget(FHelpPanel);

    FScrollBox = new QScrollArea(this);
    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    FScrollBox->setFrameShape(QFrame::NoFrame);
    // FrameResize sets the size of the fill panel. With true here, the scroll area would resize it
    // to the viewport on its own.
    FScrollBox->setWidgetResizable(false);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->installEventFilter(this);
    layout->addWidget(FScrollBox, 1);

    FFillPanel = new TFillPanel;
    FFillPanel->setObjectName(QStringLiteral("FillPanel"));
    // The scroll area takes ownership, which is why the fill panel was created without a parent.
    FScrollBox->setWidget(FFillPanel);
}

TSolverBase::~TSolverBase() = default;

// Gives the first section of that name, or null when there is none.
const TSolverSection* TSolverBase::FindSection(const QString& name) const {
    for (const TSolverSection& section : FSections)
        if (section.Name == name)
            return &section;
    return nullptr;
}

// The name is the prefix of the object names: "First" yields FirstHeaderPanel, FirstExpandButton
// and FirstPanel. Sections are stacked in the order of these calls.
TSolverSection& TSolverBase::AddSection(const QString& name, const QString& caption, int panelHeight,
                                        TSectionCollapse collapse, bool bottomBorder) {
    TSolverSection section;
    section.Name = name;
    section.Collapse = collapse;
    section.Header = new TSectionHeader(caption);
    section.Header->setObjectName(name + QStringLiteral("HeaderPanel"));
    section.Header->ExpandButton()->setObjectName(name + QStringLiteral("ExpandButton"));
    section.Panel = new TSectionPanel(panelHeight, bottomBorder);
    section.Panel->setObjectName(name + QStringLiteral("Panel"));
    FFillPanel->AddAligned(section.Header);
    FFillPanel->AddAligned(section.Panel);
    FSections.push_back(section);

    // Sections are only ever appended, so the index stays valid.
    const std::size_t index = FSections.size() - 1;
    connect(section.Header->ExpandButton(), &QAbstractButton::toggled, this,
            Guarded([this, index] { ExpandButtonCollapse(FSections[index]); }));
    connect(section.Header, &TSectionHeader::DoubleClicked, this,
            Guarded([this, index] { HeaderPanelDblClick(FSections[index]); }));
    return FSections.back();
}

// Only sets the flag, which takes effect at the next ArrangePanels. An unknown name changes
// nothing.
void TSolverBase::SetRestacked(const QString& name, bool restacked) {
    for (TSolverSection& section : FSections)
        if (section.Name == name)
            section.Restacked = restacked;
}

TImageEx* TSolverBase::AddSolutionPicture(QWidget* panel, int imageIndex) {
    auto* picture = new TImageEx(panel);
    picture->setObjectName(QStringLiteral("SolutionImage"));
    picture->SetTransparent(true);
    picture->setGeometry(8, 8, 48, 48);
    picture->SetImageIndex(imageIndex);
    if (ShellServices())
        picture->SetImages(ShellImages(48));
    return picture;
}

void TSolverBase::ExpandButtonCollapse(const TSolverSection& section) {
    section.Panel->setVisible(section.Header->ExpandButton()->Expanded());
    // With ShowHideOnly the panel appears or disappears and the other sections are not restacked.
    if (section.Collapse == TSectionCollapse::Arrange)
        ArrangePanels();
}

// Flips the button only; the panel is left to the toggled handler connected in AddSection, so a
// click and a double click take the same path.
void TSolverBase::HeaderPanelDblClick(const TSolverSection& section) {
    TExpandButton* button = section.Header->ExpandButton();
    button->SetExpanded(!button->Expanded());
}

void TSolverBase::ArrangePanels() {
    const TLockUpdateScope lock;
    std::vector<QWidget*> order;
    for (const TSolverSection& section : FSections) {
        // A section taken out of the restacking keeps its place in FSections but is missing from
        // the new order.
        if (!section.Restacked)
            continue;
        order.push_back(section.Header);
        order.push_back(section.Panel);
    }
    FFillPanel->Restack(order);
    // Comes after the restacking, as showing or hiding a panel changes the sum of the heights.
    FrameResize(this);
}

// Sums the heights of the controls directly on the fill panel, finds the width they need and
// decides on both scroll bars before it sizes the panel. The sender is not used.
void TSolverBase::FrameResize(QObject*) {
    const std::vector<QWidget*>& aligned = FFillPanel->Aligned();
    int heightSum = 0;
    for (QObject* child : FFillPanel->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && !control->isHidden())
            heightSum += control->height();
    }
    const int minWidth = RightmostEdge(FFillPanel, aligned);
    // Set before the resize below: a larger minimum left from the previous pass would keep the
    // panel from shrinking.
    FFillPanel->setMinimumSize(minWidth, heightSum);

    // A scroll bar takes room from the client area, which may make the
    // other one necessary too.
    const int barExtent = FScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBox);
    // Measured on the scroll box and not on its viewport, so the bars shown at the moment do not
    // affect the result.
    int clientWidth = FScrollBox->width() - 2 * FScrollBox->frameWidth();
    int clientHeight = FScrollBox->height() - 2 * FScrollBox->frameWidth();
    bool vertical = clientHeight < heightSum;
    bool horizontal = clientWidth < minWidth;
    if (vertical)
        clientWidth -= barExtent;
    if (horizontal)
        clientHeight -= barExtent;
    // Second look, after the first bar has taken its room. With a client area of 300 x 200, bars
    // of 16 and contents of 290 x 250, the vertical bar leaves a width of 284, less than 290, so
    // the horizontal bar is needed as well. The flags make sure that a bar is subtracted only
    // once.
    if (!vertical && clientHeight < heightSum) {
        vertical = true;
        clientWidth -= barExtent;
    }
    if (!horizontal && clientWidth < minWidth) {
        horizontal = true;
        clientHeight -= barExtent;
    }
    FScrollBox->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FScrollBox->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // At least as large as the client area, so the panel fills the view when the contents are
    // small. In the example above it becomes 290 x 250.
    FFillPanel->resize(std::max(clientWidth, minWidth), std::max(clientHeight, heightSum));
}

// While the text of the sender is not positive, for example during editing, the outputs keep their
// last results. Only the sender is tested, not the other inputs Calculate may read.
void TSolverBase::InputKeyUp(QObject* sender) {
    if (IsPositiveInput(sender))
        Calculate();
}

bool TSolverBase::IsPositiveInput(QObject* sender) const {
    QString text;
    // Has to come before QAbstractSpinBox, which a TSolverSpinEdit also is; the later branch would
    // take text() in place of DisplayText().
    if (auto* spin = qobject_cast<TSolverSpinEdit*>(sender))
        text = spin->DisplayText();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(sender))
        text = box->text();
    else if (auto* combo = qobject_cast<QComboBox*>(sender))
        text = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(sender))
        text = edit->text();
    else
        return false;
    const QWidget* widget = qobject_cast<QWidget*>(sender);
    // The qualified name reaches the free function; inside this class the plain name would find
    // this method. The decimal point is the one of the input's own locale.
    return ::torvane::IsPositiveInput(text.toStdString(), widget->locale().decimalPoint().toStdString());
}

void TSolverBase::BindKeyUp(QWidget* input, std::function<void(QObject*)> handler) {
    // Not stored anywhere: the filter installs itself and belongs to the input. Binding an input
    // twice would run two handlers per key release.
    new TKeyUpFilter(input, std::move(handler));
}

void TSolverBase::BindValueChanged(TSolverSpinEdit* input, std::function<void(QObject*)> handler) {
    // The signal carries the new value but no sender, so the input is captured and passed on. With
    // this page as context, the connection ends when the page is destroyed.
    connect(input, &QDoubleSpinBox::valueChanged, this,
            Guarded([input, handler = std::move(handler)] { handler(input); }));
}

void TSolverBase::BindInputHandlers(const std::vector<TSolverSpinEdit*>& inputs,
                                    const std::function<void(QObject*)>& keyUp,
                                    const std::function<void(QObject*)>& valueChanged) {
    for (TSolverSpinEdit* input : inputs) {
        BindKeyUp(input, keyUp);
        BindValueChanged(input, valueChanged);
    }
}

// Takes the separators from the locale of the output box, so a result follows the widget it is
// shown in.
QString TSolverBase::FormatValue(long double value, const QWidget* output) {
    const QLocale locale = output->locale();
    TNumberSeparators separators;
    separators.Thousands = locale.groupSeparator().toStdString();
    separators.Decimal = locale.decimalPoint().toStdString();
    return QString::fromStdString(FormatResult(value, separators));
}

void TSolverBase::ShowResult(QLineEdit* output, long double value) { output->setText(FormatValue(value, output)); }

bool TSolverBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FScrollBox && event->type() == QEvent::Resize) {
        // Changing the scroll bar policies in FrameResize resizes the viewport, not the scroll box
        // itself, so it does not bring this event back.
        RunGuarded([this] { FrameResize(FScrollBox); });
    }
    return TBasePage::eventFilter(watched, event);
}

void TSolverBase::showEvent(QShowEvent* event) {
    TBasePage::showEvent(event);
    // The labels in the font they are shown in: the window's, known once
    // the frame is in it.
    if (!FLabelsFitted) {
        // Runs at the first show only; later font changes come in through changeEvent.
        FLabelsFitted = true;
        FitLabels();
        FrameResize(this);
    }
}

void TSolverBase::changeEvent(QEvent* event) {
    TBasePage::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The labels go first, because their new widths enter the minimum width that FrameResize
        // works out.
        FitLabels();
        FrameResize(this);
    }
}

// Sizes the labels on the fill panel to their texts, then lets each section fit its labels and
// controls together, and places the header captions last. Labels of the help panel are not below
// the fill panel and stay with their layout.
void TSolverBase::FitLabels() {
    for (QLabel* label : FFillPanel->findChildren<QLabel*>()) {
        const QSize hint = label->sizeHint();
        // The width follows the text both ways, while the height can only grow.
        label->resize(hint.width(), std::max(label->height(), hint.height()));
    }
    for (const TSolverSection& section : FSections)
        FitLabelsBeforeControls(section.Panel);
    for (TSectionHeader* header : FFillPanel->findChildren<TSectionHeader*>()) {
        QLabel* caption = header->CaptionLabel();
        // The first loop may have kept a caption taller than its text; this takes the exact size
        // again, so that the centring below is right. A caption of 16 in a header of 24 goes to y
        // = 4.
        caption->adjustSize();
        caption->move(24, (header->height() - caption->height()) / 2);
    }
}

} // namespace torvane
