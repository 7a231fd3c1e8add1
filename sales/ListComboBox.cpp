/*
 * Entries come from the supplied function, which also reports whether its list was stale; the
 * combo rebuilds only then or on the first fill. ChosenId fills before it matches, so text typed
 * before any drop-down still finds its id.
 */
#include "ListComboBox.h"

#include <QLineEdit>

#include "sales/SalesWindowSupport.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uCustomerEditing.h"
#include "sales/core/uQBLists.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TListComboBox::TListComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Otherwise Enter would add the typed text as an entry without a list id.
    setInsertPolicy(QComboBox::NoInsert);
}

void TListComboBox::FillEntries() {
    if (!entries_)
        return;
    bool wasStale = false;
    TEntries entries = entries_(wasStale);
    if (filled_ && !wasStale)
        return;
    const QString text = currentText();
    const QSignalBlocker block(this);
    clear();
    for (const auto& [name, id] : entries)
        addItem(CellText(Q(name)), Q(id));
    filled_ = true;
    // No match gives -1, which empties the edit field, so the saved text is put back below.
    setCurrentIndex(findText(text, Qt::MatchFixedString));
    if (currentIndex() < 0)
        setEditText(text);
}

bool TListComboBox::ChosenId(std::string& id) {
    const std::string text = S(currentText().trimmed());
    if (text.empty()) {
        id.clear();
        return true;
    }
    FillEntries();
    std::vector<std::string> names;
    for (int at = 0; at < count(); ++at)
        names.push_back(S(itemText(at)));
    // The current entry goes first because a name alone can't tell two entries of the same name
    // apart.
    const std::int32_t at = currentIndex() >= 0 && itemText(currentIndex()) == currentText()
                                ? currentIndex()
                                : IndexOfShownName(names, text);
    if (at < 0)
        return false;
    id = S(itemData(at).toString());
    return true;
}

void TListComboBox::showPopup() {
    RunGuarded([this] { FillEntries(); });
    QComboBox::showPopup();
}

TListComboBox::TEntries TermsComboEntries(bool& wasStale) {
    // A flag of its own: sharing wasStale would let fresh date-driven terms overwrite a stale
    // result from the standard ones.
    bool dateStale = false;
    auto entries = ListComboEntries(
        RequiredAccounting().GetStandardTerms(), [] { RequiredAccounting().PopulateStandardTerms(); }, wasStale);
    auto dated = ListComboEntries(
        RequiredAccounting().GetDateDrivenTerms(), [] { RequiredAccounting().PopulateDateDrivenTerms(); }, dateStale);
    entries.insert(entries.end(), dated.begin(), dated.end());
    wasStale = wasStale || dateStale;
    return entries;
}

} // namespace torvane
