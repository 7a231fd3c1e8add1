#pragma once
// TPdfPreview: a PDF document shown in the preview page: its pages one
// below the other, a bar to turn and find pages and to zoom, the whole
// text selected and copied, and the pages drawn onto a printer.
#include <QPdfDocument>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPdfView;
class QPrinter;
class QSpinBox;

namespace torvane {

class TPdfPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPdfPreview(QWidget* parent = nullptr);
    ~TPdfPreview() override;

    // False (and nothing shown) for a file that is not a readable PDF.
    bool Load(const QString& path);

    QPdfDocument& Document() { return document_; }
    QPdfView* View() const { return view_; }
    int PageCount() const { return document_.pageCount(); }
    // The page shown at the top of the view, from 0.
    int CurrentPage() const;
    void GoToPage(int page);

    // The text of every page, the pages apart by a line break (read once,
    // when the document loads).
    const QString& Text() const { return text_; }
    bool HasText() const { return !text_.trimmed().isEmpty(); }
    // Select All: the whole text, which Copy puts on the clipboard.
    void SelectAll();
    bool HasSelection() const { return !selection_.isEmpty(); }
    void CopySelection() const;

    // The next page from the current one that holds the text (it wraps
    // round); false when no page does.
    bool FindNext(const QString& text);

    // Draws the printer's page range (all pages when none is set), each
    // page fitted to the paper; answers the number of pages drawn.
    int DrawPages(QPrinter& printer);

private:
    void BuildBar();
    void ShowPageNumber();
    void SetZoom(double factor);

    QPdfDocument document_;
    QPdfView* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QString text_;
    QString selection_;
};

} // namespace torvane
