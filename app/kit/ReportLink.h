#pragma once
// Report links: what a page prints. A link names its report (its settings
// live in the registry below "Printing\Links\<Name>"), carries the report
// title, creation date, font and orientation the print system gives it, and
// fills a text document with the report's body; the print system adds the
// title, page header, footer and background and lays the pages out.
//
// TGridReportLink prints a grid as a table (visible columns in their order,
// display texts, footers); TTextReportLink prints a text or HTML fragment.
// Pages with their own print-outs derive from TReportLink; print-outs laid
// out as drawings rather than flowing text (a schedule, a printed form)
// derive from TPaintedReportLink.
#include <QDateTime>
#include <QPointer>
#include <string>

class QObject;
class QPainter;
class QRectF;
class QSizeF;
class QTextDocument;

namespace torvane {

class TComponentPrinter;
class TGridView;
class TPrintStyleManager;
class TRegistry;

enum class TReportLinkKind { Control, Grid, VerticalGrid };

class TReportLink {
public:
    explicit TReportLink(std::string name);
    virtual ~TReportLink();
    TReportLink(const TReportLink&) = delete;
    TReportLink& operator=(const TReportLink&) = delete;

    // The link's name: the registry key of its settings (no backslashes).
    const std::string& Name() const { return name_; }
    virtual TReportLinkKind Kind() const = 0;

    // The printed control (not owned).
    QObject* Component() const { return component_; }
    void SetComponent(QObject* component) { component_ = component; }

    // Set by the page: the report title (also the document's name) and the
    // creator the document names.
    std::string ReportTitle;
    std::string Creator;
    // Set by the print system before each print-out.
    std::string TitleFontName = "Arial";
    int TitleFontSize = 14;
    bool TitleBold = true;
    QDateTime ReportCreationDate;
    std::string FontName = "Arial";
    bool Portrait = true;
    bool SuppressBackgroundBitmaps = false; // control links
    bool AutoWidth = false;                 // grid and vertical-grid links
    TComponentPrinter* ComponentPrinter = nullptr;
    TPrintStyleManager* StyleManager = nullptr;

    // Appends the report's body to the document (the title is added by the
    // print system before it).
    virtual void BuildDocument(QTextDocument& document) const = 0;

    // The link's own settings in the open registry key.
    virtual void LoadSettings(TRegistry& registry);
    virtual void SaveSettings(TRegistry& registry) const;

private:
    std::string name_;
    QPointer<QObject> component_;
};

// A grid as a table: the rows that pass the grid's filter, in its sort
// order, with group rows indented and each data row's preview line under
// it, each group's footer under its rows when the grid shows group footers;
// the footer summaries below.
class TGridReportLink : public TReportLink {
public:
    TGridReportLink(std::string name, TGridView* grid);
    TReportLinkKind Kind() const override { return TReportLinkKind::Grid; }
    TGridView* Grid() const;
    // Each top-level group starts a page of its own (its table repeats the
    // column captions); the footer follows the last group.
    bool PageBreakAtGroups = false;
    void BuildDocument(QTextDocument& document) const override;
};

// A plain or HTML text.
class TTextReportLink : public TReportLink {
public:
    explicit TTextReportLink(std::string name, TReportLinkKind kind = TReportLinkKind::Control);
    TReportLinkKind Kind() const override { return kind_; }
    // The body: HTML when Html is set, else plain text (line breaks kept).
    std::string Text;
    bool Html = false;
    void BuildDocument(QTextDocument& document) const override;

private:
    TReportLinkKind kind_;
};

// A report whose pages the link paints itself with QPainter (so a PDF holds
// real text). The print system draws the title at the top of every page and
// the page header and footer around it; the link gets the rest of the page
// (the body, in the printer's pixels).
class TPaintedReportLink : public TReportLink {
public:
    using TReportLink::TReportLink;
    TReportLinkKind Kind() const override { return TReportLinkKind::Control; }
    // Its pages are painted, never flowed as text.
    void BuildDocument(QTextDocument&) const final {}
    // How many pages bodies of that size need; 0 prints nothing.
    virtual int PageCount(const QSizeF& body) const = 0;
    // Page counts from 0; the painter's device is the printer.
    virtual void PaintPage(QPainter& painter, int page, const QRectF& body) const = 0;
};

} // namespace torvane
