#pragma once
// TProductInformationFrame: the "Details" tab: the product record's fields
// as a read-only two-column tree of category rows ("Standard", "Advanced",
// "History", "Pricing"; "Visibility" stays hidden) and their editor rows.
// Description, Large Description and Application Notes are read-only memos
// that scroll, so a long text is there whole; the website is a link.
#include <QFrame>
#include <QMap>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace torvane {

class hvProduct10;

class TProductInformationFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductInformationFrame(QWidget* owner = nullptr);

    // Null empties every value.
    void ShowProduct(const hvProduct10* record);
    QTreeWidget* DetailGrid() const { return detailGrid_; }
    // The value shown in the editor row of that object name ("PartNumberRow").
    QString RowText(const QString& rowName) const;
    // The memo of a memo row (null for other rows).
    QPlainTextEdit* Memo(const QString& rowName) const { return memos_.value(rowName); }
    QLabel* WebsiteLink() const { return websiteLink_; }
    // Hears the website row's address when the user clicks it.
    std::function<void(const std::string& address)> OnOpenLink;

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitCaptionColumn();
    QTreeWidgetItem* AddCategory(const QString& caption);
    QTreeWidgetItem* AddRow(QTreeWidgetItem* category, const char* name, const QString& caption);
    // A memo row of that height in pixels.
    QTreeWidgetItem* AddMemoRow(QTreeWidgetItem* category, const char* name, const QString& caption, int height);
    QTreeWidgetItem* Row(const QString& rowName) const;
    void SetText(const QString& rowName, const QString& text);
    void SetWebsite(const QString& address);

    QTreeWidget* detailGrid_;
    QMap<QString, QPlainTextEdit*> memos_;
    QLabel* websiteLink_ = nullptr;
    QString website_;
};

} // namespace torvane
