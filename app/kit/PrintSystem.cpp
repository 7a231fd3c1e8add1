/*
 * Draws reports onto a printer, into a PDF or into a preview window, and keeps the styles and
 * settings they are drawn with. PreviewReport and PrintReport both go through Run, which fills the
 * default style, loads the link's stored settings, lays out the page on one shared QPrinter, shows
 * the dialog and stores the settings again. RenderReport does the drawing for either way, turning
 * the style's thousandths of an inch into device pixels. Styles are kept in a JSON file, printer,
 * preview and explorer values in the registry. SavePrintSettings writes nothing until
 * LoadPrintSettings has run.
 */
#include "PrintSystem.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "app/kit/ReportLink.h"
#include "app/kit/TaskDialog.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Upper limit for the styles file, 4,194,304 bytes; LoadFromFile refuses a larger one and names
// the limit in its message.
constexpr std::size_t kMaxStylesFileSize = 4 * 1024 * 1024;

// The class name of an exception as a user reads it ("EPrintSettingsError").
std::string ExceptionClassName(const std::exception& error) {
    // typeid on a reference to a polymorphic type gives the class actually thrown, not
    // std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. When it fails, the
    // mangled name is used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only the part after the last "::" is kept, so "std::runtime_error" becomes "runtime_error".
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

// The style's designed background: a faint wash with a light band.
QImage MakeBackgroundPicture() {
    // 425 x 550 has the proportions of 8.5 x 11 inch paper. RenderReport stretches the picture
    // over the whole sheet, so its size sets only how fine it is.
    QImage image(425, 550, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient wash(0, 0, image.width(), image.height());
    wash.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    wash.setColorAt(1, QColor(0xF2, 0xF5, 0xFA));
    painter.fillRect(image.rect(), wash);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE8, 0xEE, 0xF7));
    // Both radii come from the width, which makes a circle of radius 191.25 around (340, 495). It
    // runs past the right and bottom edges, and the image cuts it there.
    painter.drawEllipse(QPointF(image.width() * 0.8, image.height() * 0.9), image.width() * 0.45, image.width() * 0.45);
    return image;
}

const char* AlignmentName(TTitleAlignment alignment) {
    switch (alignment) {
    case TTitleAlignment::Center:
        return "Center";
    case TTitleAlignment::Bottom:
        return "Bottom";
    case TTitleAlignment::Top:
        break;
    }
    return "Top";
}

// The reverse of AlignmentName. A missing or unknown name gives Top, so such a value does not make
// the file unreadable.
TTitleAlignment AlignmentOf(const QString& name) {
    if (name == QLatin1String("Center"))
        return TTitleAlignment::Center;
    if (name == QLatin1String("Bottom"))
        return TTitleAlignment::Bottom;
    return TTitleAlignment::Top;
}

QJsonObject TitleToJson(const TPrintTitle& title) {
    return {{"Text", Q(title.Text)}, {"Align", QLatin1String(AlignmentName(title.VerticalAlignment))}};
}

// A value that is missing or no object leaves the title as the style's defaults have it. An object
// replaces both parts: without "Text" the title becomes empty, without "Align" it goes to the top.
void TitleFromJson(const QJsonValue& value, TPrintTitle& title) {
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    title.Text = object.value("Text").toString().toStdString();
    title.VerticalAlignment = AlignmentOf(object.value("Align").toString());
}

// A length in thousandths of an inch, within sane bounds.
int Length(const QJsonObject& object, const char* name, int current, int minimum, int maximum) {
    // A missing value keeps the style's default, while a present one of the wrong kind is an
    // error. toInt gives -1 for text and for fractions such as 500.5, and -1 is below the minimum
    // of every caller, so those are refused too. The font sizes are read through here as well, in
    // points.
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined())
        return current;
    const int length = value.toInt(-1);
    if (!value.isDouble() || length < minimum || length > maximum)
        throw EPrintSettingsError(Format("The print style value %s is out of range.", name));
    return length;
}

// A file name made from a report title: characters a file name cannot hold
// become "_".
std::string FileNameOf(const std::string& title) {
    std::string name;
    // "A/C: Unit 5?" becomes "A_C_ Unit 5_". The cast to unsigned char matters for UTF-8: where
    // char is signed, the bytes of accented letters are negative and would otherwise count as
    // control characters.
    for (char c : title)
        name += (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
                 c == '|' || static_cast<unsigned char>(c) < 0x20)
                    ? '_'
                    : c;
    name = Trim(name);
    // Leading dots would make a hidden file on Unix systems. A title of dots alone ends up empty
    // and is named "Report".
    while (!name.empty() && name.front() == '.')
        name.erase(0, 1);
    return name.empty() ? "Report" : name;
}

} // namespace

// The lines are parted by "\r\n"; RenderReport turns that into "\n" before it measures and draws
// the text. Run puts this text into the centre of the footer.
std::string DisclaimerText() {
    const char* company = "Quillmark, Inc.";
    return Format("Note: %s makes no representation or warranty with respect to the above information including its "
                  "accuracy, completeness,",
                  company) +
           "\r\n" +
           Format("or its freedom from third parties' proprietary rights. %s disclaims all liability or "
                  "responsibility for errors or omissions therein",
                  company) +
           "\r\n" +
           "or any decision made by the recipient in reliance thereon. The installer must verify any circuitry "
           "with the " +
           "proper test equipment prior to installation.";
}

// --- Styles ------------------------------------------------------------------

TPrintStyleManager::TPrintStyleManager() {
    // There is a style from the start, and it is the current one. Styles are held by pointer, so
    // current_ stays valid when the vector grows.
    auto style = std::make_unique<TPrintStyle>();
    style->BackgroundPicture = MakeBackgroundPicture();
    current_ = style.get();
    styles_.push_back(std::move(style));
}

// Merges the styles of the file into those already held, matched by name; styles the file does not
// mention stay. A missing file is no error and changes nothing, as on a first start. Anything
// unreadable or out of range throws EPrintSettingsError before a style is touched.
void TPrintStyleManager::LoadFromFile(const std::string& fileName) {
    const TFileRead file = ReadFileWithin(fileName, kMaxStylesFileSize);
    if (file.Result == TFileReadResult::Missing)
        return;
    if (!file.Read())
        throw EPrintSettingsError("Cannot open " + fileName + ": " +
                                  FileReadRefusal(file.Result, kMaxStylesFileSize, file.Error) + ".");
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(file.Bytes), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw EPrintSettingsError(fileName + " is not a print styles file: " + parseError.errorString().toStdString());
    const QJsonObject root = document.object();
    // The "Format" text alone tells a styles file from other JSON; "Version" is not looked at
    // here.
    if (root.value("Format").toString() != QLatin1String("Torvane print styles"))
        throw EPrintSettingsError(fileName + " is not a print styles file.");
    // Read everything first, so a damaged entry changes nothing.
    std::vector<TPrintStyle> loaded;
    for (const QJsonValue& value : root.value("Styles").toArray()) {
        if (!value.isObject())
            throw EPrintSettingsError(fileName + " holds a damaged print style.");
        const QJsonObject object = value.toObject();
        TPrintStyle style;
        style.Name = object.value("Name").toString().toStdString();
        // The name is the key by which the styles are merged below, so an entry without one could
        // not be placed.
        if (style.Name.empty())
            throw EPrintSettingsError(fileName + " holds a print style without a name.");
        style.PaperWidth = Length(object, "PaperWidth", style.PaperWidth, 1000, 100000);
        style.PaperHeight = Length(object, "PaperHeight", style.PaperHeight, 1000, 100000);
        style.Portrait = object.value("Portrait").toBool(style.Portrait);
        style.MarginLeft = Length(object, "MarginLeft", style.MarginLeft, 0, 50000);
        style.MarginTop = Length(object, "MarginTop", style.MarginTop, 0, 50000);
        style.MarginRight = Length(object, "MarginRight", style.MarginRight, 0, 50000);
        style.MarginBottom = Length(object, "MarginBottom", style.MarginBottom, 0, 50000);
        style.Header = Length(object, "Header", style.Header, 0, 50000);
        style.Footer = Length(object, "Footer", style.Footer, 0, 50000);
        style.HeaderFontName = object.value("HeaderFontName").toString(Q(style.HeaderFontName)).toStdString();
        style.FooterFontName = object.value("FooterFontName").toString(Q(style.FooterFontName)).toStdString();
        style.HeaderFontSize = Length(object, "HeaderFontSize", style.HeaderFontSize, 1, 144);
        style.FooterFontSize = Length(object, "FooterFontSize", style.FooterFontSize, 1, 144);
        TitleFromJson(object.value("HeaderLeft"), style.HeaderLeft);
        TitleFromJson(object.value("HeaderCenter"), style.HeaderCenter);
        TitleFromJson(object.value("HeaderRight"), style.HeaderRight);
        TitleFromJson(object.value("FooterLeft"), style.FooterLeft);
        TitleFromJson(object.value("FooterCenter"), style.FooterCenter);
        TitleFromJson(object.value("FooterRight"), style.FooterRight);
        style.ShowBackground = object.value("ShowBackground").toBool(false);
        // Both sums are held against the shorter side, because the sheet may be turned either way.
        // On paper of 8500 x 11000, left and right margins of 4000 and 4500 add up to 8500 and are
        // refused, as they would leave no width in portrait.
        if (style.MarginLeft + style.MarginRight >= std::min(style.PaperWidth, style.PaperHeight) ||
            style.MarginTop + style.MarginBottom >= std::min(style.PaperWidth, style.PaperHeight))
            throw EPrintSettingsError(fileName + " holds margins larger than the paper.");
        loaded.push_back(std::move(style));
    }
    for (TPrintStyle& style : loaded) {
        TPrintStyle* target = nullptr;
        // If the file names a style twice, the second entry finds the one just added and
        // overwrites it, so the later entry wins.
        for (const auto& existing : styles_)
            if (existing->Name == style.Name)
                target = existing.get();
        if (!target) {
            styles_.push_back(std::make_unique<TPrintStyle>());
            target = styles_.back().get();
            target->BackgroundPicture = DefaultPrintStyle().BackgroundPicture;
        }
        // The file holds no pictures, so the loaded style has none of its own. The picture is set
        // aside over the assignment, which would replace it, and put back afterwards.
        QImage picture = target->BackgroundPicture;
        *target = std::move(style);
        target->BackgroundPicture = picture;
    }
    // Looked up after the merge, so that the name can also be that of a style just added. A name
    // that matches no style leaves the current one as it was.
    const std::string current = root.value("Current").toString().toStdString();
    for (const auto& style : styles_)
        if (style->Name == current)
            current_ = style.get();
}

// Writes every style under the same keys LoadFromFile reads. The background picture is left out;
// loading keeps the one in memory or takes the default style's.
void TPrintStyleManager::SaveToFile(const std::string& fileName) const {
    QJsonArray styles;
    for (const auto& style : styles_) {
        styles.append(QJsonObject{
            {"Name", Q(style->Name)},
            {"PaperWidth", style->PaperWidth},
            {"PaperHeight", style->PaperHeight},
            {"Portrait", style->Portrait},
            {"MarginLeft", style->MarginLeft},
            {"MarginTop", style->MarginTop},
            {"MarginRight", style->MarginRight},
            {"MarginBottom", style->MarginBottom},
            {"Header", style->Header},
            {"Footer", style->Footer},
            {"HeaderFontName", Q(style->HeaderFontName)},
            {"FooterFontName", Q(style->FooterFontName)},
            {"HeaderFontSize", style->HeaderFontSize},
            {"FooterFontSize", style->FooterFontSize},
            {"HeaderLeft", TitleToJson(style->HeaderLeft)},
            {"HeaderCenter", TitleToJson(style->HeaderCenter)},
            {"HeaderRight", TitleToJson(style->HeaderRight)},
            {"FooterLeft", TitleToJson(style->FooterLeft)},
            {"FooterCenter", TitleToJson(style->FooterCenter)},
            {"FooterRight", TitleToJson(style->FooterRight)},
            {"ShowBackground", style->ShowBackground},
        });
    }
    const QJsonObject root{{"Format", "Torvane print styles"},
                           {"Version", 1},
                           {"Current", Q(current_ ? current_->Name : std::string())},
                           {"Styles", styles}};
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier styles file whole.
    QSaveFile file(Q(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw EPrintSettingsError("Cannot write " + fileName);
}

// --- Printer, engine, explorer -----------------------------------------------

TComponentPrinter::TComponentPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TComponentPrinter::~TComponentPrinter() = default;

// Each value is set only when it is stored, so a missing key or value keeps what the printer
// already has. The number of copies is forced into 1 to 999: a stored 0 prints one copy.
void TComponentPrinter::LoadFromRegistry(const std::string& keyPath) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(keyPath))
        return;
    if (registry.ValueExists("Copies"))
        printer_->setCopyCount(std::clamp(registry.ReadInteger("Copies"), 1, 999));
    if (registry.ValueExists("Collate"))
        printer_->setCollateCopies(registry.ReadBool("Collate"));
    if (registry.ValueExists("Color"))
        printer_->setColorMode(registry.ReadBool("Color") ? QPrinter::Color : QPrinter::GrayScale);
    if (registry.ValueExists("Duplex")) {
        const int duplex = registry.ReadInteger("Duplex");
        // The stored number is cast to the enum, so one outside its range is ignored rather than
        // passed to Qt.
        if (duplex >= QPrinter::DuplexNone && duplex <= QPrinter::DuplexShortSide)
            printer_->setDuplex(static_cast<QPrinter::DuplexMode>(duplex));
    }
}

void TComponentPrinter::SaveToRegistry(const std::string& keyPath) const {
    TRegistry registry;
    if (!registry.OpenKey(keyPath, true))
        throw EPrintSettingsError("Cannot open the registry key " + keyPath);
    registry.WriteInteger("Copies", printer_->copyCount());
    registry.WriteBool("Collate", printer_->collateCopies());
    registry.WriteBool("Color", printer_->colorMode() == QPrinter::Color);
    registry.WriteInteger("Duplex", static_cast<int>(printer_->duplex()));
}

// Answers false and leaves the printer as it is when the name is empty or no longer among the
// installed printers. Otherwise the output goes to a real printer again, also after a report was
// saved as PDF.
bool TComponentPrinter::SelectPrinter(const std::string& name) {
    if (name.empty() || !QPrinterInfo::availablePrinterNames().contains(Q(name)))
        return false;
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(Q(name));
    return true;
}

// Empty while the output is a PDF, so SaveLinkSettings does not overwrite the remembered printer
// after a report was saved to a file.
std::string TComponentPrinter::SelectedPrinterName() const {
    return printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName().toStdString() : std::string();
}

// Does nothing until LoadPrintSettings has set the registry path. The size is used only when both
// width and height are stored, and is clamped so that a bad value cannot give a window too small
// to use.
void TPrintEngine::RestorePreview(QWidget& dialog) const {
    if (registryPath_.empty())
        return;
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(registryPath_))
        return;
    if (registry.ValueExists("PreviewWidth") && registry.ValueExists("PreviewHeight"))
        dialog.resize(std::clamp(registry.ReadInteger("PreviewWidth"), 200, 10000),
                      std::clamp(registry.ReadInteger("PreviewHeight"), 150, 10000));
    if (registry.ValueExists("PreviewMaximized") && registry.ReadBool("PreviewMaximized"))
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
}

// The counterpart of RestorePreview. The window's size is a convenience, so a key that cannot be
// opened is passed over without an error, unlike in the SaveToRegistry methods.
void TPrintEngine::StorePreview(const QWidget& dialog) const {
    if (registryPath_.empty())
        return;
    TRegistry registry;
    if (!registry.OpenKey(registryPath_, true))
        return;
    const bool maximized = dialog.isMaximized();
    // For a maximized window the size it returns to is stored, not that of the screen. Next time
    // it opens maximized and still has a useful size to go back to.
    const QRect normal = maximized ? dialog.normalGeometry() : dialog.geometry();
    registry.WriteInteger("PreviewWidth", normal.width());
    registry.WriteInteger("PreviewHeight", normal.height());
    registry.WriteBool("PreviewMaximized", maximized);
}

void TPrintExplorer::LoadFromRegistry(const std::string& keyPath) {
    TRegistry registry;
    if (registry.OpenKeyReadOnly(keyPath) && registry.ValueExists("RootPath")) {
        const std::string root = registry.ReadString("RootPath");
        // An empty stored path would wipe out the default folder set by LoadPrintSettings, so it
        // is ignored.
        if (!root.empty())
            RootPath = paths::IncludeTrailingSlash(root);
    }
}

void TPrintExplorer::SaveToRegistry(const std::string& keyPath) const {
    TRegistry registry;
    if (!registry.OpenKey(keyPath, true))
        throw EPrintSettingsError("Cannot open the registry key " + keyPath);
    registry.WriteString("RootPath", RootPath);
}

// --- Print system ------------------------------------------------------------

TPrintSystem::TPrintSystem(TkbxSettings& settings, std::string printingFolder, QWidget* parent)
    : settings_(settings), printingFolder_(paths::IncludeTrailingSlash(printingFolder)), parent_(parent) {
    // Held as a replaceable function: PrintToChosenTarget asks it whether to print or to save a
    // PDF.
    HasPrinter = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
}

TPrintSystem::~TPrintSystem() = default;

// No stored revision counts as current, so a first start shows no message about reset settings.
// SavePrintSettings writes the revision once everything else is saved.
bool TPrintSystem::RevisionIsCurrent() {
    const std::string revision = settings_.ReadString("PrinterRevision", "");
    return revision.empty() || SameTextAscii(revision, kPrinterRevision);
}

void TPrintSystem::LoadPrintSettings(bool defaultsRestored) {
    // Set before anything can fail or return early, so that SavePrintSettings may write afterwards
    // whichever way this ends.
    loaded_ = true;
    // The defaults come first, and the stored values are read over them. When the load is skipped
    // or breaks off, they remain for whatever was not read.
    TPrintStyle& style = DefaultPrintStyle();
    style.HeaderFontName = "Arial";
    style.FooterFontName = "Arial";
    explorer_.RootPath = paths::DocumentsFolder() + paths::kVendorFolder + "/" + paths::kProductFolder + "/";
    if (defaultsRestored)
        return;
    // Settings of another revision are not read at all: the user is told, and the defaults stay.
    // LoadLinkSettings makes the same check for the settings of a single report.
    if (!RevisionIsCurrent()) {
        ShowInformation(kPrinterResetMessage, parent_);
        return;
    }
    // The error is only noted inside the block and shown after it, so that the wait scope has
    // ended before a message waits for the user.
    std::string failure;
    {
        TWaitScope wait;
        try {
            printer_.LoadFromRegistry(std::string(kPrintingKey) + "Printer");
            styles_.LoadFromFile(StylesFile());
            engine_.SetRegistryPath(std::string(kPrintingKey) + "Engine");
            explorer_.LoadFromRegistry(std::string(kPrintingKey) + "Explorer");
        } catch (const std::exception& error) {
            failure = std::string(kPrinterLoadErrorMessage) + "\r\n" + ExceptionClassName(error) + ": " + error.what();
        }
    }
    if (!failure.empty())
        ShowError(failure, parent_);
}

bool TPrintSystem::SavePrintSettings() {
    // Without a load before it, this would write bare defaults over the user's stored settings.
    if (!loaded_)
        return false;
    TWaitScope wait;
    try {
        printer_.SaveToRegistry(std::string(kPrintingKey) + "Printer");
        // The styles file cannot be created in a folder that does not exist, so the folder is made
        // first.
        QDir().mkpath(Q(printingFolder_));
        styles_.SaveToFile(StylesFile());
        explorer_.SaveToRegistry(std::string(kPrintingKey) + "Explorer");
    } catch (const std::exception&) {
        return false;
    }
    // Written last, only when every part was saved. After a failure the old revision stays in the
    // settings.
    settings_.WriteString("PrinterRevision", kPrinterRevision);
    return true;
}

// Takes the printer, the link's own values and the orientation from the settings. With a revision
// that is not current it leaves the link and the printer unchanged.
void TPrintSystem::LoadLinkSettings(TReportLink& link) {
    if (!RevisionIsCurrent())
        return;
    TWaitScope wait;
    printer_.SelectPrinter(settings_.ReadString("PrinterName", ""));
    TRegistry registry;
    // Links without a name have no registry key of their own and share only the printer and
    // orientation settings.
    if (!link.Name().empty() && registry.OpenKeyReadOnly(std::string(kPrintingKey) + "Links\\" + link.Name()))
        link.LoadSettings(registry);
    // Read after the link's own settings, so the shared orientation wins. It is copied to the
    // current style because ApplyPageLayout and SaveLinkSettings look at the style first and at
    // the link only when there is no current style.
    link.Portrait = settings_.ReadBool("PrintPortrait", true);
    if (TPrintStyle* style = styles_.CurrentStyle())
        style->Portrait = link.Portrait;
}

void TPrintSystem::SaveLinkSettings(TReportLink& link) {
    TWaitScope wait;
    const std::string selected = printer_.SelectedPrinterName();
    // The printer's name is kept only while the system has a default printer and the output is not
    // a PDF; otherwise the name stored earlier stays.
    if (!QPrinterInfo::defaultPrinter().isNull() && !selected.empty())
        settings_.WriteString("PrinterName", selected);
    TRegistry registry;
    if (!link.Name().empty() && registry.OpenKey(std::string(kPrintingKey) + "Links\\" + link.Name(), true))
        link.SaveSettings(registry);
    const TPrintStyle* style = styles_.CurrentStyle();
    settings_.WriteBool("PrintPortrait", style ? style->Portrait : link.Portrait);
}

// Gives the link the looks that all reports share. Run calls it after LoadLinkSettings, so what is
// set here wins over values the link has loaded.
void TPrintSystem::SetupLink(TReportLink& link) {
    link.ComponentPrinter = &printer_;
    link.TitleFontName = "Arial";
    link.TitleFontSize = 14;
    link.TitleBold = true;
    // Fixed once for each run, so all pages show the same date and time, also when the preview
    // draws them again.
    link.ReportCreationDate = QDateTime::currentDateTime();
    link.StyleManager = &styles_;
    if (link.Kind() == TReportLinkKind::Control)
        link.SuppressBackgroundBitmaps = true;
    link.FontName = "Arial";
    if (link.Kind() == TReportLinkKind::Grid || link.Kind() == TReportLinkKind::VerticalGrid)
        link.AutoWidth = true;
}

// Must run after LoadLinkSettings, which sets the orientation used here, and before RenderReport,
// which reads it back from the printer.
void TPrintSystem::ApplyPageLayout(TReportLink& link, QPrinter& printer) {
    const TPrintStyle* style = styles_.CurrentStyle();
    const TPrintStyle& page = style ? *style : DefaultPrintStyle();
    const bool portrait = style ? style->Portrait : link.Portrait;
    // Coordinates start at the edge of the paper and the layout has no margins of its own;
    // RenderReport applies the style's margins itself.
    printer.setFullPage(true);
    // The size is given as for portrait, in inches (8500 becomes 8.5), and the orientation turns
    // it. Swapping the sides here as well would turn the page twice.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(page.PaperWidth / 1000.0, page.PaperHeight / 1000.0),
                                                QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                      portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF()));
    if (!link.ReportTitle.empty())
        printer.setDocName(Q(link.ReportTitle));
    if (!link.Creator.empty())
        printer.setCreator(Q(link.Creator));
}

namespace {

// The text link's document: the centred title, then the link's body.
void BuildReportDocument(TReportLink& link, QTextDocument& document, QPrinter& printer, const QFont& titleFont,
                         qreal titleGap) {
    // Fonts are measured at the printer's resolution from here on, so the line breaks and heights
    // fit a page size given in device pixels.
    document.documentLayout()->setPaintDevice(&printer);
    QFont bodyFont(Q(link.FontName));
    bodyFont.setStyleStrategy(QFont::PreferNoShaping);
    bodyFont.setPointSize(9);
    document.setDefaultFont(bodyFont);
    // The style's margins already bound the content area; the document's own margin would come on
    // top of them.
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    if (!link.ReportTitle.empty()) {
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        block.setBottomMargin(titleGap);
        QTextCharFormat title;
        title.setFont(titleFont);
        cursor.setBlockFormat(block);
        cursor.insertText(Q(link.ReportTitle), title);
        // The new block starts with plain formats, or the body would go on centred and in the
        // title's font.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    link.BuildDocument(document);
}

} // namespace

// Draws all pages and returns their number. 0 means nothing was printed: no room between the
// margins, no pages from the link, or a printer that cannot be started. Callers take 0 as failure.
int TPrintSystem::RenderReport(TReportLink& link, QPrinter& printer) {
    const TPrintStyle* current = styles_.CurrentStyle();
    const TPrintStyle& style = current ? *current : DefaultPrintStyle();
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    // The style holds the paper upright, so the sides are swapped for landscape: 8500 x 11000 is
    // drawn as 11000 wide and 8500 high.
    const int width = portrait ? style.PaperWidth : style.PaperHeight;
    const int height = portrait ? style.PaperHeight : style.PaperWidth;
    // Device pixels for a thousandth of an inch. At 1200 dots an inch the scale is 1.2, and a
    // margin of 500 becomes 600 pixels.
    const double scale = printer.resolution() / 1000.0;
    auto px = [scale](double thousandths) { return thousandths * scale; };

    const QRectF content(px(style.MarginLeft), px(style.MarginTop), px(width - style.MarginLeft - style.MarginRight),
                         px(height - style.MarginTop - style.MarginBottom));
    if (content.width() <= 0 || content.height() <= 0)
        return 0;
    QFont titleFont(Q(link.TitleFontName));
    titleFont.setPointSize(link.TitleFontSize);
    titleFont.setBold(link.TitleBold);
    // Without ligatures where the script does not need them, so the text
    // of a PDF reads back letter for letter.
    titleFont.setStyleStrategy(QFont::PreferNoShaping);

    // A painted link draws each page's body itself below the title; a text
    // link's document (title included) is cut into page-high slices.
    auto* painted = dynamic_cast<TPaintedReportLink*>(&link);
    QTextDocument document;
    QRectF titleBand;
    QRectF body = content;
    int pages = 0;
    if (painted) {
        if (!link.ReportTitle.empty()) {
            titleBand =
                QRectF(content.topLeft(), QSizeF(content.width(), QFontMetricsF(titleFont, &printer).lineSpacing()));
            // The body starts 0.15 inch below the title, the same gap the text document gets as
            // its title's bottom margin. The title band is repeated on every page of a painted
            // link, so each body is shorter by it.
            body.setTop(titleBand.bottom() + px(150));
        }
        if (body.height() <= 0)
            return 0;
        pages = painted->PageCount(body.size());
        if (pages <= 0)
            return 0;
    } else {
        BuildReportDocument(link, document, printer, titleFont, px(150));
        // The page height equals the content height, so the document's page breaks fall just where
        // the drawing below cuts it into slices.
        document.setPageSize(content.size());
        pages = std::max(1, document.pageCount());
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QLocale locale;
    const QDateTime created =
        link.ReportCreationDate.isValid() ? link.ReportCreationDate : QDateTime::currentDateTime();
    // Fills in the placeholders of a header or footer text: on page 2 of 5, "[Page # of Pages #]"
    // becomes "Page 2 of 5". The line ends become a single "\n", which drawTitle counts and splits
    // by.
    auto expand = [&](const std::string& text, int page) {
        std::string result = ReplaceAll(text, "[Page # of Pages #]", Format("Page %d of %d", page, pages));
        result = ReplaceAll(result, "[Page #]", std::to_string(page));
        result = ReplaceAll(result, "[Pages #]", std::to_string(pages));
        result =
            ReplaceAll(result, "[Date Printed]", locale.toString(created.date(), QLocale::ShortFormat).toStdString());
        result =
            ReplaceAll(result, "[Time Printed]", locale.toString(created.time(), QLocale::ShortFormat).toStdString());
        return Q(result).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    auto drawTitle = [&](const QRectF& band, const TPrintTitle& title, Qt::Alignment horizontal, const QFont& font,
                         int page) {
        const QString text = expand(title.Text, page);
        if (text.isEmpty() || band.height() <= 0)
            return;
        // The font shrinks until the widest line fits the band.
        QFont fitted = font;
        // Goes down a point at a time and stops at 4, even if the text still does not fit. A font
        // of 8 points is measured at 8, 7, 6 and 5; if none fits, 4 is used without measuring.
        while (fitted.pointSize() > 4) {
            const QFontMetricsF metrics(fitted, &printer);
            qreal widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const qreal tall = metrics.lineSpacing() * (text.count(QLatin1Char('\n')) + 1);
            if (widest <= band.width() && tall <= band.height())
                break;
            fitted.setPointSize(fitted.pointSize() - 1);
        }
        Qt::Alignment vertical = Qt::AlignTop;
        if (title.VerticalAlignment == TTitleAlignment::Center)
            vertical = Qt::AlignVCenter;
        else if (title.VerticalAlignment == TTitleAlignment::Bottom)
            vertical = Qt::AlignBottom;
        painter.setFont(fitted);
        painter.setPen(Qt::black);
        painter.drawText(band, static_cast<int>(horizontal | vertical), text);
    };

    QFont headerFont(Q(style.HeaderFontName));
    headerFont.setPointSize(style.HeaderFontSize);
    headerFont.setStyleStrategy(QFont::PreferNoShaping);
    QFont footerFont(Q(style.FooterFontName));
    footerFont.setPointSize(style.FooterFontSize);
    footerFont.setStyleStrategy(QFont::PreferNoShaping);
    // The header band reaches from the header's distance down to the top margin. If that distance
    // is as large as the margin, the band has no height and drawTitle draws nothing.
    const QRectF headerBand(px(style.MarginLeft), px(style.Header), content.width(),
                            px(style.MarginTop - style.Header));
    // The footer band starts at the bottom margin and ends at the footer's distance from the
    // paper's edge. A larger bottom margin therefore gives the disclaimer more room.
    const QRectF footerBand(px(style.MarginLeft), px(height - style.MarginBottom), content.width(),
                            px(style.MarginBottom - style.Footer));

    for (int page = 1; page <= pages; ++page) {
        // The painter begins on the first page already; asking for a new one there would put out a
        // blank sheet.
        if (page > 1)
            printer.newPage();
        // Drawn before everything else, as it covers the whole sheet and would hide what is
        // already there.
        if (style.ShowBackground && !style.BackgroundPicture.isNull())
            painter.drawImage(QRectF(0, 0, px(width), px(height)), style.BackgroundPicture);
        drawTitle(headerBand, style.HeaderLeft, Qt::AlignLeft, headerFont, page);
        drawTitle(headerBand, style.HeaderCenter, Qt::AlignHCenter, headerFont, page);
        drawTitle(headerBand, style.HeaderRight, Qt::AlignRight, headerFont, page);
        // Keeps the clip and the shift of the body from reaching the footer drawn after it, and
        // the background and header of the next page.
        painter.save();
        if (painted) {
            painter.setFont(titleFont);
            painter.setPen(Qt::black);
            painter.drawText(titleBand, Qt::AlignHCenter | Qt::AlignTop, Q(link.ReportTitle));
            painter.setClipRect(body);
            // The link counts its pages from 0, the loop from 1.
            painted->PaintPage(painter, page - 1, body);
        } else {
            // Shifts the long document up so that this page's slice lands on the content area.
            // With a content height of 1000, page 2 shifts by top - 1000 and shows the document
            // from 1000 to 2000. The clip hides the slices before and after it.
            painter.translate(content.left(), content.top() - (page - 1) * content.height());
            const QRectF visible(0, (page - 1) * content.height(), content.width(), content.height());
            painter.setClipRect(visible);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = visible;
            // Text without a colour of its own is drawn black, whatever the palette of the
            // application.
            context.palette.setColor(QPalette::Text, Qt::black);
            document.documentLayout()->draw(&painter, context);
        }
        painter.restore();
        drawTitle(footerBand, style.FooterLeft, Qt::AlignLeft, footerFont, page);
        drawTitle(footerBand, style.FooterCenter, Qt::AlignHCenter, footerFont, page);
        drawTitle(footerBand, style.FooterRight, Qt::AlignRight, footerFont, page);
    }
    painter.end();
    return pages;
}

bool TPrintSystem::PreviewReport(TReportLink& link, bool headerFooter, bool background) {
    return Run(link, headerFooter, background, true);
}

bool TPrintSystem::PrintReport(TReportLink& link, bool headerFooter, bool background) {
    return Run(link, headerFooter, background, false);
}

// For callers that draw their pages themselves: the choice of target is the same as for reports,
// but no link, style or stored setting is involved. The title serves only to suggest a name for
// the PDF.
bool TPrintSystem::PrintPages(const std::string& title, const TDrawPages& draw) {
    return PrintToChosenTarget(title, draw);
}

// Without a printer the user picks a PDF file, otherwise the print dialog is shown; a hook that is
// set takes the place of either dialog. True only when the user went on and draw put out at least
// one page.
bool TPrintSystem::PrintToChosenTarget(const std::string& title, const TDrawPages& draw) {
    QPrinter& printer = printer_.Printer();
    if (!HasPrinter()) {
        const std::string suggested = paths::DocumentsFolder() + FileNameOf(title) + ".pdf";
        const std::string file = PdfFileHook
                                     ? PdfFileHook(suggested)
                                     : QFileDialog::getSaveFileName(parent_, QStringLiteral("Save Report as PDF"),
                                                                    Q(suggested), QStringLiteral("PDF files (*.pdf)"))
                                           .toStdString();
        if (file.empty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Q(file));
        return draw(printer) > 0;
    }
    // The QPrinter is shared by all runs, so the PDF format of an earlier save may still be set
    // although there is a printer now.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.printerName().isEmpty())
        printer.setOutputFormat(QPrinter::NativeFormat);
    bool accepted = false;
    if (PrintDialogHook) {
        accepted = PrintDialogHook(printer);
    } else {
        QPrintDialog dialog(&printer, parent_);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    return accepted && draw(printer) > 0;
}

// The one path of preview and print. The order counts: the style is filled first, then the link's
// settings are loaded, then the page is laid out from both, and the settings are stored after the
// dialog.
bool TPrintSystem::Run(TReportLink& link, bool headerFooter, bool background, bool preview) {
    // The link's component is given back to it at the end, also on failure.
    struct TComponentGuard {
        TReportLink& Link;
        // A QPointer, because the component may be destroyed while a dialog is open; the link then
        // gets null back instead of a dangling pointer.
        QPointer<QObject> Component;
        ~TComponentGuard() { Link.SetComponent(Component); }
    } guard{link, link.Component()};

    TPrintStyle& style = DefaultPrintStyle();
    if (headerFooter) {
        style.HeaderCenter = {"[Page # of Pages #]", TTitleAlignment::Center};
        style.FooterLeft.VerticalAlignment = TTitleAlignment::Center;
        style.FooterCenter.Text = DisclaimerText();
        style.HeaderRight = {"[Date Printed]", TTitleAlignment::Center};
        // 0.79 inch, against 0.5 without header and footer: the disclaimer has several lines, and
        // the footer band is cut from this margin.
        style.MarginBottom = 790;
    } else {
        style.FooterCenter = {"", TTitleAlignment::Bottom};
        style.FooterRight = {"", TTitleAlignment::Bottom};
        style.FooterLeft = {"", TTitleAlignment::Top};
        style.MarginBottom = 500;
    }
    style.ShowBackground = background;
    LoadLinkSettings(link);
    SetupLink(link);
    engine_.PreviewDialogStyle = RibbonVisible && RibbonVisible() ? "Ribbon" : "Advanced";
    link.SetComponent(guard.Component);

    QPrinter& printer = printer_.Printer();
    ApplyPageLayout(link, printer);
    bool done = false;
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent_);
        dialog.setObjectName(QStringLiteral("PrintPreview"));
        dialog.setProperty("PreviewStyle", Q(engine_.PreviewDialogStyle));
        dialog.setWindowTitle(Q(link.ReportTitle.empty() ? std::string("Print Preview") : link.ReportTitle));
        // The preview asks for the pages each time it needs them, for instance after the user
        // turns the sheet, so the report is rendered anew on each request. The link is captured by
        // reference, which holds because the dialog ends within this call.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         Guarded([this, &link](QPrinter* target) { RenderReport(link, *target); }));
        engine_.RestorePreview(dialog);
        if (PreviewHook)
            PreviewHook(dialog);
        else
            dialog.exec();
        engine_.StorePreview(dialog);
        // A preview counts as done once it was shown, whether or not the user printed from it.
        done = true;
    } else {
        done = PrintToChosenTarget(link.ReportTitle,
                                   [this, &link](QPrinter& target) { return RenderReport(link, target); });
    }
    // The user may have turned the page in the dialogs.
    if (TPrintStyle* current = styles_.CurrentStyle())
        current->Portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    // Must follow the line that reads the orientation back, since it stores the current style's
    // orientation for the next run.
    SaveLinkSettings(link);
    return done;
}

} // namespace torvane
