#pragma once
// TPreviewPage: the "Document Preview" page: one document, image or web
// address at a time.
#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"

namespace torvane {

class TPreviewPage : public TBasePage, public IPreviewPage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPreviewPage(QWidget* owner = nullptr);
    ~TPreviewPage() override;

    // Shows a file or URL.
    void Navigate(const std::string& fileOrUrl) override;
    const std::string& Address() const { return address_; }

private:
    std::string address_;
};

} // namespace torvane
