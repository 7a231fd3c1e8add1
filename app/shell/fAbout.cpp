/*
 * Builds the modal About dialog, with banners painted at run time, version and rights texts, two
 * clickable labels and buttons for system information and support. The constructor creates and
 * lays out the widgets, then calls FormCreate, which sets fonts and colours, fills the texts and
 * finally paints the banners, whose title is read back from the product label. The clickable
 * labels are ordinary QLabels; an event filter turns mouse releases on them into calls of the
 * dialog's methods.
 */
#include "fAbout.h"

#include <QDate>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/AppAddresses.h"
#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/LookAndFeel.h"
#include "app/shell/fMain.h"
#include "guide/core/uVehicleValues.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The system information tools of the common desktops, in the order they
// are looked for: program and its one argument (null: none).
struct TSystemInfoTool {
    const char* Program;
    const char* Argument;
};
// The first program found wins, so a machine with both hardinfo2 and hardinfo starts hardinfo2.
const TSystemInfoTool kSystemInfoTools[] = {
    {"kinfocenter", nullptr},    {"gnome-control-center", "info-overview"},
    {"xfce4-about", "--system"}, {"hardinfo2", nullptr},
    {"hardinfo", nullptr},
};

const char* const kWarningText =
    "Warning: This computer program is protected by copyright law and international treaties. Unauthorized "
    "reproduction or distribution of this program, or any portion of it, may result in severe civil and criminal "
    "penalties, and will be prosecuted to the maximum extent possible under the law.";

// The banner: the program's name on the maker's colours.
QPixmap PaintBanner(const QString& title, const QString& subtitle, const QColor& from, const QColor& to) {
    // The width is that of the dialog less its layout margins: 527 - 2 * 12 = 503.
    QPixmap banner(503, 84);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, banner.width(), banner.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(banner.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    // Each stripe rises from the bottom edge to a point 84 pixels further right at the top.
    // Starting at -84 makes the first one end at the top left corner; starting at 0 would leave
    // the upper left triangle bare.
    for (int x = -banner.height(); x < banner.width(); x += 14)
        painter.drawLine(x, banner.height(), x + banner.height(), 0);
    painter.setPen(Qt::white);
    QFont font("Tahoma");
    // Sized in pixels, as the banner is, so the text fits its box whatever the screen's
    // resolution.
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(18, 8, banner.width() - 36, 44), Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setPixelSize(13);
    font.setBold(false);
    painter.setFont(font);
    // An empty subtitle, as the generic banner has, draws nothing.
    painter.drawText(QRect(20, 50, banner.width() - 40, 24), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    return banner;
}

// Gives a label the look of a link only; the caller installs the TClickFilter that makes it react.
QLabel* LinkLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

// Clicks on a label.
class TClickFilter : public QObject {
public:
    TClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any mouse button counts. Answering true ends the event here, so the label does not see
        // the release.
        if (event->type() == QEvent::MouseButtonRelease) {
            RunGuarded(onClick_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(527, 461);

    VehicleBanner_ = new QLabel(this);
    VehicleBanner_->setObjectName(QStringLiteral("VehicleBanner"));
    GenericBanner_ = new QLabel(this);
    GenericBanner_->setObjectName(QStringLiteral("GenericBanner"));
    ProductLabel_ = new QLabel(this);
    ProductLabel_->setObjectName(QStringLiteral("ProductLabel"));
    QFont bold = ProductLabel_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    ProductLabel_->setFont(bold);
    VersionLabel_ = new QLabel(this);
    VersionLabel_->setObjectName(QStringLiteral("VersionLabel"));
    CopyrightLabel_ = new QLabel(this);
    CopyrightLabel_->setObjectName(QStringLiteral("CopyrightLabel"));
    CopyrightLabel_->setWordWrap(true);
    MemoryLabel_ = new QLabel(this);
    MemoryLabel_->setObjectName(QStringLiteral("MemoryLabel"));
    MakerLabel_ = new QLabel(QStringLiteral("A product of %1").arg(kRightsHolder), this);
    MakerLabel_->setObjectName(QStringLiteral("MakerLabel"));
    MissionLabel_ = new QLabel(this);
    MissionLabel_->setObjectName(QStringLiteral("MissionLabel"));
    MissionLabel_->setWordWrap(true);
    WarningLabel_ = new QLabel(QString::fromUtf8(kWarningText), this);
    WarningLabel_->setObjectName(QStringLiteral("WarningLabel"));
    WarningLabel_->setWordWrap(true);
    WebsiteLabel_ = LinkLabel(QStringLiteral("WebsiteLabel"), this);
    // This text is also the address that WebsiteLabelClick opens, so changing what is shown
    // changes the target.
    WebsiteLabel_->setText(QString::fromUtf8(kMakerWebSiteAddress));
    EmailLabel_ = LinkLabel(QStringLiteral("EmailLabel"), this);
    EmailLabel_->setText(QString::fromUtf8(kSoftwareSupportAddress));
    // Each filter is a child of its label and the labels are children of the dialog, so the
    // captured pointer stays valid as long as a filter can fire.
    WebsiteLabel_->installEventFilter(new TClickFilter(WebsiteLabel_, [this] { WebsiteLabelClick(); }));
    EmailLabel_->installEventFilter(new TClickFilter(EmailLabel_, [this] { EmailLabelClick(); }));

    OkButton_ = new QPushButton(QStringLiteral("OK"), this);
    OkButton_->setObjectName(QStringLiteral("OkButton"));
    OkButton_->setDefault(true);
    SystemInfoButton_ = new QPushButton(QStringLiteral("&System Info..."), this);
    SystemInfoButton_->setObjectName(QStringLiteral("cxButton2"));
    // The tools are looked up once for the button's visibility and again at the click, so one
    // removed in between is simply not started.
    SystemInfoButton_->setVisible(!FindSystemInfoTool().isEmpty());
    TechSupportButton_ = new QPushButton(QStringLiteral("&Tech Support..."), this);
    TechSupportButton_->setObjectName(QStringLiteral("cxButton3"));
    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);
    // Starts the tool first and then closes the dialog; an exception from the start skips accept()
    // and leaves it open. The support button below does not close the dialog.
    connect(SystemInfoButton_, &QPushButton::clicked, this, Guarded([this] {
                cxButton2Click();
                accept();
            }));
    connect(TechSupportButton_, &QPushButton::clicked, this, Guarded([this] { cxButton3Click(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    layout->addWidget(VehicleBanner_);
    // Both banners are in the layout, but a hidden widget takes no room there, so the one that
    // SetupBanner shows stands at the top.
    layout->addWidget(GenericBanner_);
    layout->addSpacing(6);
    layout->addWidget(ProductLabel_);
    layout->addWidget(VersionLabel_);
    layout->addWidget(CopyrightLabel_);
    layout->addWidget(MakerLabel_);
    layout->addWidget(MemoryLabel_);
    layout->addSpacing(6);
    layout->addWidget(MissionLabel_);
    layout->addSpacing(6);
    auto* links = new QHBoxLayout;
    links->addWidget(WebsiteLabel_);
    links->addSpacing(16);
    links->addWidget(EmailLabel_);
    links->addStretch(1);
    layout->addLayout(links);
    // Spare height collects here, which keeps the warning and the buttons at the bottom of the
    // fixed-size dialog.
    layout->addStretch(1);
    layout->addWidget(WarningLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton_);
    buttons->addWidget(SystemInfoButton_);
    buttons->addWidget(TechSupportButton_);
    layout->addLayout(buttons);

    // Must come after all the labels are created, since it changes and fills them without checking
    // for null.
    FormCreate();
    OkButton_->setFocus();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FormCreate() {
    SetVistaFont(this);
    QFont warning = WarningLabel_->font();
    warning.setPointSize(8);
    WarningLabel_->setFont(warning);
    QPalette palette = WarningLabel_->palette();
    // Draws the warning in the palette's shadow colour, taken from the current palette so that it
    // goes with the active style.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Shadow));
    WarningLabel_->setPalette(palette);
    // Without the application data the look is not asked for its link colour, and both labels keep
    // their normal text colour.
    if (ApplicationData) {
        const QColor link = RootLookAndFeel().LinkColor();
        for (QLabel* label : {WebsiteLabel_, EmailLabel_}) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, link);
            label->setPalette(p);
        }
    }
    // Each BeginWait needs its EndWait, so the call is made on the failing path too. The exception
    // is then passed on, and as FormCreate runs in the constructor, no dialog comes into being.
    BeginWait();
    try {
        FillTexts();
    } catch (...) {
        EndWait();
        throw;
    }
    EndWait();
    // Needs FillTexts to have run, because the banners take their title from ProductLabel_.
    SetupBanner();
}

void TAboutForm::FillTexts() {
    const std::string title = ProductTitle();
    ProductLabel_->setText(Q(title));
    VersionLabel_->setText(Q("Version " + GetFileVersionText(GetProgramFileName())));
    // The year is that of the computer's clock when the dialog is created.
    CopyrightLabel_->setText(Q(FormatRightsNotice(kRightsHolder, QDate::currentDate().year())));
    // The memory row stays in the layout but is emptied and hidden, so it takes no height.
    MemoryLabel_->clear();
    MemoryLabel_->hide();
}

void TAboutForm::SetupBanner() {
    const QString title = ProductLabel_->text();
    VehicleBanner_->setPixmap(PaintBanner(title, QStringLiteral("Vehicle installation information"),
                                          QColor(0x1f, 0x4f, 0x9a), QColor(0x4a, 0x86, 0xd4)));
    // Painted as well, though it is hidden just below in favour of the vehicle banner.
    GenericBanner_->setPixmap(PaintBanner(title, QString(), QColor(0x50, 0x50, 0x50), QColor(0x90, 0x90, 0x90)));
    VehicleBanner_->show();
    GenericBanner_->hide();
    MissionLabel_->setText(QStringLiteral(
        "\"In today's fast-paced marketplace, instant access to accurate and current information is vital if a "
        "company is to remain competitive. Brenmoor provides clients with numerous channels to access "
        "up-to-the-minute vehicle-related content spanning all aspects of the mobile electronics industry.\""));
}

void TAboutForm::WebsiteLabelClick() {
    // Only http and https addresses are opened. A text without a scheme gives an empty scheme, and
    // the click then does nothing.
    const QUrl url(WebsiteLabel_->text());
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

// Runs the main window's support command instead of opening the address shown; without a main
// window nothing happens.
void TAboutForm::EmailLabelClick() {
    if (MainForm)
        MainForm->ExecuteAction("ApplicationSupportAction");
}

// Answers the full path, followed by the argument if the tool has one: with only xfce4-about
// installed, the list is its path and "--system". The list is empty when none of the tools is on
// the search path.
QStringList FindSystemInfoTool() {
    for (const TSystemInfoTool& tool : kSystemInfoTools) {
        const QString program = QStandardPaths::findExecutable(QString::fromUtf8(tool.Program));
        if (program.isEmpty())
            continue;
        QStringList command{program};
        if (tool.Argument)
            command << QString::fromUtf8(tool.Argument);
        return command;
    }
    return {};
}

void TAboutForm::cxButton2Click() {
    // Started from its full path with fixed arguments, never through a shell.
    const QStringList command = FindSystemInfoTool();
    // The first entry is the program and the rest its arguments, which is an empty list for a tool
    // without one. Started detached, the tool keeps running after this program ends.
    if (!command.isEmpty())
        QProcess::startDetached(command.front(), command.mid(1));
}

void TAboutForm::cxButton3Click() { EmailLabelClick(); }

} // namespace torvane
