/*
 * Opens help and finds toolbar pictures on behalf of code that need not know the main window. A
 * help request goes to the installed hook or, without one, to the help file in the program folder.
 * A picture is taken from the main window's image lists and painted by PaintAppImage when they
 * have none. A null MainForm is allowed for throughout.
 */
#include "AppHelp.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <utility>

#include "app/AppImages.h"
#include "app/fMain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/ImageList.h"

namespace torvane {

namespace {

// Built on first use, so the slot is ready whatever the order in which other static objects are
// set up.
THelpContextHook& Hook() {
    static THelpContextHook hook;
    return hook;
}

} // namespace

bool HelpCommandVisible() {
    if (!MainForm)
        return false;
    QAction* help = MainForm->FindAction("HelpAction");
    return help != nullptr && help->isVisible();
}

void ShowHelpContext(int context) {
    if (Hook()) {
        Hook()(context);
        return;
    }
    // No viewer on this platform jumps to a topic: the file itself is opened.
    const QString file = QString::fromUtf8(GetProgramFolder() + "Torvane.chm");
    if (QFile::exists(file))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// Answers the hook that was set before, so a caller can put it back; an empty hook brings back
// opening the file.
THelpContextHook SetHelpContextHook(THelpContextHook hook) { return std::exchange(Hook(), std::move(hook)); }

QPixmap MainWindowImage(int index, int size) {
    if (MainForm) {
        TImageList* list = nullptr;
        switch (size) {
        case 16:
            list = MainForm->GetImages16();
            break;
        case 24:
            list = MainForm->GetImages24();
            break;
        case 32:
            list = MainForm->GetImages32();
            break;
        case 48:
            list = MainForm->GetImages48();
            break;
        // A size without a list, such as 20, leaves the list null and the picture is painted.
        default:
            break;
        }
        if (list != nullptr) {
            const QPixmap image = list->Image(index);
            if (!image.isNull())
                return image;
        }
    }
    return PaintAppImage(index, size);
}

} // namespace torvane
