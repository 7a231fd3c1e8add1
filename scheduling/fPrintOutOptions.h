#pragma once
// TPrintOutOptions: the company logo of the printed forms ("LogoFileName"),
// with a preview at the size the forms print it (348 x 98, scaled to fit).
// The picture is read and decoded on a worker through the bounded reader
// (app/kit/BoundedPicture.h); the preview fills in when it arrives.
#include <functional>
#include <memory>
#include <string>

#include "app/options/fOptionsBase.h"

class QLabel;
class QLineEdit;

namespace torvane {

class TBackgroundWork;

class TPrintOutOptions : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPrintOutOptions(QWidget* owner = nullptr);
    ~TPrintOutOptions() override;

    bool SaveOptions() override;

    void Browse1ButtonClick();
    // Empties the preview and reads the picture on a worker; it shows when
    // it arrives (nothing for a missing file). With Report (a file just
    // chosen), one the forms cannot print is reported then, with why.
    void ShowLogo(const std::string& fileName, bool report = false);
    // A logo on its way.
    bool LogoLoading() const;

    // The picture dialog: start folder and the file to preselect; answers
    // the chosen path or empty. Tests replace it.
    std::function<std::string(const std::string& folder, const std::string& file)> ChoosePicture;

    QLineEdit* LogoEdit() const { return logoEdit_; }
    QLabel* LogoPreview() const { return preview_; }

private:
    QLineEdit* logoEdit_ = nullptr;
    QLabel* preview_ = nullptr;
    std::unique_ptr<TBackgroundWork> logoWork_;
};

inline constexpr int kLogoWidth = 348;
inline constexpr int kLogoHeight = 98;

} // namespace torvane
