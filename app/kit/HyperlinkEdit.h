#pragma once
// THyperlinkEdit: a text edit whose text names a link of one scheme (an
// e-mail address for "mailto"): drawn in the link colour and underlined, and
// opened through the desktop by its trailing button or a Ctrl+click. The
// text stays as typed; only the link is built from it.
#include <QLineEdit>
#include <QUrl>

class QAction;

namespace torvane {

class THyperlinkEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit THyperlinkEdit(const QString& scheme, QWidget* parent = nullptr);

    QString Scheme() const { return scheme_; }
    // The scheme followed by the trimmed text as the link's path, so the text
    // cannot add a query or headers ("a@b?attach=..." stays one address);
    // empty while the text is blank.
    QUrl Link() const;
    // Opens the link; false when there is none or the desktop could not.
    bool OpenLink();
    QAction* OpenAction() const { return openAction_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString scheme_;
    QAction* openAction_;
};

} // namespace torvane
