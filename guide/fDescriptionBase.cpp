/*
 * Builds the modal dialog in which a name and a description are entered, and its two variants for
 * custom installs and images. The base constructor lays out an empty header holder, the two boxes
 * and the buttons; a variant then fills in caption, header and explanation through SetTexts. A
 * caller sets the folder and the current values before showing it, and reads Name and Description
 * once it was accepted. OK runs the name check first and accepts the dialog when that returns no
 * warning.
 */
#include "fDescriptionBase.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "guide/core/uInstallProjects.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {
constexpr int kDescriptionHelpContext = 10;
}

TDescriptionBaseForm::TDescriptionBaseForm(QWidget* owner) : QDialog(owner) {
    setObjectName("DescriptionBaseForm");
    setWindowTitle("Description");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // The holder stays empty here. SetTexts puts the header into its layout later, and the holder
    // keeps that header above the body although the body was laid out first.
    FHeaderHolder = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(FHeaderHolder);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FHeaderHolder);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    FInfoLabel = CreateInfoLabel("Enter a name and description using the controls below.", this);
    body->addWidget(FInfoLabel);
    auto* nameLabel = new QLabel("Name:", this);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    nameLabel->setBuddy(NameEdit);
    auto* descriptionLabel = new QLabel("Description:", this);
    DescriptionMemo = new QPlainTextEdit(this);
    DescriptionMemo->setObjectName("DescriptionMemo");
    descriptionLabel->setBuddy(DescriptionMemo);
    body->addWidget(nameLabel);
    body->addWidget(NameEdit);
    body->addWidget(descriptionLabel);
    body->addWidget(DescriptionMemo, 1);
    auto* buttons = new QHBoxLayout;
    HelpButton = new QPushButton("Help", this);
    HelpButton->setObjectName("HelpButton");
    HelpButton->setToolTip("Display context sensitive help");
    // Hidden by default: TInstallDescriptionForm decides whether to show it, TImageDescriptionForm
    // leaves it hidden.
    HelpButton->hide();
    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    buttons->addWidget(HelpButton);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { ShowHelp(); });
    FBaseFolder = GetProgramFolder();
    resize(420, 330);
    // Freezes the dialog at the 420 by 330 just set, so the user cannot resize it.
    setFixedSize(size());
}

void TDescriptionBaseForm::SetTexts(const QString& caption, int headerImage, const QString& header,
                                    const QString& explanation) {
    setWindowTitle(caption);
    // A call adds a header to the holder and removes none, so a dialog calls this once, from its
    // constructor.
    const TDialogHeader made = CreateDialogHeader(this, "Header", headerImage, 48, header);
    FHeaderHolder->layout()->addWidget(made.Panel);
    if (made.Line)
        FHeaderHolder->layout()->addWidget(made.Line);
    FInfoLabel->setText(explanation);
}

void TDescriptionBaseForm::SetBaseFolder(const std::string& folder) {
    // Trimming comes first so that the slash lands directly behind the folder name: "
    // /data/projects " becomes "/data/projects/".
    FBaseFolder = paths::IncludeTrailingSlash(Trim(folder));
}

void TDescriptionBaseForm::SetCurrentName(const std::string& name) {
    FCurrentName = name;
    NameEdit->setText(Q(name));
}

void TDescriptionBaseForm::SetDescription(const std::string& text) { DescriptionMemo->setPlainText(Q(text)); }

std::string TDescriptionBaseForm::Name() const { return Trim(S(NameEdit->text())); }

std::string TDescriptionBaseForm::Description() const { return Trim(S(DescriptionMemo->toPlainText())); }

void TDescriptionBaseForm::OkButtonClick() {
    // An empty result means the name is accepted; otherwise the result itself is the warning to
    // show, and the dialog stays open for another try.
    const std::string warning = CheckDescriptionName(FBaseFolder, FCurrentName, S(NameEdit->text()));
    if (warning.empty()) {
        accept();
        return;
    }
    MessageDlg(warning, TMsgDlgType::mtWarning, tcbOk, this);
    NameEdit->setFocus();
}

void TDescriptionBaseForm::ShowHelp() { ShowHelpContext(kDescriptionHelpContext); }

TInstallDescriptionForm::TInstallDescriptionForm(QWidget* owner) : TDescriptionBaseForm(owner) {
    setObjectName("InstallDescriptionForm");
    SetTexts("Custom Install Description", 38, "Custom Install Name and Description",
             "Enter a name and optional description for your custom installation using the controls below.");
    // Help is offered when the shell has a help action and that action is visible; if none is
    // found, the button stays hidden.
    QAction* help = FindShellAction("HelpAction");
    HelpButton->setVisible(help && help->isVisible());
}

TImageDescriptionForm::TImageDescriptionForm(QWidget* owner) : TDescriptionBaseForm(owner) {
    setObjectName("ImageDescriptionForm");
    SetTexts("Image Description", 40, "Image Name and Description",
             "Enter a name and optional description for your image using the controls below.");
}

} // namespace torvane
