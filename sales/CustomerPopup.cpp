/*
 * Builds a customer picker, makes it the edit's pop-up and wires the two together. Edits in the
 * field choose the letter the picker shows, opening moves the focus to its tree, and a pick
 * returns the selected full name as the edit's text.
 */
#include "CustomerPopup.h"

#include <QLineEdit>

#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "sales/fCustomerSelect.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TCustomerSelectPage* AttachCustomerPicker(TPopupEdit* edit) {
    auto* picker = new TCustomerSelectPage(edit);
    picker->setObjectName(QStringLiteral("CustomerSelect"));
    picker->resize(450, 200);
    edit->SetPopupControl(picker);
    edit->SetPopupSize({300, 250});
    edit->SetPopupSizeable(true);
    edit->SetPickGrid(picker->CustomerTreeList(), [picker]() -> std::optional<QString> {
        const std::string name = picker->GetSelectedFullName();
        // Without a selected customer there is no text to hand back, which differs from handing
        // back an empty one.
        if (name.empty())
            return std::nullopt;
        return Q(name);
    });
    // textEdited reports the user's edits only, so a name set by the program does not switch the
    // letter.
    QObject::connect(edit->Edit(), &QLineEdit::textEdited, picker, [picker](const QString& text) {
        if (!text.isEmpty())
            RunGuarded([&] { picker->ShowLetter(S(text.right(1))); });
    });
    QObject::connect(edit, &TPopupEdit::AboutToPopup, picker, [picker] { picker->CustomerTreeList()->setFocus(); });
    return picker;
}

} // namespace torvane
