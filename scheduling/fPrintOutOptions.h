#pragma once
// TPrintOutOptions: the company logo of the printed forms ("LogoFileName"),
// with a preview at the size the forms print it (348 x 98, scaled to fit).
#include <functional>
#include <string>

#include "app/options/fOptionsBase.h"

class QLabel;
class QLineEdit;

namespace torvane {

class TPrintOutOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPrintOutOptions(QWidget* owner = nullptr);

    bool SaveOptions() override;

    void Browse1ButtonClick();
    // Shows the picture in the preview (empty when the file is missing);
    // false when a file that exists cannot be read as a picture.
    bool ShowLogo(const std::string& fileName);

    // The picture dialog: start folder and the file to preselect; answers
    // the chosen path or empty. Tests replace it.
    std::function<std::string(const std::string& folder, const std::string& file)> ChoosePicture;

    QLineEdit* LogoEdit() const { return logoEdit_; }
    QLabel* LogoPreview() const { return preview_; }

private:
    QLineEdit* logoEdit_ = nullptr;
    QLabel* preview_ = nullptr;
};

inline constexpr int kLogoWidth = 348;
inline constexpr int kLogoHeight = 98;

} // namespace torvane
