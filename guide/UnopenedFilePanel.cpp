/*
 * Tells the user why a file is not shown, or not fully, and offers its folder or a copy. The
 * constructor chooses the wording and one of two arrangements from TShown; the buttons then act on
 * the stored path through the two callbacks. Outcomes go through SetResult into a second label.
 * Either callback may be empty: opening the folder then reports a failure, and saving does
 * nothing.
 */
#include "guide/UnopenedFilePanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "utils/widgets/LiteralText.h"

namespace torvane {

TUnopenedFilePanel::TUnopenedFilePanel(const QString& path, std::function<bool(const QUrl&)> openUrl,
                                       std::function<QString(const QString&)> askSaveFile, QWidget* parent,
                                       const QString& reason, TShown shown)
    : QWidget(parent), path_(path), openUrl_(std::move(openUrl)), askSaveFile_(std::move(askSaveFile)) {
    const bool bar = shown != TShown::Nothing;
    setObjectName(bar ? QStringLiteral("PartlyShownNote") : QStringLiteral("ExternalNote"));
    const QFileInfo file(path);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("NoteLabel"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Only the form that shows nothing of the file has a wording for an empty reason. The other
    // two put the reason into their sentence as it is, so their caller has to give one.
    QString why;
    if (shown == TShown::Beginning)
        why = QStringLiteral("Only the beginning of \"%1\" is shown: %2.").arg(file.fileName(), reason);
    else if (shown == TShown::Part)
        why = QStringLiteral("Not all of \"%1\" is shown: %2.").arg(file.fileName(), reason);
    else if (reason.isEmpty())
        why = QStringLiteral("\"%1\" cannot be opened: no program on this computer opens this kind of file.")
                  .arg(file.fileName());
    else
        why = QStringLiteral("\"%1\" is not shown here: %2.").arg(file.fileName(), reason);
    // Both values go into one arg call, which fills them in a single pass, so a "%2" in a file
    // name stays as it is.
    SetLiteralText(
        *message_,
        QStringLiteral("%1\nIt was saved in the folder %2").arg(why, QDir::toNativeSeparators(file.absolutePath())));
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("ResultLabel"));
    result_->setWordWrap(true);
    // Shown once there is something to say.
    result_->hide();
    openFolder_ = new QPushButton(QStringLiteral("Open Folder"), this);
    openFolder_->setObjectName(QStringLiteral("OpenFolderButton"));
    saveCopy_ = new QPushButton(QStringLiteral("Save a Copy..."), this);
    saveCopy_->setObjectName(QStringLiteral("SaveCopyButton"));
    connect(openFolder_, &QPushButton::clicked, this, &TUnopenedFilePanel::OpenFolder);
    connect(saveCopy_, &QPushButton::clicked, this, &TUnopenedFilePanel::SaveCopy);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    if (bar) {
        // A bar above the text: the notice beside the buttons.
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        layout->setContentsMargins(8, 4, 8, 4);
        // The stretch gives the message all spare width, and the buttons keep their own.
        buttons->addWidget(message_, 1);
        buttons->addWidget(openFolder_);
        buttons->addWidget(saveCopy_);
        layout->addLayout(buttons);
        layout->addWidget(result_);
        // The code below would place the same widgets a second time, centred for a panel without
        // text under it.
        return;
    }
    message_->setAlignment(Qt::AlignCenter);
    result_->setAlignment(Qt::AlignCenter);
    buttons->addStretch(1);
    buttons->addWidget(openFolder_);
    buttons->addWidget(saveCopy_);
    buttons->addStretch(1);
    layout->addStretch(1);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    layout->addWidget(result_);
    layout->addStretch(1);
}

void TUnopenedFilePanel::SetResult(const QString& text) {
    SetLiteralText(*result_, text);
    result_->show();
}

void TUnopenedFilePanel::OpenFolder() {
    const QString folder = QFileInfo(path_).absolutePath();
    // A missing callback counts as a failed opening. On success the panel says nothing.
    if (!openUrl_ || !openUrl_(QUrl::fromLocalFile(folder)))
        SetResult(QStringLiteral("The folder %1 cannot be opened either.").arg(QDir::toNativeSeparators(folder)));
}

void TUnopenedFilePanel::SaveCopy() {
    if (!askSaveFile_)
        return;
    const QString target = askSaveFile_(path_);
    if (target.isEmpty())
        return;
    // Stops before the removal below, which would otherwise delete the source itself. Absolute
    // paths are compared, so a relative spelling of the same path matches too.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(path_).absoluteFilePath())
        return;
    // The dialog has asked before replacing a file.
    QFile::remove(target);
    // QFile::copy does not overwrite, so a chosen file that exists must be gone by now. If it
    // could not be removed, the copy fails and the user is told so.
    if (QFile::copy(path_, target))
        SetResult(QStringLiteral("A copy was saved as %1").arg(QDir::toNativeSeparators(target)));
    else
        SetResult(QStringLiteral("The copy could not be saved as %1").arg(QDir::toNativeSeparators(target)));
}

} // namespace torvane
