/*
 * Lets the user edit the captions of appointment labels and states and switch two display
 * settings. Each combo box has a caption vector with the same indexes: picking a swatch shows the
 * caption at that index, and typing writes it back to the vector. Typed captions stay in the page
 * until SaveOptions, whereas the Defaults buttons change the label and text tables at once and
 * then refill the page from them. The constructor and SaveOptions both need SchedulingData to
 * exist.
 */
#include "fSchedulerOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/calendar/SchedulerSheet.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The index is the state number, 0 to 3, and it is shared with kDefaultStateTexts, the colours,
// the combo box rows and the four caption fields written on saving. A change of order here has to
// be made in all of them.
const TSchedulerTextId kStateTexts[] = {TSchedulerTextId::StateFree, TSchedulerTextId::StateTentative,
                                        TSchedulerTextId::StateBusy, TSchedulerTextId::StateOutOfOffice};
const char* const kDefaultStateTexts[] = {"Free", "Tentative", "Busy", "Out of office"};

QIcon Swatch(const QColor& colour) {
    QPixmap square(16, 16);
    square.fill(colour);
    return QIcon(square);
}

QComboBox* PictureList(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setMinimumWidth(60);
    return list;
}

// Chooses index again when the list has it, else nothing.
void Choose(QComboBox* list, int index) { list->setCurrentIndex(index < list->count() ? index : -1); }

} // namespace

TSchedulerOptions::TSchedulerOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("SchedulerOptions"));
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Scheduler Options"),
        QStringLiteral("Use the controls below to customize various aspects of the electronic scheduler, including "
                       "coloring of appointments and display of all-day events."),
        76);
    // The options the service holds were read before the page is made (by
    // the dialog), so the session is open.
    const TSchedulingRights rights = SchedulingRights();
    // Governs the caption edits and both Defaults buttons. The two check boxes below stay usable
    // whatever the rights are.
    mayChangeCaptions_ = rights.MayChangeSetUp();
    AddRightsHint(body, this, rights.SetUpRefusal());
    labelComboBox_ = PictureList("LabelComboBox", this);
    labelEdit_ = new QLineEdit(this);
    labelEdit_->setObjectName(QStringLiteral("LabelEdit"));
    auto* defaultLabels = new QPushButton(QStringLiteral("Defaults"), this);
    defaultLabels->setObjectName(QStringLiteral("DefaultLabelsButton"));
    showTimeAsComboBox_ = PictureList("ShowTimeAsComboBox", this);
    showTimeAsEdit_ = new QLineEdit(this);
    showTimeAsEdit_->setObjectName(QStringLiteral("ShowTimeAsEdit"));
    auto* defaultStates = new QPushButton(QStringLiteral("Defaults"), this);
    defaultStates->setObjectName(QStringLiteral("DefaultShowTimeAsButton"));
    defaultLabels->setEnabled(mayChangeCaptions_);
    defaultStates->setEnabled(mayChangeCaptions_);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Appointment Label:"), this), 0, 0);
    grid->addWidget(labelComboBox_, 0, 1);
    grid->addWidget(labelEdit_, 0, 2);
    grid->addWidget(defaultLabels, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Show Time As:"), this), 1, 0);
    grid->addWidget(showTimeAsComboBox_, 1, 1);
    grid->addWidget(showTimeAsEdit_, 1, 2);
    grid->addWidget(defaultStates, 1, 3);
    grid->setColumnStretch(2, 1);
    body->addLayout(grid);
    allDayAbove_ = new QCheckBox(QStringLiteral("Show All-Day events above the scheduler"), this);
    allDayAbove_->setObjectName(QStringLiteral("AllDayEventsAboveCheckBox"));
    navigationButtons_ =
        new QCheckBox(QStringLiteral("Show Next and Previous Appointment buttons on the scheduler"), this);
    navigationButtons_->setObjectName(QStringLiteral("NavigationButtonsCheckBox"));
    body->addWidget(allDayAbove_);
    body->addWidget(navigationButtons_);
    body->addStretch(1);

    // The captions are captured through this, not copied, so the handler sees whatever the last
    // fill or edit left in the vector.
    connect(labelComboBox_, &QComboBox::currentIndexChanged, this,
            [this] { ShowChosen(labelComboBox_, labelEdit_, labelCaptions_); });
    connect(showTimeAsComboBox_, &QComboBox::currentIndexChanged, this,
            [this] { ShowChosen(showTimeAsComboBox_, showTimeAsEdit_, stateCaptions_); });
    // textEdited fires for the user's typing but not for setText, so showing another caption
    // through ShowChosen never writes into the vector. The index check covers a list with nothing
    // chosen, where currentIndex is -1.
    connect(labelEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int index = labelComboBox_->currentIndex();
        if (index >= 0 && index < static_cast<int>(labelCaptions_.size()))
            labelCaptions_[static_cast<std::size_t>(index)] = S(text);
    });
    connect(showTimeAsEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int index = showTimeAsComboBox_->currentIndex();
        if (index >= 0 && index < static_cast<int>(stateCaptions_.size()))
            stateCaptions_[static_cast<std::size_t>(index)] = S(text);
    });
    connect(defaultLabels, &QPushButton::clicked, this, Guarded([this] { DefaultLabelsButtonClick(); }));
    connect(defaultStates, &QPushButton::clicked, this, Guarded([this] { DefaultShowTimeAsButtonClick(); }));

    // Filling blocks the combo box's signals, and Qt already makes the first item added to an
    // empty list current, so choosing index 0 again emits nothing. That is why ShowChosen is
    // called directly; without it the edit would stay empty until the user picked another item.
    FillLabels();
    Choose(labelComboBox_, 0);
    ShowChosen(labelComboBox_, labelEdit_, labelCaptions_);
    FillStates();
    Choose(showTimeAsComboBox_, 0);
    ShowChosen(showTimeAsComboBox_, showTimeAsEdit_, stateCaptions_);
    TkbxSettings& settings = *SchedulingData->GetSettings();
    // Both switches count as on when the settings hold no value yet.
    allDayAbove_->setChecked(settings.ReadBool("AllDayEventsAbove", true));
    navigationButtons_->setChecked(settings.ReadBool("SchedulerNavigationButtons", true));
}

void TSchedulerOptions::ShowChosen(QComboBox* list, QLineEdit* edit, const std::vector<std::string>& captions) {
    const int index = list->currentIndex();
    // With four captions, index 3 shows the last one, while -1 empties the edit and turns it off.
    const bool chosen = index >= 0 && index < static_cast<int>(captions.size());
    edit->setText(chosen ? Q(captions[static_cast<std::size_t>(index)]) : QString());
    edit->setEnabled(chosen && mayChangeCaptions_);
}

void TSchedulerOptions::FillLabels() {
    // Clearing and refilling would otherwise fire currentIndexChanged while the list and the
    // captions are out of step.
    const QSignalBlocker quiet(labelComboBox_);
    labelComboBox_->clear();
    labelCaptions_.clear();
    const TEventLabels& labels = EventLabels();
    for (int i = 0; i < labels.Count(); ++i) {
        // The list shows the swatches; the captions go to the edit.
        labelComboBox_->addItem(Swatch(LabelColour(labels.Item(i).Color)), QString(), labels.Item(i).Color);
        labelCaptions_.push_back(labels.Item(i).Caption);
    }
    // Without labels there is nothing to pick, and ShowChosen turns the edit off as well.
    labelComboBox_->setEnabled(labels.Count() > 0);
}

void TSchedulerOptions::FillStates() {
    const QSignalBlocker quiet(showTimeAsComboBox_);
    showTimeAsComboBox_->clear();
    stateCaptions_.clear();
    // Adds exactly four captions after the clear, which SaveOptions relies on when it reads
    // indexes 0 to 3.
    for (int state = 0; state < 4; ++state) {
        showTimeAsComboBox_->addItem(Swatch(StateColour(state)), QString(), state);
        stateCaptions_.push_back(SchedulerText(kStateTexts[state]));
    }
}

void TSchedulerOptions::DefaultLabelsButtonClick() {
    // Read before the refill, because clearing the list loses the selection. Index 8 is chosen
    // again if the reset list has eleven labels; index 12 would not fit, so Choose sets -1 and the
    // edit is emptied.
    const int chosen = labelComboBox_->currentIndex();
    EventLabels().Reset();
    // Refills from the reset labels, which also discards captions typed but not saved.
    FillLabels();
    Choose(labelComboBox_, chosen);
    ShowChosen(labelComboBox_, labelEdit_, labelCaptions_);
}

void TSchedulerOptions::DefaultShowTimeAsButtonClick() {
    const int chosen = showTimeAsComboBox_->currentIndex();
    for (int state = 0; state < 4; ++state)
        ReplaceSchedulerText(kStateTexts[state], kDefaultStateTexts[state]);
    // Has to follow the replacements, since it reads the texts back from the same table. State
    // captions typed but not saved are lost here.
    FillStates();
    Choose(showTimeAsComboBox_, chosen);
    ShowChosen(showTimeAsComboBox_, showTimeAsEdit_, stateCaptions_);
}

bool TSchedulerOptions::SaveOptions() {
    TkbxSettings& settings = *SchedulingData->GetSettings();
    // The two switches are written before the rights check, so a login that may not change
    // captions still saves them and gets true.
    settings.WriteBool("AllDayEventsAbove", allDayAbove_->isChecked());
    settings.WriteBool("SchedulerNavigationButtons", navigationButtons_->isChecked());
    if (!mayChangeCaptions_)
        return true;
    // The fields are set inside the callback, on the options object that ChangeSchedulingOptions
    // passes in.
    SchedulingData->ChangeSchedulingOptions([this](hvSchedulingOptions3& options) {
        hvInstallLabels& labels = *options.GetInstallLabels();
        // Maps positions to the numbered fields, so index 0 goes to Caption1 and index 6 to
        // Caption7. With five labels, Caption6 and Caption7 are written as empty strings, so no
        // earlier caption lingers there.
        std::string* labelFields[] = {&labels.Caption1, &labels.Caption2, &labels.Caption3, &labels.Caption4,
                                      &labels.Caption5, &labels.Caption6, &labels.Caption7};
        for (std::size_t i = 0; i < 7; ++i)
            *labelFields[i] = i < labelCaptions_.size() ? labelCaptions_[i] : std::string();
        hvShowTimeAs& states = *options.GetShowTimeAs();
        std::string* stateFields[] = {&states.Caption1, &states.Caption2, &states.Caption3, &states.Caption4};
        for (std::size_t i = 0; i < 4; ++i)
            *stateFields[i] = stateCaptions_[i];
    });
    return true;
}

} // namespace torvane
