/*
 * Runs a modal dialog that lets the user change the proposed name of a favourite.
 * AskFavoriteNameInDialog puts the name in, calls Execute and reads the text back when the answer
 * is Accepted. Execute either shows the dialog or passes it to the hook, a process-wide function
 * set through SetAddFavoriteFormHook, so both ways share the same form and result codes.
 */
#include "fAddFavorite.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

// The hook is a local static, created on first use, so setting it does not depend on the
// initialisation order of other files.
TAddFavoriteFormHook& AddFavoriteHook() {
    static TAddFavoriteFormHook hook;
    return hook;
}

constexpr int kAddFavoriteImage = 17;

} // namespace

TAddFavoriteFormHook SetAddFavoriteFormHook(TAddFavoriteFormHook hook) {
    // The old hook is handed back so that a caller can put it in place again afterwards.
    return std::exchange(AddFavoriteHook(), std::move(hook));
}

TAddFavoriteForm::TAddFavoriteForm(QWidget* popupParent) : QDialog(popupParent) {
    setObjectName(QStringLiteral("AddFavoriteForm"));
    setWindowTitle(QStringLiteral("Add Favorite"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(330, 190);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderGizmo"), kAddFavoriteImage, 32,
                                                    QStringLiteral("Add Favorite Vehicle"));
    QLabel* text = CreateInfoLabel(QStringLiteral("The currently selected vehicle will be added to your list of "
                                                  "favorite vehicles.  You can enter a different display name for "
                                                  "the vehicle below."),
                                   this);
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
    NameEdit_ = new QLineEdit(this);
    NameEdit_->setObjectName(QStringLiteral("NameEdit"));
    nameLabel->setBuddy(NameEdit_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(NameEdit_, 1);

    OkButton_ = new QPushButton(QStringLiteral("OK"), this);
    OkButton_->setObjectName(QStringLiteral("OkButton"));
    // Enter in the name field presses OK through this.
    OkButton_->setDefault(true);
    CancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));
    HelpButton_ = new QPushButton(QStringLiteral("Help"), this);
    HelpButton_->setObjectName(QStringLiteral("HelpButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton_);
    buttons->addWidget(CancelButton_);
    buttons->addWidget(HelpButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(10, 0, 10, 0), 6);
    body->addWidget(text);
    body->addLayout(nameRow);
    body->addStretch(1);
    body->addLayout(buttons);

    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton_, &QPushButton::clicked, this, Guarded([this] { HelpButtonClick(); }));
    // Runs after the buttons exist, since FormCreate uses HelpButton_.
    FormCreate();
    NameEdit_->setFocus();
}

TAddFavoriteForm::~TAddFavoriteForm() = default;

void TAddFavoriteForm::FormCreate() {
    SetVistaFont(this);
    HelpButton_->setVisible(HelpCommandVisible());
}

void TAddFavoriteForm::HelpButtonClick() { ShowHelpContext(kAddFavoriteHelpContext); }

int TAddFavoriteForm::Execute() {
    // The hook gets the finished form unshown, and its return value counts as the dialog's result
    // code.
    if (AddFavoriteHook())
        return AddFavoriteHook()(*this);
    return exec();
}

std::string TAddFavoriteForm::FavoriteName() const { return NameEdit_->text().toUtf8().toStdString(); }

void TAddFavoriteForm::SetFavoriteName(const std::string& name) {
    NameEdit_->setText(QString::fromUtf8(name.c_str(), static_cast<int>(name.size())));
    // With the text selected, the first key typed replaces the proposal.
    NameEdit_->selectAll();
}

bool AskFavoriteNameInDialog(std::string& name, QWidget* popupParent) {
    TAddFavoriteForm form(popupParent);
    form.SetFavoriteName(name);
    // name is written on OK alone, so after a cancel the caller still has its own text. The
    // entered text is passed on untrimmed, even when empty.
    if (form.Execute() != QDialog::Accepted)
        return false;
    name = form.FavoriteName();
    return true;
}

} // namespace torvane
