/*
 * Routes help requests and main window lookups through two replaceable function-local objects, the
 * help hook and the window host. The dialogs thus reach the main window through callbacks, and
 * each callback is tested before its call because the host may be empty.
 */
#include "AppHelp.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <utility>

#include "app/kit/AppImages.h"
#include "app/kit/TaskDialog.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/ImageList.h"

namespace torvane {

namespace {

// Created at first use, so it is ready even for calls made during static initialisation.
THelpContextHook& HelpContextHook() {
    static THelpContextHook hook;
    return hook;
}

TMainWindowHost& Host() {
    static TMainWindowHost host;
    return host;
}

} // namespace

void SetMainWindowHost(TMainWindowHost host) { Host() = std::move(host); }

QWidget* MainWindowWidget() { return Host().Window ? Host().Window() : nullptr; }

bool HelpCommandVisible() { return Host().HelpCommandVisible && Host().HelpCommandVisible(); }

void ShowHelpContext(int context) {
    // An installed hook takes the whole request; the help file is then not looked for.
    if (HelpContextHook()) {
        HelpContextHook()(context);
        return;
    }
    // No viewer on this platform jumps to a topic: the file itself is opened.
    const QString file = QString::fromUtf8(GetProgramFolder() + kHelpFileName);
    if (QFile::exists(file)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
        return;
    }
    ShowInformation(kMissingHelpText, MainWindowWidget());
}

void SetWidgetHelpContext(QWidget& widget, int context) { widget.setProperty("HelpContext", context); }

int WidgetHelpContext(const QWidget& widget) { return widget.property("HelpContext").toInt(); }

THelpContextHook SetHelpContextHook(THelpContextHook hook) { return std::exchange(HelpContextHook(), std::move(hook)); }

QPixmap MainWindowImage(int index, int size) {
    // No callback, no list or a null picture all lead to painting the image directly.
    if (Host().Images) {
        if (TImageList* list = Host().Images(size)) {
            const QPixmap image = list->Image(index);
            if (!image.isNull())
                return image;
        }
    }
    return PaintAppImage(index, size);
}

} // namespace torvane
