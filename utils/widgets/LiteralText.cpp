#include "utils/widgets/LiteralText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include "utils/BoundedRichText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

QString LiteralTextBeginning(const QString& text) {
    QString kept = text;
    bool cut = false;
    if (kept.size() > kMaxLiteralChars) {
        qsizetype end = kMaxLiteralChars;
        if (kept.at(end).isLowSurrogate())
            --end;
        kept.truncate(end);
        cut = true;
    }
    // Words are left whole (the text stays as written, for whoever copies
    // it): within the cut even one long word is cheap to wrap.
    TRichTextLimits limits;
    limits.MaxWordChars = kMaxLiteralChars;
    kept = Q(BoundPlainText(S(kept), limits));
    if (cut)
        kept += QStringLiteral("...");
    return kept;
}

void SetLiteralText(QLabel& label, const QString& text) {
    // Before the text: a label reads a text in its format as it takes it.
    label.setTextFormat(Qt::PlainText);
    label.setText(LiteralTextBeginning(text));
}

QString LiteralToolTip(const QString& text) { return LiteralTextBeginning(text); }

namespace {

const char* const kPlainTextByDefault = "PlainTextByDefault";

class TPlainTextByDefault : public QObject {
public:
    explicit TPlainTextByDefault(QObject* parent) : QObject(parent) { setObjectName(kPlainTextByDefault); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            auto* label = qobject_cast<QLabel*>(watched);
            // Taking the format again, the label drops what it made of its
            // text so far, before anything of it was read.
            if (label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

} // namespace

void InstallPlainTextByDefault(QCoreApplication& application) {
    if (application.findChild<QObject*>(kPlainTextByDefault, Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new TPlainTextByDefault(&application));
}

void SetOwnRichText(QLabel& label, const QString& html) {
    label.setTextFormat(Qt::RichText);
    label.setText(html);
}

} // namespace torvane
