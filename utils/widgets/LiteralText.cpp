#include "utils/widgets/LiteralText.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <string>
#include <string_view>

#include "utils/widgets/CellTextDelegate.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Text fitted to Place, only as much of it converted as fitting reads.
QString FitToPlace(const QString& text, const TTextPlace& place) {
    // A UTF-16 unit is at least one byte of UTF-8.
    qsizetype end = std::min<qsizetype>(text.size(), static_cast<qsizetype>(kTextPlaceMaxReadBytes));
    if (end < text.size() && end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    std::string fitted = FitTextToPlace(S(text.left(end)), place);
    if (end < text.size() && !std::string_view(fitted).ends_with(kTextCutMark))
        fitted.append(kTextCutMark);
    return Q(fitted);
}

} // namespace

QString LiteralTextBeginning(const QString& text) { return FitToPlace(text, kLabelPlace); }

QString CellText(const QString& text) { return FitToPlace(text, kCellPlace); }

QString CellText(std::string_view text) { return Q(FitTextToPlace(text, kCellPlace)); }

QStringList CellTexts(const QStringList& texts) {
    QStringList fitted;
    fitted.reserve(texts.size());
    for (const QString& text : texts)
        fitted << CellText(text);
    return fitted;
}

void SetLiteralText(QLabel& label, const QString& text) {
    // Before the text: a label reads a text in its format as it takes it.
    label.setTextFormat(Qt::PlainText);
    label.setText(LiteralTextBeginning(text));
}

void SetLiteralText(QLabel& label, std::string_view text) {
    label.setTextFormat(Qt::PlainText);
    label.setText(Q(FitTextToPlace(text, kLabelPlace)));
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
            // A view still drawing with Qt's own delegate draws its cells
            // through the door from now on.
            auto* view = qobject_cast<QAbstractItemView*>(watched);
            if (view && view->itemDelegate() &&
                view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
                view->setItemDelegate(new TCellTextDelegate(view));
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
