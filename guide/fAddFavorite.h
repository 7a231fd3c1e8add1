#pragma once
// TAddFavoriteForm: the "Add Favorite" dialog, which asks for the display
// name of the vehicle the user adds to the favourites. The caller puts the
// proposed name into NameEdit and, on OK, takes its text.
#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace torvane {

inline constexpr int kAddFavoriteHelpContext = 19;

class TAddFavoriteForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddFavoriteForm(QWidget* popupParent = nullptr);
    ~TAddFavoriteForm() override;

    // Shows the dialog modally (or hands it to the test hook); answers
    // QDialog::Accepted for OK.
    int Execute();

    std::string FavoriteName() const;
    void SetFavoriteName(const std::string& name);

    QLineEdit* NameEdit() const { return NameEdit_; }
    QPushButton* OkButton() const { return OkButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    QPushButton* HelpButton() const { return HelpButton_; }

    void FormCreate();
    void HelpButtonClick();

private:
    QLineEdit* NameEdit_;
    QPushButton* OkButton_;
    QPushButton* CancelButton_;
    QPushButton* HelpButton_;
};

// Answers the dialog in place of showing it (tests edit the name and return
// the result); an empty hook shows the dialog again. Answers the old hook.
using TAddFavoriteFormHook = std::function<int(TAddFavoriteForm& form)>;
TAddFavoriteFormHook SetAddFavoriteFormHook(TAddFavoriteFormHook hook);

// Asks for a favourite's name in the dialog, starting from name; false when
// cancelled (TVehicleHistory::AddFavorite's question).
bool AskFavoriteNameInDialog(std::string& name, QWidget* popupParent = nullptr);

} // namespace torvane
