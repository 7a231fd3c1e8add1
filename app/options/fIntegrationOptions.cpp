/*
 * Shows and changes whether desktop entry files for the program exist in four places: desktop,
 * applications menu, quick launch and autostart. The files themselves are the only state: loading
 * and IsModified look on disk through the Has methods, and no setting is written. Saving runs one
 * Update method per place, each passing its checkbox and file names to ApplyShortcutChoice, which
 * creates or deletes the user's file. All-users files are looked at but not changed. An unknown
 * folder becomes an empty file name, which FileExists answers with false.
 */
#include "fIntegrationOptions.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "app/core/AppTitles.h"
#include "platform/SysUtils.h"
#include "utils/kbxMiscFuncs.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {

// Shell-folder indexes.
constexpr std::uint8_t kUserDesktop = 5;
constexpr std::uint8_t kUserPrograms = 17;
constexpr std::uint8_t kUserStartup = 21;
constexpr std::uint8_t kQuickLaunch = 23;
constexpr std::uint8_t kCommonDesktop = 28;
constexpr std::uint8_t kCommonPrograms = 31;
constexpr std::uint8_t kCommonStartup = 33;

// Part of the menu path as well as of the description, so after a change here the menu shortcuts
// written under the former name are no longer found.
constexpr const char* kMakerFolder = "Quillmark, Inc.";

// The error code overload makes an unreadable path count as missing instead of throwing. The empty
// name is a regular input: it stands for an unknown folder or for a place without an all-users
// file.
bool FileExists(const std::string& fileName) {
    std::error_code ec;
    return !fileName.empty() && fs::is_regular_file(fileName, ec);
}

// A folder the user's shortcuts can be written to: the desktop folder only
// when it exists; the menu and autostart folders are created on demand, as
// the base directory rules have it, so they count when they are known.
bool UserFolderAvailable(std::uint8_t index) {
    if (index == kUserPrograms || index == kUserStartup)
        return !GetShellFolder(index).empty();
    return ShellFolderExists(index);
}

// No separator is inserted, so the shell folder has to end in one: "/x/" and "A.desktop" give
// "/x/A.desktop". An unknown folder must give an empty result, or the relative part alone would
// name a file in the current directory.
std::string FileIn(std::uint8_t folderIndex, const std::string& relative) {
    const std::string folder = GetShellFolder(folderIndex);
    return folder.empty() ? std::string() : folder + relative;
}

// A string value of a desktop entry.
std::string EscapeValue(const std::string& value) {
    std::string result;
    for (char c : value) {
        // A line break in a value would otherwise end the line and start a new key, and a single
        // backslash would be read as the start of an escape.
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// One argument of an Exec line: quoted, with the reserved characters escaped
// and "%" doubled (field codes).
std::string QuoteExecArgument(const std::string& argument) {
    // For example, /opt/a$b becomes "/opt/a\$b" and /opt/50% becomes "/opt/50%%", both with the
    // quotes included.
    std::string result = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            result += '\\';
        if (c == '%')
            result += '%';
        result += c;
    }
    return result + "\"";
}

} // namespace

// The target is quoted here, but the arguments are appended as they are, so whoever fills them has
// to quote them for an Exec line.
std::string DesktopEntryText(const TShellLink& link) {
    std::string exec = QuoteExecArgument(link.Target);
    if (!link.Arguments.empty())
        exec += " " + link.Arguments;
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + EscapeValue(link.Name) + "\n";
    text += "Comment=" + EscapeValue(link.Description) + "\n";
    // Two layers of escaping apply, in this order: the argument quoting first, then the value
    // escaping over the whole line. The quoted "/opt/a\$b" is thus written as "/opt/a\\$b", and a
    // reader undoes the layers in reverse.
    text += "Exec=" + EscapeValue(exec) + "\n";
    if (!link.WorkingFolder.empty())
        text += "Path=" + EscapeValue(link.WorkingFolder) + "\n";
    text += "Terminal=false\n";
    return text;
}

TIntegrationOptionsFrame::TIntegrationOptionsFrame(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("IntegrationOptionsFrame"));
    SetHelpContext(kIntegrationOptionsHelpContext);
    IntegrationPanel_ = new TOptionsFlowPanel(QStringLiteral("IntegrationPanel"), QStringLiteral("Desktop Integration"),
                                              QString(), 49, this);
    IntegrationPanel_->SetClickable(false);
    DesktopCheckBox_ = new QCheckBox(QStringLiteral("Shortcut on Desktop"), this);
    DesktopCheckBox_->setObjectName(QStringLiteral("DesktopCheckBox"));
    StartMenuCheckBox_ = new QCheckBox(QStringLiteral("Shortcut in the applications menu"), this);
    StartMenuCheckBox_->setObjectName(QStringLiteral("StartMenuCheckBox"));
    QuickLaunchCheckBox_ = new QCheckBox(QStringLiteral("Quick Launch Shortcut"), this);
    QuickLaunchCheckBox_->setObjectName(QStringLiteral("QuickLaunchCheckBox"));
    StartupCheckBox_ = new QCheckBox(QStringLiteral("Start when I log in"), this);
    StartupCheckBox_->setObjectName(QStringLiteral("StartupCheckBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(IntegrationPanel_);
    auto* boxes = new QVBoxLayout;
    boxes->setContentsMargins(12, 8, 8, 0);
    for (QCheckBox* box : {DesktopCheckBox_, StartMenuCheckBox_, QuickLaunchCheckBox_, StartupCheckBox_})
        boxes->addWidget(box);
    layout->addLayout(boxes);
    layout->addStretch(1);

    IntegrationPanel_->SetText(QString::fromUtf8(
        Format("Use the controls below to customize how %s integrates with the desktop, including desktop and "
               "applications menu shortcuts.",
               "Torvane")));
    // Comes last because it may disable or hide checkboxes, which have to exist by then.
    LoadOptions();
}

// Also the base of each shortcut's file name, so shortcuts written under another title are not
// recognized.
std::string TIntegrationOptionsFrame::Title() const { return ProductTitle(); }

std::string TIntegrationOptionsFrame::UserDesktopFile() const { return FileIn(kUserDesktop, Title() + ".desktop"); }

std::string TIntegrationOptionsFrame::CommonDesktopFile() const { return FileIn(kCommonDesktop, Title() + ".desktop"); }

std::string TIntegrationOptionsFrame::UserStartMenuFile() const {
    return FileIn(kUserPrograms, std::string(kMakerFolder) + "/" + Title() + "/" + Title() + ".desktop");
}

std::string TIntegrationOptionsFrame::CommonStartMenuFile() const {
    return FileIn(kCommonPrograms, std::string(kMakerFolder) + "/" + Title() + "/" + Title() + ".desktop");
}

std::string TIntegrationOptionsFrame::QuickLaunchFile() const { return FileIn(kQuickLaunch, Title() + ".desktop"); }

std::string TIntegrationOptionsFrame::UserStartupFile() const { return FileIn(kUserStartup, Title() + ".desktop"); }

std::string TIntegrationOptionsFrame::CommonStartupFile() const { return FileIn(kCommonStartup, Title() + ".desktop"); }

void TIntegrationOptionsFrame::LoadOptions() {
    DesktopCheckBox_->setChecked(HasDesktopShortcut());
    StartMenuCheckBox_->setChecked(HasStartMenuShortcut());
    QuickLaunchCheckBox_->setChecked(HasQuickLaunchShortcut());
    StartupCheckBox_->setChecked(HasStartupShortcut());
}

bool TIntegrationOptionsFrame::HasDesktopShortcut() {
    if (!UserFolderAvailable(kUserDesktop) && !ShellFolderExists(kCommonDesktop))
        return false;
    // An all-users shortcut checks the box just as the user's own does.
    return FileExists(UserDesktopFile()) || FileExists(CommonDesktopFile());
}

bool TIntegrationOptionsFrame::HasStartMenuShortcut() {
    if (!UserFolderAvailable(kUserPrograms) && !ShellFolderExists(kCommonPrograms))
        return false;
    return FileExists(UserStartMenuFile()) || FileExists(CommonStartMenuFile());
}

// Has a side effect besides its answer: without the folder it also takes the checkbox away. The
// answer false keeps the hidden box unchecked on loading, so it does not make the page look
// modified.
bool TIntegrationOptionsFrame::HasQuickLaunchShortcut() {
    if (!ShellFolderExists(kQuickLaunch)) {
        // The desktop has no such bar: the box is not even offered.
        QuickLaunchCheckBox_->setEnabled(false);
        // An explicit hide lasts in Qt when the parent is shown later, so the box stays away once
        // the page appears.
        QuickLaunchCheckBox_->hide();
        return false;
    }
    return FileExists(QuickLaunchFile());
}

bool TIntegrationOptionsFrame::HasStartupShortcut() {
    if (!UserFolderAvailable(kUserStartup) && !ShellFolderExists(kCommonStartup)) {
        // The box stays visible here but cannot be used, as there is neither a user folder nor an
        // all-users folder.
        StartupCheckBox_->setEnabled(false);
        return false;
    }
    return FileExists(UserStartupFile()) || FileExists(CommonStartupFile());
}

void TIntegrationOptionsFrame::FillShellLink(TShellLink& link) {
    link.Target = GetProgramFileName();
    link.WorkingFolder = GetProgramFolder();
    // The shortcut starts the program without arguments, so the Exec line holds just the quoted
    // target.
    link.Arguments.clear();
    link.Name = Title();
    link.Description = std::string(kMakerFolder) + " " + Title();
}

// Failures stay silent at each step: a folder that cannot be created makes the write fail, and
// that ends the method before the permissions are touched.
void TIntegrationOptionsFrame::CreateShortcut(const std::string& fileName, bool createFolder, bool executable) {
    std::error_code ec;
    const fs::path path(fileName);
    if (createFolder)
        fs::create_directories(path.parent_path(), ec);
    TShellLink link;
    FillShellLink(link);
    try {
        StringToFile(fileName, DesktopEntryText(link));
    } catch (...) {
        // A shortcut that cannot be written is not reported.
        return;
    }
    // Only the desktop shortcut asks for this, since desktop environments commonly refuse to start
    // a launcher file there without the execute permission. The other permissions stay as they
    // are.
    if (executable)
        fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add, ec);
}

// Answers true only on the path that deletes the user's file, which tells the menu update to tidy
// up the folder. When the shortcut is wanted, an existing file of either kind is enough and is not
// rewritten, so its contents stay. When it is not wanted, an all-users file is left in place.
bool TIntegrationOptionsFrame::ApplyShortcutChoice(bool wanted, const std::string& userFile,
                                                   const std::string& commonFile, bool createFolder, bool executable) {
    if (wanted) {
        if (!FileExists(userFile) && !FileExists(commonFile))
            CreateShortcut(userFile, createFolder, executable);
        return false;
    }
    if (!FileExists(userFile))
        return false;
    ForceDeleteFile(userFile);
    return true;
}

void TIntegrationOptionsFrame::UpdateDesktopShortcut() {
    // The folder is known to exist at this point, so it need not be created.
    if (UserFolderAvailable(kUserDesktop))
        ApplyShortcutChoice(DesktopCheckBox_->isChecked(), UserDesktopFile(), CommonDesktopFile(), false, true);
}

void TIntegrationOptionsFrame::UpdateStartMenuShortcut() {
    if (!UserFolderAvailable(kUserPrograms))
        return;
    // Kept in a variable because the folder to tidy up is derived from the same path after the
    // deletion.
    const std::string user = UserStartMenuFile();
    if (ApplyShortcutChoice(StartMenuCheckBox_->isChecked(), user, CommonStartMenuFile(), true, false)) {
        // The <title> folder goes when it became empty; the maker's folder
        // above it stays.
        const std::string folder = fs::path(user).parent_path().string();
        std::error_code ec;
        // The folder may hold other files, and it must stay then. A failed removal is ignored
        // through the error code.
        if (IsFolderEmpty(folder))
            fs::remove(folder, ec);
    }
}

// Quick launch has no all-users folder.
void TIntegrationOptionsFrame::UpdateQuickLaunchShortcut() {
    // The empty all-users name never counts as existing, so only the user's file decides.
    if (ShellFolderExists(kQuickLaunch))
        ApplyShortcutChoice(QuickLaunchCheckBox_->isChecked(), QuickLaunchFile(), std::string(), false, false);
}

void TIntegrationOptionsFrame::UpdateStartupShortcut() {
    // The autostart folder counts as available when it is merely known, so it may still have to be
    // created, hence the first true.
    if (UserFolderAvailable(kUserStartup))
        ApplyShortcutChoice(StartupCheckBox_->isChecked(), UserStartupFile(), CommonStartupFile(), true, false);
}

void TIntegrationOptionsFrame::UpdateShortcuts() {
    UpdateDesktopShortcut();
    UpdateStartMenuShortcut();
    UpdateQuickLaunchShortcut();
    UpdateStartupShortcut();
}

// Answers true even if a shortcut could not be written, because CreateShortcut reports nothing.
bool TIntegrationOptionsFrame::SaveOptions() {
    UpdateShortcuts();
    return true;
}

// Compares the boxes with the files present now, so a shortcut added or deleted outside the
// program while the page is open also counts as a difference.
bool TIntegrationOptionsFrame::IsModified() {
    return DesktopCheckBox_->isChecked() != HasDesktopShortcut() ||
           StartMenuCheckBox_->isChecked() != HasStartMenuShortcut() ||
           QuickLaunchCheckBox_->isChecked() != HasQuickLaunchShortcut() ||
           StartupCheckBox_->isChecked() != HasStartupShortcut();
}

} // namespace torvane
