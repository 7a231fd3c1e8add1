#pragma once
// Printing for every page: the printer, the print styles, the preview
// window's settings and the folder of saved reports, their storage, and the
// preview and print of a report link with the program's page header and
// disclaimer footer. Reports are drawn as text (a text link's QTextDocument,
// a painted link's own QPainter pages), so a PDF print-out holds real text. Without an installed printer, printing
// writes a PDF file.
//
// Storage: below "Software\Brenmoor, Inc.\Torvane\Printing\" the keys
// "Printer", "Engine", "Explorer" and "Links\<link>"; the print styles in
// "PrintStyles2.dat" in the printing folder; the settings "PrinterRevision",
// "PrinterName" and "PrintPortrait" in the application's settings store.
// Lengths are in thousandths of an inch.
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

class QPrinter;
class QPrintPreviewDialog;
class QPainter;
class QWidget;

namespace torvane {

class TkbxSettings;
class TReportLink;

inline constexpr const char* kPrintingKey = "Software\\Brenmoor, Inc.\\Torvane\\Printing\\";
// The revision of the stored print settings this program writes.
inline constexpr const char* kPrinterRevision = "{C1AB965A-2937-4EC5-81BE-F1985AD187C0}";
inline constexpr const char* kPrintStylesFileName = "PrintStyles2.dat";
inline constexpr const char* kPrinterResetMessage =
    "Your printer settings have been reset to reflect changes to print outs and reports.";
inline constexpr const char* kPrinterLoadErrorMessage = "There was an error loading your printer settings:";

// The three lines printed as the footer of reports with header and footer.
std::string DisclaimerText();

enum class TTitleAlignment { Top, Center, Bottom };

struct TPrintTitle {
    // May hold "[Page # of Pages #]" ("Page 2 of 5"), "[Page #]", "[Pages #]",
    // "[Date Printed]" and "[Time Printed]".
    std::string Text;
    TTitleAlignment VerticalAlignment = TTitleAlignment::Top;
};

// A page style: paper, orientation, margins, header and footer.
class TPrintStyle {
public:
    std::string Name = "Default";
    int PaperWidth = 8500;
    int PaperHeight = 11000;
    bool Portrait = true;
    int MarginLeft = 500;
    int MarginTop = 500;
    int MarginRight = 500;
    int MarginBottom = 500;
    // From the paper's top edge to the page header, and from its bottom
    // edge to the page footer.
    int Header = 200;
    int Footer = 200;
    std::string HeaderFontName = "Arial";
    std::string FooterFontName = "Arial";
    int HeaderFontSize = 8;
    int FooterFontSize = 7;
    TPrintTitle HeaderLeft, HeaderCenter, HeaderRight;
    TPrintTitle FooterLeft, FooterCenter, FooterRight;
    // The style's designed background picture, and whether pages show it.
    QImage BackgroundPicture;
    bool ShowBackground = false;
};

// A print settings file that cannot be read or written.
class EPrintSettingsError : public Exception {
public:
    using Exception::Exception;
};

// The print styles, saved to and loaded from one file.
class TPrintStyleManager {
public:
    TPrintStyleManager();
    TPrintStyle& DefaultPrintStyle() { return *styles_.front(); }
    TPrintStyle* CurrentStyle() const { return current_; }
    void SetCurrentStyle(TPrintStyle* style) { current_ = style; }
    const std::vector<std::unique_ptr<TPrintStyle>>& Styles() const { return styles_; }

    // Raises EPrintSettingsError for a file that is not a style file; a
    // missing file changes nothing.
    void LoadFromFile(const std::string& fileName);
    // Raises EPrintSettingsError when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

private:
    std::vector<std::unique_ptr<TPrintStyle>> styles_;
    TPrintStyle* current_ = nullptr;
};

// The printer with its own settings (copies, collation, colour, duplex).
class TComponentPrinter {
public:
    TComponentPrinter();
    ~TComponentPrinter();
    QPrinter& Printer() { return *printer_; }
    void LoadFromRegistry(const std::string& keyPath);
    void SaveToRegistry(const std::string& keyPath) const;
    // Selects the named printer when the system lists it.
    bool SelectPrinter(const std::string& name);
    // The selected printer's name; empty for none (PDF output).
    std::string SelectedPrinterName() const;

private:
    std::unique_ptr<QPrinter> printer_;
};

// The print preview's own settings (its window size), stored below the
// engine's registry path.
class TPrintEngine {
public:
    const std::string& RegistryPath() const { return registryPath_; }
    void SetRegistryPath(const std::string& path) { registryPath_ = path; }
    // "Ribbon" while the main window's ribbon is visible, else "Advanced".
    std::string PreviewDialogStyle = "Ribbon";
    void RestorePreview(QWidget& dialog) const;
    void StorePreview(const QWidget& dialog) const;

private:
    std::string registryPath_;
};

// The folder of saved reports.
class TPrintExplorer {
public:
    std::string RootPath;
    void LoadFromRegistry(const std::string& keyPath);
    void SaveToRegistry(const std::string& keyPath) const;
};

class TPrintSystem {
public:
    // The printing folder ends in "/" (the application data folder's
    // "Printing/"); dialogs belong to Parent.
    TPrintSystem(TkbxSettings& settings, std::string printingFolder, QWidget* parent = nullptr);
    ~TPrintSystem();
    TPrintSystem(const TPrintSystem&) = delete;
    TPrintSystem& operator=(const TPrintSystem&) = delete;

    TComponentPrinter& ComponentPrinter() { return printer_; }
    TPrintStyleManager& PrintStyleManager() { return styles_; }
    TPrintStyle& DefaultPrintStyle() { return styles_.DefaultPrintStyle(); }
    TPrintEngine& PrintEngine() { return engine_; }
    TPrintExplorer& PrintExplorer() { return explorer_; }

    // At start-up: the page header and footer fonts and the explorer's
    // root; then, unless the defaults were restored, the stored settings of
    // the current (or no) revision; another revision loads nothing and
    // tells the user the settings were reset. A failure is shown with its
    // class and message; the defaults stay in force.
    void LoadPrintSettings(bool defaultsRestored);
    // At shut-down: stores everything and the current revision. Only after
    // LoadPrintSettings ran in this run (a start-up that failed early leaves
    // the stored settings alone). False when something could not be saved.
    bool SavePrintSettings();
    bool Loaded() const { return loaded_; }

    // Sets the default style and the link up, then previews (modally) or
    // prints (through the print dialog, or to a PDF file when no printer is
    // installed). With HeaderFooter: page numbers and the print date in the
    // header and the disclaimer as the footer; with Background the style's
    // background picture. False when the user cancelled or nothing printed.
    bool PreviewReport(TReportLink& link, bool headerFooter, bool background);
    bool PrintReport(TReportLink& link, bool headerFooter, bool background);

    // Draws the link's report onto a set-up printer (the pages of a
    // preview or a print-out); answers the page count. A text link's
    // document flows over the pages; a painted link paints each page's body
    // under the title.
    int RenderReport(TReportLink& link, QPrinter& printer);

    // Prints pages the caller draws itself (a document's own pages, no
    // report around them) to the same printer as the reports: through the
    // print dialog, or to a PDF file named after Title when no printer is
    // installed. Draw answers the number of pages it drew. False when the
    // user cancelled or nothing printed.
    using TDrawPages = std::function<int(QPrinter& printer)>;
    bool PrintPages(const std::string& title, const TDrawPages& draw);

    // The link's settings, before and after each print-out.
    void LoadLinkSettings(TReportLink& link);
    void SaveLinkSettings(TReportLink& link);

    // Whether the main window's ribbon is visible (the preview's style).
    std::function<bool()> RibbonVisible;
    // Replace the modal windows (tests): the print dialog (answers whether
    // to print), the PDF file question (answers the file; empty cancels) and
    // the preview (shown instead of exec()).
    std::function<bool(QPrinter& printer)> PrintDialogHook;
    std::function<std::string(const std::string& suggestedFile)> PdfFileHook;
    std::function<void(QPrintPreviewDialog& dialog)> PreviewHook;
    // Whether a printer is installed (by default: the system lists one).
    std::function<bool()> HasPrinter;

private:
    bool Run(TReportLink& link, bool headerFooter, bool background, bool preview);
    // The printer or PDF file the user picks, then Draw on it.
    bool PrintToChosenTarget(const std::string& title, const TDrawPages& draw);
    void SetupLink(TReportLink& link);
    void ApplyPageLayout(TReportLink& link, QPrinter& printer);
    std::string StylesFile() const { return printingFolder_ + kPrintStylesFileName; }
    bool RevisionIsCurrent();

    TkbxSettings& settings_;
    std::string printingFolder_;
    QPointer<QWidget> parent_;
    TComponentPrinter printer_;
    TPrintStyleManager styles_;
    TPrintEngine engine_;
    TPrintExplorer explorer_;
    bool loaded_ = false;
};

} // namespace torvane
