#pragma once
// TPdfPreview: a PDF document shown in the preview page: its pages one
// below the other, a bar to turn and find pages and to zoom, the whole
// text selected and copied, and the pages drawn onto a printer. The file is
// read and the document loaded on a worker, its text with it: a large or
// hostile document never holds the window's thread.
#include <QPdfDocument>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPdfView;
class QPrinter;
class QSpinBox;

namespace torvane {

class TBackgroundWork;

class TPdfPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPdfPreview(QWidget* parent = nullptr);
    ~TPdfPreview() override;

    // Reads the regular file at Path (at most MaxBytes) and loads it on a
    // worker; Loaded follows. A file that is no readable PDF shows a note
    // saying so instead of the pages.
    void Load(const QString& path, qint64 maxBytes);
    // A document on its way.
    bool Loading() const;

    QPdfDocument& Document() { return *document_; }
    QPdfView* View() const { return view_; }
    int PageCount() const { return document_->pageCount(); }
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

signals:
    // The document arrived (Shown) or could not be shown.
    void Loaded(bool shown);

private:
    struct TLoaded;
    void Show(const TLoaded& loaded);
    void BuildBar();
    void ShowPageNumber();
    void SetZoom(double factor);

    // Empty until a document arrives; then the one loaded on the worker.
    std::shared_ptr<QPdfDocument> document_;
    std::unique_ptr<TBackgroundWork> loadWork_;
    QWidget* bar_ = nullptr;
    QLabel* note_ = nullptr;
    QPdfView* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QString text_;
    QString selection_;
};

} // namespace torvane
