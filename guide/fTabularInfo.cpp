/*
 * Shows a vehicle's tabular groups as a column of frames in a scroll box and puts off filling
 * their grids until they come into view. LoadGroups lays out the group definitions, hands them to
 * reused or new frames, focuses the first shown one and calls FitGroups, which sets the heights
 * and ends in FillGroupsInSight. Scrolling and viewport resizes lead straight to that last step.
 * FFillingGroups is raised meanwhile, so that focus changes caused by filling do not reach the
 * help panel. Print runs the same path on a second, off-screen instance.
 */
#include "fTabularInfo.h"

#include <QApplication>
#include <QFrame>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/PrintSystem.h"
#include "app/shell/ShellServices.h"
#include "content/core/dmDataAbstract.h"
#include "guide/TabularReportLink.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/fTabularGroup.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/ScrollBoxEx.h"

namespace torvane {

namespace {

// The attribute descriptions name the maker by its old name.
std::string HelpText(std::string description) {
    static const std::string oldName = "BMR";
    static const std::string newName = "Quillmark";
    // The search goes on behind the inserted text, so a replacement is not scanned again: after a
    // hit at 5 the next search starts at 5 + 9 = 14.
    for (std::size_t at = description.find(oldName); at != std::string::npos;
         at = description.find(oldName, at + newName.size()))
        description.replace(at, oldName.size(), newName);
    return Trim(description);
}

// Keeps the help panel where it is while groups are filled: a fill may
// move a grid's focused cell. Nests (a load fits its groups).
struct TFillingScope {
    bool& Flag;
    // The value found on entry, put back on exit: an inner scope finds true and leaves true, so
    // only the outermost one lowers the flag.
    const bool Was;
    explicit TFillingScope(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
    ~TFillingScope() { Flag = Was; }
};

} // namespace

TTabularInfoFrame::TTabularInfoFrame(QWidget* owner) : TBasePage(owner) {
    setObjectName("TabularInfoFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FScrollBox = new TScrollBoxEx(this);
    FScrollBox->setObjectName("ScrollBox");
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(true);
    FGroupHolder = new QWidget(FScrollBox);
    FGroupHolder->setObjectName("GroupHolder");
    auto* groups = new QVBoxLayout(FGroupHolder);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(0);
    // Takes the height the groups leave over, which keeps them at the top. AddGroupFrame relies on
    // it staying the last item.
    groups->addStretch(1);
    FScrollBox->setWidget(FGroupHolder);
    // A taller viewport uncovers groups without moving the scroll bar, so its resizes are watched
    // as well as the bar's value.
    FScrollBox->viewport()->installEventFilter(this);
    connect(FScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
            Guarded([this](int) { FillGroupsInSight(); }));

    FHelpPanel = new TFlowPanel("HelpPanel", this);
    FHelpPanel->setFixedHeight(kHelpPanelHeight);
    FHelpPanel->setFrameShape(QFrame::NoFrame);
    FHelpPanel->setStyleSheet(QStringLiteral("#HelpPanel { border-top: 1px solid palette(mid); }"));
    if (ShellServices())
        FHelpPanel->SetImage(ShellImages(32), kHelpImage);
    FHelpPanel->hide();

    layout->addWidget(FScrollBox, 1);
    layout->addWidget(FHelpPanel);

    FReportLink = std::make_unique<TTabularReportLink>("TabularReportLink");
    FReportLink->SetComponent(this);
    // Comes after the help panel is made, since it reads that panel's palette.
    ApplyLookAndFeel();
}

TTabularInfoFrame::~TTabularInfoFrame() {
    // No fill on a scroll or resize while the frame's parts go.
    FScrollBox->verticalScrollBar()->disconnect(this);
    FScrollBox->viewport()->removeEventFilter(this);
    // The holder would delete the frames only in the base destructor, after this class's members
    // are gone; here the members still exist.
    FreeGroupFrames();
}

void TTabularInfoFrame::FreeGroupFrames() {
    std::vector<TTabularGroupFrame*> frames;
    // The member list is empty before the first delete, so a walk over FGroupFrames meanwhile
    // meets no deleted frame.
    frames.swap(FGroupFrames);
    for (TTabularGroupFrame* group : frames)
        delete group;
}

void TTabularInfoFrame::LoadGroups() {
    std::vector<TTabularGroupDef> groups;
    // Without a content module the list stays empty, and loading it removes the frames of the last
    // vehicle.
    if (TDataAbstractData* content = ContentData()) {
        const TWaitScope wait;
        groups = ReadTabularGroups(*content);
    }
    LoadGroups(groups);
}

void TTabularInfoFrame::LoadGroups(const std::vector<TTabularGroupDef>& groups) {
    const TWaitScope wait;
    const TLockUpdateScope lock;
    // Kept for Print, which loads its copy from the same definitions.
    FGroups = groups;
    if (!ApplicationData) {
        FreeGroupFrames();
        return;
    }
    TTabularAttributeTexts texts(
        AppContentStructures()->GetAttributeStructure()->Categories(), [](const ThvAttribute& attribute) {
            std::string text;
            GetAttributeDisplayText(*AppContentStructures()->GetAttributeStructure(), attribute, text);
            return text;
        });
    const bool suppressBlanks = ApplicationData->GetSuppressBlankValues();
    // The frames of the last vehicle take the new groups: making a frame
    // costs more than filling one.
    while (FGroupFrames.size() > FGroups.size()) {
        // Five frames for three groups lose the last two; frames 0 to 2 are used again. With fewer
        // frames than groups, the loop below adds the rest.
        TTabularGroupFrame* spare = FGroupFrames.back();
        FGroupFrames.pop_back();
        delete spare;
    }
    {
        // The help panel follows the first shown group alone, once all are
        // laid out.
        const TFillingScope filling(FFillingGroups);
        for (std::size_t index = 0; index < FGroups.size(); ++index) {
            TTabularGroupFrame* frame = index < FGroupFrames.size() ? FGroupFrames[index] : AddGroupFrame();
            // A reused frame may still be collapsed from the last vehicle.
            frame->SetExpanded(true);
            frame->LoadGroup(LayOutTabularGroup(FGroups[index], texts, suppressBlanks));
        }
        for (TTabularGroupFrame* frame : FGroupFrames)
            if (!frame->isHidden()) {
                // Done before FitGroups, so that a group filled for its focused cell can already
                // serve there as the measure for the others.
                frame->FocusFirstCell();
                break;
            }
        FitGroups();
    }
    for (TTabularGroupFrame* frame : FGroupFrames)
        if (!frame->isHidden()) {
            // Called directly because the focus signals were ignored during the fill; it also
            // clears cells still focused in reused frames.
            GridEnter(frame);
            UpdateHelpPanel(frame);
            return;
        }
    FHelpPanel->hide();
}

TTabularGroupFrame* TTabularInfoFrame::AddGroupFrame() {
    auto* frame = new TTabularGroupFrame(FGroupHolder);
    frame->SetInfoFrame(this);
    FGroupFrames.push_back(frame);
    // In table order, above the closing stretch.
    auto* stack = static_cast<QVBoxLayout*>(FGroupHolder->layout());
    // The last index is the stretch's: with two frames the layout has 3 items, the new frame goes
    // in at 2 and the stretch moves to 3. This keeps the layout in the order of FGroupFrames.
    stack->insertWidget(stack->count() - 1, frame);
    // Lets SetPrintMode be called before any group is loaded, as Print does.
    if (FPrintMode)
        frame->SetPrintMode();
    connect(frame, &TTabularGroupFrame::FocusedCellChanged, this, Guarded([this](TTabularGroupFrame* sender) {
                if (!FFillingGroups)
                    UpdateHelpPanel(sender);
            }));
    // Not held back by FFillingGroups, unlike the signal above: a grid that takes the focus during
    // a fill still clears the others.
    connect(frame, &TTabularGroupFrame::GridEntered, this,
            Guarded([this](TTabularGroupFrame* sender) { GridEnter(sender); }));
    return frame;
}

void TTabularInfoFrame::RefitGroups() {
    const TLockUpdateScope lock;
    const TWaitScope wait;
    const TFillingScope filling(FFillingGroups);
    FitGroups();
}

void TTabularInfoFrame::FitGroups() {
    if (FPrintMode)
        for (TTabularGroupFrame* frame : FGroupFrames)
            frame->EnsureFilled();
    // The filled groups are measured first: one of one-line records and
    // column captions gives the height of every such record and of the
    // column header (measured anew, the font may have changed).
    TTabularRecordMeasure measure;
    // The first known measure is kept; the later filled groups are still fitted, each to its own
    // content.
    for (TTabularGroupFrame* frame : FGroupFrames)
        if (frame->Filled()) {
            frame->FitToContent();
            if (!measure.Known())
                measure = frame->RecordMeasure();
        }
    // With a record of 20 and 24 for the grid's parts, a group of 6 one-line records gets 6 * 20 +
    // 24 = 144 below its header without being filled. If nothing was known, the first such group
    // fitted here supplies the measure for those after it.
    for (TTabularGroupFrame* frame : FGroupFrames)
        if (!frame->Filled()) {
            // Filled and measured when nothing is known yet.
            frame->FitToContent(measure);
            if (!measure.Known())
                measure = frame->RecordMeasure();
        }
    FillGroupsInSight();
}

void TTabularInfoFrame::FillGroupsInSight() {
    const TFillingScope filling(FFillingGroups);
    // The groups stack without gaps from the holder's top, each as high as
    // its last fit made it.
    const int top = FScrollBox->verticalScrollBar()->value();
    // Scrolled to 300 with a viewport 400 high, the range is 300 to 700: a group from 250 to 370
    // is filled because 370 > 300, and one starting at 700 ends the loop.
    const int bottom = top + FScrollBox->viewport()->height();
    int y = 0;
    for (TTabularGroupFrame* frame : FGroupFrames) {
        if (y >= bottom)
            break;
        // A hidden frame takes no room in the stack, so y must not move.
        if (frame->isHidden())
            continue;
        if (y + frame->maximumHeight() > top && frame->Expanded() && !frame->Filled()) {
            frame->EnsureFilled();
            // The real height may differ from the estimate. Fitting at once lets y, and so the
            // test for the groups below, use the real one.
            frame->FitToContent();
        }
        // The fitted height, not height(), which may lag behind until the layout has run.
        y += frame->maximumHeight();
    }
}

bool TTabularInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    // The viewport already has its new size when this event arrives. The event is still passed on
    // afterwards.
    if (FScrollBox && watched == FScrollBox->viewport() && event->type() == QEvent::Resize)
        RunGuarded([this] { FillGroupsInSight(); });
    return TBasePage::eventFilter(watched, event);
}

void TTabularInfoFrame::SetPrintMode() {
    // Nothing lowers this again, so print mode lasts as long as the frame; Print therefore sets it
    // on a copy.
    FPrintMode = true;
    for (TTabularGroupFrame* frame : FGroupFrames)
        frame->SetPrintMode();
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

void TTabularInfoFrame::ApplyLookAndFeel() {
    TBasePage::ApplyLookAndFeel();
    // The content colour of the look, as the help panel shows it.
    QPalette content = palette();
    // Must follow the base class call, which may change the palettes this colour is taken from.
    content.setColor(QPalette::Window, FHelpPanel->palette().color(QPalette::Base));
    setPalette(content);
    setAutoFillBackground(true);
}

void TTabularInfoFrame::GridEnter(TTabularGroupFrame* group) {
    for (TTabularGroupFrame* frame : FGroupFrames)
        if (frame != group)
            frame->ClearFocusedCell();
}

void TTabularInfoFrame::UpdateHelpPanel(TTabularGroupFrame* group) {
    const TLockUpdateScope lock;
    const TWaitScope wait;
    // Asking for the grid makes it if the group has none yet. No group gives an invalid index,
    // which hides the panel.
    const QModelIndex focused = group ? group->TabularGrid()->currentIndex() : QModelIndex();
    const ThvAttribute* attribute = nullptr;
    if (focused.isValid() && ApplicationData) {
        const std::int32_t id = group->AttributeIdAt(focused);
        if (id != -1)
            attribute = AppContentStructures()->GetAttributeStructure()->Categories().FindAttribute(id);
    }
    if (attribute) {
        FHelpPanel->SetTitle(Q(Trim(attribute->Caption())));
        FHelpPanel->SetCaption(Q(HelpText(attribute->Description())));
        FHelpPanel->setVisible(!Trim(attribute->Description()).empty());
    } else {
        FHelpPanel->hide();
    }
    // A valid index can only have come from a group, so group is not null here.
    if (focused.isValid())
        group->TabularGrid()->scrollTo(focused);
}

bool TTabularInfoFrame::CanPrint() {
    // A frame hidden because blank removal emptied it does not count, so a sheet of such frames
    // cannot be printed.
    for (TTabularGroupFrame* frame : FGroupFrames)
        if (!frame->isHidden())
            return true;
    return false;
}

void TTabularInfoFrame::Print() {
    TPrintSystem* printing = ApplicationData ? ApplicationData->GetPrintSystem() : nullptr;
    if (!printing)
        return;
    const TWaitScope wait;
    // A copy of the sheet out of sight, fitted at the printed width.
    auto copy = std::make_unique<TTabularInfoFrame>(this);
    copy->lower();
    // At the printed width of 712 the copy ends at -1000 + 712 = -288, wholly left of this frame,
    // yet it is shown and so gets laid out.
    copy->move(-1000, 0);
    copy->show();
    // Before LoadGroups, so that the new frames are made in print mode and FitGroups fills them
    // all, not just those in sight.
    copy->SetPrintMode();
    copy->LoadGroups(FGroups);
    copy->resize(kPrintWidth, height());
    // The copy lays its groups out, then they are fitted at that width.
    QApplication::processEvents();
    // The load fitted the columns at the earlier width; texts may break differently at this one,
    // which changes the heights summed below.
    copy->RefitGroups();
    int total = 0;
    for (TTabularGroupFrame* frame : copy->GroupFrames())
        if (!frame->isHidden())
            total += frame->height();
    // High enough for all shown groups, since a printed copy cannot scroll: heights of 150 and 210
    // give 360.
    copy->resize(kPrintWidth, total);

    std::string title = AppVehicleTitle();
    FReportLink->SetComponent(copy.get());
    FReportLink->ReportTitle = title;
    FReportLink->Creator = kReportCreator;
    // Declared after the copy and so destroyed before it: the link points back at this frame
    // before the copy is deleted, also when the preview throws.
    const struct TRestore {
        TTabularReportLink& Link;
        TTabularInfoFrame* Frame;
        ~TRestore() { Link.SetComponent(Frame); }
    } restore{*FReportLink, this};
    printing->PreviewReport(*FReportLink, true, true);
}

} // namespace torvane
