/*
 * Supplies the program's pictures by image index. PaintAppImage first asks the current icon theme
 * through the names in ThemeIconNames, then draws a coloured tile with a pictogram from
 * Pictograms, and for an index in neither table draws a plain tile with a dot, so there is a
 * picture for any index. The icon theme is state shared by the whole process: EnsureIconTheme
 * picks the light one before the first lookup and UseAppIconTheme switches it. FillAppImageList
 * puts the same pictures into an image list, to be painted on demand.
 */
#include "AppImages.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <map>

#include "utils/widgets/ImageList.h"

namespace torvane {

namespace {

// Tile colours by subject.
enum class TTone { Blue, Green, Orange, Red, Purple, Teal, Grey, Gold, Navy };

// All tones return inside the switch; the last return, the same grey as Grey, serves a value
// outside the enumeration.
QColor ToneColor(TTone tone) {
    switch (tone) {
    case TTone::Blue:
        return QColor(0x2f, 0x6f, 0xc4);
    case TTone::Green:
        return QColor(0x2e, 0x9a, 0x4f);
    case TTone::Orange:
        return QColor(0xe0, 0x7b, 0x1a);
    case TTone::Red:
        return QColor(0xc8, 0x3a, 0x32);
    case TTone::Purple:
        return QColor(0x7a, 0x4c, 0xb8);
    case TTone::Teal:
        return QColor(0x1c, 0x8c, 0x94);
    case TTone::Grey:
        return QColor(0x6b, 0x77, 0x85);
    case TTone::Gold:
        return QColor(0xd4, 0xa0, 0x17);
    case TTone::Navy:
        return QColor(0x24, 0x3f, 0x73);
    }
    return QColor(0x6b, 0x77, 0x85);
}

// A pictogram: a character of the interface font drawn white on the tile,
// or one of the few pictures drawn as paths (the character is then 0).
enum class TShape { Glyph, Printer, Page, Tray, Calendar, Grid, Car, Log };

// Glyph is read only when Shape is TShape::Glyph; Tone colours the tile in either case.
struct TPictogram {
    TShape Shape = TShape::Glyph;
    char32_t Glyph = 0;
    TTone Tone = TTone::Grey;
};

const std::map<int, TPictogram>& Pictograms() {
    // The keys are the image indexes callers pass, so renumbering an entry changes what they show.
    // Gaps are allowed: 10 has theme names but no pictogram, and 14 is in neither table and ends
    // as the plain tile.
    static const std::map<int, TPictogram> table = {
        {0, {TShape::Printer, 0, TTone::Navy}},           // print
        {1, {TShape::Printer, 0, TTone::Grey}},           // printer setup
        {2, {TShape::Glyph, U'\u2716', TTone::Red}},      // exit
        {3, {TShape::Glyph, U'\u21B6', TTone::Blue}},     // undo
        {4, {TShape::Glyph, U'\u21B7', TTone::Blue}},     // redo
        {5, {TShape::Glyph, U'\u2702', TTone::Grey}},     // cut
        {6, {TShape::Page, 0, TTone::Blue}},              // copy
        {7, {TShape::Tray, 0, TTone::Gold}},              // paste
        {8, {TShape::Glyph, U'\u2717', TTone::Red}},      // delete
        {9, {TShape::Glyph, U'\u25A6', TTone::Grey}},     // select all
        {12, {TShape::Glyph, U'\u21BB', TTone::Green}},   // refresh
        {15, {TShape::Glyph, U'\u2605', TTone::Gold}},    // add to favourites
        {16, {TShape::Glyph, U'\u2606', TTone::Gold}},    // organise favourites
        {17, {TShape::Glyph, U'\u2605', TTone::Orange}},  // favourite vehicles
        {18, {TShape::Glyph, U'\u2190', TTone::Green}},   // back
        {19, {TShape::Glyph, U'\u2192', TTone::Green}},   // forward
        {20, {TShape::Glyph, U'\u2302', TTone::Blue}},    // home page
        {21, {TShape::Car, 0, TTone::Orange}},            // select a vehicle
        {22, {TShape::Car, 0, TTone::Teal}},              // browse vehicles
        {23, {TShape::Page, 0, TTone::Navy}},             // documents
        {24, {TShape::Glyph, U'\u2B07', TTone::Green}},   // check for updates
        {25, {TShape::Glyph, U'\u2699', TTone::Grey}},    // options
        {26, {TShape::Glyph, U'\u25CE', TTone::Blue}},    // web site
        {28, {TShape::Glyph, U'?', TTone::Blue}},         // help
        {30, {TShape::Glyph, U'\u2211', TTone::Teal}},    // updated data statistics
        {31, {TShape::Glyph, U'i', TTone::Navy}},         // about
        {34, {TShape::Car, 0, TTone::Blue}},              // vehicles
        {35, {TShape::Car, 0, TTone::Grey}},              // a vehicle in a list
        {39, {TShape::Page, 0, TTone::Teal}},             // document categories
        {40, {TShape::Glyph, U'\u2692', TTone::Orange}},  // custom installs
        {42, {TShape::Glyph, U'\u25B6', TTone::Green}},   // go
        {44, {TShape::Glyph, U'\u2699', TTone::Navy}},    // accounting general options
        {45, {TShape::Glyph, U'\u2750', TTone::Purple}},  // products
        {46, {TShape::Glyph, U'\u263A', TTone::Teal}},    // community
        {47, {TShape::Page, 0, TTone::Grey}},             // preview
        {48, {TShape::Glyph, U'\u21C4', TTone::Purple}},  // translate
        {58, {TShape::Glyph, U'\u21BB', TTone::Teal}},    // refresh accounting data
        {60, {TShape::Grid, 0, TTone::Green}},            // transaction history
        {61, {TShape::Glyph, U'\u2714', TTone::Orange}},  // activity control
        {72, {TShape::Glyph, U'\u2709', TTone::Teal}},    // live chat
        {74, {TShape::Glyph, U'\u2315', TTone::Blue}},    // search
        {76, {TShape::Calendar, 0, TTone::Red}},          // schedule
        {77, {TShape::Glyph, U'\u2709', TTone::Orange}},  // vehicle support
        {78, {TShape::Glyph, U'\u2709', TTone::Blue}},    // software support
        {81, {TShape::Glyph, U'\u2714', TTone::Green}},   // submit solution
        {82, {TShape::Glyph, U'\u221A', TTone::Purple}},  // problem solvers
        {96, {TShape::Printer, 0, TTone::Teal}},          // print-out options
        {97, {TShape::Glyph, U'\u2699', TTone::Green}},   // scheduling options
        {98, {TShape::Car, 0, TTone::Green}},             // install bay 2
        {103, {TShape::Car, 0, TTone::Red}},              // install bay 3
        {106, {TShape::Car, 0, TTone::Purple}},           // install bay 4
        {107, {TShape::Car, 0, TTone::Gold}},             // install bay 5
        {108, {TShape::Car, 0, TTone::Navy}},             // install bay 6
        {109, {TShape::Car, 0, TTone::Grey}},             // install bay 7
        {110, {TShape::Grid, 0, TTone::Orange}},          // installer history
        {111, {TShape::Calendar, 0, TTone::Green}},       // work time options
        {114, {TShape::Glyph, U'\u2630', TTone::Blue}},   // common tasks
        {117, {TShape::Glyph, U'$', TTone::Green}},       // receive payments
        {118, {TShape::Glyph, U'\u263A', TTone::Green}},  // new or edited customer
        {119, {TShape::Glyph, U'\u2726', TTone::Green}},  // accounting set-up wizard
        {120, {TShape::Page, 0, TTone::Green}},           // new invoice
        {121, {TShape::Page, 0, TTone::Orange}},          // new work order
        {122, {TShape::Page, 0, TTone::Purple}},          // new estimate
        {123, {TShape::Calendar, 0, TTone::Blue}},        // new appointment
        {124, {TShape::Grid, 0, TTone::Navy}},            // transactions
        {125, {TShape::Log, 0, TTone::Grey}},             // method-call log, report
        {126, {TShape::Glyph, U'\u263A', TTone::Blue}},   // customers
        {127, {TShape::Glyph, U'$', TTone::Teal}},        // payments
        {128, {TShape::Grid, 0, TTone::Teal}},            // payment history
        {129, {TShape::Log, 0, TTone::Orange}},           // report ready
        {130, {TShape::Log, 0, TTone::Green}},            // report submitted
        {133, {TShape::Glyph, U'\u2691', TTone::Purple}}, // manufacturers
        {134, {TShape::Page, 0, TTone::Red}},             // certification documents
        {136, {TShape::Glyph, U'\u260E', TTone::Blue}},   // contact information
        {137, {TShape::Grid, 0, TTone::Blue}},            // tabular category
        {138, {TShape::Glyph, U'?', TTone::Orange}},      // undecided accounting changes
    };
    return table;
}

// Image index -> freedesktop icon names, best first. Breeze names beyond the
// freedesktop naming specification come after a standard one.
const std::map<int, std::vector<std::string>>& ThemeIconNames() {
    // The order of names matters, as ThemeIcon takes the first one the theme has: index 1 tries
    // "printer" before "document-print-preview". An index left out here is painted from its
    // pictogram whatever the theme offers. The install bays 98, 103 and 106 to 109 are left out
    // and keep their different car colours, while 21 and 22 share "car" and look alike once a
    // theme has that icon.
    static const std::map<int, std::vector<std::string>> table = {
        {0, {"document-print"}},
        {1, {"printer", "document-print-preview"}},
        {2, {"application-exit"}},
        {3, {"edit-undo"}},
        {4, {"edit-redo"}},
        {5, {"edit-cut"}},
        {6, {"edit-copy"}},
        {7, {"edit-paste"}},
        {8, {"edit-delete"}},
        {9, {"edit-select-all"}},
        {10, {"folder-documents"}},      // documents watermark
        {11, {"system-users", "group"}}, // forums watermark
        {12, {"view-refresh"}},
        {13, {"preferences-system-windows", "configure"}}, // interface options
        {15, {"bookmark-new"}},
        {16, {"bookmarks-organize"}},
        {17, {"bookmarks"}},
        {18, {"go-previous"}},
        {19, {"go-next"}},
        {20, {"go-home"}},
        {21, {"car"}},
        {22, {"car"}},
        {23, {"folder-documents"}},
        {24, {"system-software-update", "update-none"}},
        {25, {"configure", "preferences-system"}},
        {26, {"internet-web-browser", "applications-internet"}},
        {27, {"dialog-information"}},
        {28, {"help-contents", "help-browser"}},
        {30, {"view-statistics", "office-chart-bar"}},
        {31, {"help-about"}},
        {34, {"car"}},
        {35, {"car"}},
        {37, {"folder"}},
        {38, {"folder-open"}},
        {39, {"folder-documents"}},
        {40, {"tools", "applications-utilities"}}, // custom installs
        {42, {"go-jump"}},
        {43, {"dialog-warning"}},
        {45, {"package-x-generic", "package"}}, // products
        {46, {"system-users", "group"}},        // community
        {47, {"document-preview"}},
        {48, {"preferences-desktop-locale"}}, // translate
        {49, {"user-desktop", "preferences-desktop"}},
        {50, {"folder-open", "folder"}},
        {51, {"network-connect", "network-server"}},
        {54, {"configure-toolbars"}},
        {55, {"configure-toolbars"}},
        {56, {"table", "view-list-details"}},
        {57, {"table", "view-list-details"}},
        {58, {"document-revert"}},
        {59, {"help-hint", "dialog-information"}},
        {60, {"view-history"}},
        {64, {"dialog-cancel", "process-stop"}},
        {65, {"appointment-new"}},
        {66, {"list-add"}},
        {67, {"update-high", "system-software-update"}},
        {68, {"view-pim-notes", "knotes"}},
        {69, {"object-locked"}},
        {70, {"pin", "window-pin"}},
        {72, {"dialog-messages", "im-user"}},
        {73, {"document-new"}},
        {74, {"edit-find"}},
        {76, {"view-calendar", "office-calendar"}},
        {77, {"mail-message-new", "mail-send"}},
        {78, {"mail-send", "mail-message-new"}},
        {79, {"go-up"}},
        {80, {"go-down"}},
        {81, {"dialog-ok-apply"}},
        {82, {"accessories-calculator"}},
        {92, {"accessories-calculator"}},
        {93, {"mail-unread"}},
        {94, {"measure", "kruler"}},
        {97, {"configure"}},
        {105, {"dialog-warning"}},
        {110, {"view-history"}},
        {114, {"view-task", "view-list-details"}},
        {115, {"preferences-desktop-font"}},
        {117, {"wallet-open", "view-bank"}},
        {118, {"list-add-user", "contact-new"}},
        {119, {"tools-wizard"}},
        {120, {"document-new"}},
        {121, {"document-edit"}},
        {122, {"document-properties"}},
        {123, {"appointment-new"}},
        {124, {"view-financial-list"}},
        {125, {"view-list-text", "text-x-log"}},
        {126, {"system-users"}},
        {127, {"view-bank", "wallet-open"}},
        {128, {"view-history"}},
        {129, {"document-send"}},
        {130, {"dialog-ok-apply", "checkmark"}},
        {131, {"folder"}},
        {132, {"folder"}},
        {133, {"flag"}},
        {134, {"application-pdf"}},
        {135, {"dialog-information"}},
        {136, {"x-office-address-book"}},
        {137, {"view-form-table", "table"}},
        {138, {"dialog-question"}},
    };
    return table;
}

// The theme's icon of the index; null when the theme has none of its names.
QIcon ThemeIcon(int index) {
    // For an index without names the list is empty, the loop does not run and the null icon is
    // returned.
    for (const std::string& name : AppImageIconNames(index)) {
        const QString themeName = QString::fromStdString(name);
        if (QIcon::hasThemeIcon(themeName))
            return QIcon::fromTheme(themeName);
    }
    return QIcon();
}

// Platforms without a desktop theme plugin (offscreen, minimal) search only
// the resources; the freedesktop data folders are where themes are installed.
void AddDesktopIconFolders() {
    // Starts from the present paths and appends, so folders Qt already searches keep their
    // precedence.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    bool added = false;
    for (const QString& folder : dataFolders) {
        const QString icons = folder + QStringLiteral("/icons");
        // ThemeInstalled calls this each time; the first test keeps repeated calls from adding a
        // folder twice. A data folder "/usr/share" gives "/usr/share/icons".
        if (!paths.contains(icons) && QDir(icons).exists()) {
            paths.append(icons);
            added = true;
        }
    }
    if (added)
        QIcon::setThemeSearchPaths(paths);
}

bool ThemeInstalled(const QString& theme) {
    // Has to come before the search, which looks only in Qt's theme paths. For "breeze" and the
    // path "/usr/share/icons" the file looked for is "/usr/share/icons/breeze/index.theme"; a
    // folder without that index file does not count as a theme.
    AddDesktopIconFolders();
    for (const QString& folder : QIcon::themeSearchPaths())
        if (QDir(folder + QLatin1Char('/') + theme).exists(QStringLiteral("index.theme")))
            return true;
    return false;
}

// The light theme until a skin asks for the dark one.
void EnsureIconTheme() {
    // The initialiser of a static local runs once, so a theme chosen after the first picture is
    // not reset by later calls.
    static const bool chosen = [] {
        UseAppIconTheme(false);
        return true;
    }();
    (void)chosen;
}

void PaintTile(QPainter& painter, const QRectF& rect, const QColor& color) {
    // The corner radius follows the tile: a 32-pixel image has a tile 31 wide and a radius of 6.2.
    const qreal radius = rect.width() * 0.2;
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, color.lighter(135));
    fill.setColorAt(1, color.darker(112));
    // The tile is one pixel narrower than the image, so a 24-pixel image (tile 23) still gets the
    // 0.8 outline and a 32-pixel one gets 1.2.
    painter.setPen(QPen(color.darker(140), rect.width() >= 24 ? 1.2 : 0.8));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

// Draws a picture in white over a tile already painted. All positions are fractions of the tile's
// width, used for both axes, so the tile has to be square. The tile colour is needed only for the
// rings around the car's wheels.
void PaintShape(QPainter& painter, TShape shape, const QRectF& r, const QColor& tile) {
    const QColor ink(Qt::white);
    const qreal w = r.width();
    // A tile 31 wide gives lines of about 2.6 and one 15 wide gives 1.25; the minimum of 1 takes
    // effect below a width of 12.
    const qreal line = std::max<qreal>(1.0, w / 12.0);
    painter.setPen(QPen(ink, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * w, r.top() + y * w); };
    // Takes left, top, width and height as fractions: at width 31 the first printer box starts 9.3
    // from the tile's left edge and is 12.4 wide.
    auto box = [&](qreal x, qreal y, qreal bw, qreal bh) { return QRectF(at(x, y), QSizeF(bw * w, bh * w)); };
    switch (shape) {
    case TShape::Printer:
        painter.drawRect(box(0.30, 0.18, 0.40, 0.22));
        painter.setBrush(ink);
        // The filled body starts at 0.40, where the upper sheet ends. The lower sheet is an
        // outline from 0.60 to 0.84, so only the part below the body's edge at 0.68 stands out.
        painter.drawRoundedRect(box(0.16, 0.40, 0.68, 0.28), line, line);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box(0.30, 0.60, 0.40, 0.24));
        break;
    case TShape::Page: {
        QPainterPath page;
        page.moveTo(at(0.26, 0.14));
        page.lineTo(at(0.60, 0.14));
        // The slanted edge from (0.60, 0.14) to (0.76, 0.30) makes the cut corner.
        page.lineTo(at(0.76, 0.30));
        page.lineTo(at(0.76, 0.86));
        page.lineTo(at(0.26, 0.86));
        page.closeSubpath();
        painter.drawPath(page);
        // Text lines are left out on small tiles, where they would run together: a 16-pixel image
        // has width 15 and gets none, a 24-pixel one has 23 and gets three.
        if (w >= 20)
            for (qreal y : {0.42, 0.56, 0.70})
                painter.drawLine(at(0.36, y), at(0.66, y));
        break;
    }
    case TShape::Tray:
        painter.drawRect(box(0.22, 0.26, 0.56, 0.60));
        painter.setBrush(ink);
        // The filled clip reaches from 0.16 to 0.32 and so straddles the board's top edge at 0.26.
        painter.drawRect(box(0.36, 0.16, 0.28, 0.16));
        break;
    case TShape::Calendar:
        painter.drawRect(box(0.18, 0.24, 0.64, 0.60));
        painter.setBrush(ink);
        // A filled band over the top of the outline, with the same left edge and width, forms the
        // calendar's header.
        painter.drawRect(box(0.18, 0.24, 0.64, 0.16));
        if (w >= 20) {
            painter.setBrush(Qt::NoBrush);
            for (qreal y : {0.54, 0.70})
                painter.drawLine(at(0.28, y), at(0.72, y));
        }
        break;
    case TShape::Grid:
        painter.drawRect(box(0.18, 0.20, 0.64, 0.60));
        // The lines at 0.40 and 0.60 divide the height from 0.20 to 0.80 into three equal rows;
        // the upright at 0.42 leaves a narrower first column.
        painter.drawLine(at(0.18, 0.40), at(0.82, 0.40));
        painter.drawLine(at(0.18, 0.60), at(0.82, 0.60));
        painter.drawLine(at(0.42, 0.20), at(0.42, 0.80));
        break;
    case TShape::Car: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        QPainterPath body;
        body.addRoundedRect(box(0.10, 0.46, 0.80, 0.22), 0.05 * w, 0.05 * w);
        QPainterPath cabin;
        cabin.moveTo(at(0.26, 0.47));
        cabin.lineTo(at(0.36, 0.28));
        cabin.lineTo(at(0.66, 0.28));
        cabin.lineTo(at(0.76, 0.47));
        cabin.closeSubpath();
        // The cabin's base at 0.47 lies just inside the body, which starts at 0.46. Uniting the
        // paths fills that overlap; as two subpaths of one path it would stay empty under Qt's
        // default odd-even rule.
        painter.drawPath(body.united(cabin));
        const qreal wheel = 0.11 * w;
        for (qreal x : {0.30, 0.70}) {
            painter.setBrush(tile.darker(130));
            // A darker disc under each white wheel sets it off from the white body. At width 31
            // the wheel's radius is about 3.4 and the disc's about 5.0, so the disc has to be
            // drawn first.
            painter.drawEllipse(at(x, 0.70), wheel + line * 0.6, wheel + line * 0.6);
            painter.setBrush(ink);
            painter.drawEllipse(at(x, 0.70), wheel, wheel);
        }
        break;
    }
    case TShape::Log:
        painter.drawRect(box(0.22, 0.16, 0.56, 0.68));
        for (qreal y : {0.32, 0.46, 0.60, 0.74})
            painter.drawLine(at(0.32, y), at(0.68, y));
        break;
    // Characters are drawn by PaintGlyph, which PaintAppImage calls instead.
    case TShape::Glyph:
        break;
    }
}

void PaintGlyph(QPainter& painter, char32_t glyph, const QRectF& rect) {
    QFont font("DejaVu Sans");
    // The character takes 68 percent of the tile's height, rounded down: 31 gives 21 pixels and 15
    // gives 10. The minimum of 7 matters only for tiles about 10 high or less.
    font.setPixelSize(std::max(7, static_cast<int>(rect.height() * 0.68)));
    // Of the characters in the table this makes "?", "i" and "$" bold; the symbols keep their
    // normal weight.
    font.setBold(glyph < 0x80);
    // Made after the size and weight are set, because the metrics keep the font as it was when
    // they were built.
    QFontMetricsF metrics(font);
    QString text = QString::fromUcs4(&glyph, 1);
    // A character the font lacks is replaced by a bullet, so that no empty missing-character box
    // appears on the tile.
    if (!metrics.inFontUcs4(glyph))
        text = QStringLiteral("\u2022");
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

const std::vector<std::string>& AppImageIconNames(int index) {
    // The result is a reference, so an unknown index needs an empty list that outlives the call.
    static const std::vector<std::string> none;
    const auto found = ThemeIconNames().find(index);
    return found == ThemeIconNames().end() ? none : found->second;
}

bool HasAppImage(int index) {
    // The theme has to be chosen before it is asked. When the answer is false, PaintAppImage has
    // only the plain dotted tile for this index.
    EnsureIconTheme();
    return !ThemeIcon(index).isNull() || Pictograms().count(index) != 0;
}

QIcon AppWindowIcon() {
    QIcon icon(QStringLiteral(":/torvane/torvane.svg"));
    // An icon made from a file name is not null even if the file cannot be loaded, so a pixmap is
    // requested as the real test.
    if (!icon.pixmap(QSize(32, 32), 1.0).isNull())
        return icon;
    QIcon painted;
    // The substitute is image 21 painted at four sizes, which spares Qt from scaling a single
    // picture.
    for (int size : {16, 24, 32, 48})
        painted.addPixmap(PaintAppImage(21, size));
    return painted;
}

bool UseAppIconTheme(bool darkWindow) {
    const QString wanted = darkWindow ? QStringLiteral("breeze-dark") : QStringLiteral("breeze");
    // The name is compared first, so the folders are not searched when the theme is already in
    // use. False thus means either "already set" or "not installed", and in both cases the current
    // theme stays; true means it has changed.
    if (QIcon::themeName() == wanted || !ThemeInstalled(wanted))
        return false;
    QIcon::setThemeName(wanted);
    return true;
}

QPixmap PaintAppImage(int index, int size) {
    EnsureIconTheme();
    if (const QIcon icon = ThemeIcon(index); !icon.isNull()) {
        // The ratio 1.0 asks for plain pixels, so the picture's width and height can be compared
        // with size. Qt may return a smaller picture than requested, but not a larger one.
        const QPixmap themed = icon.pixmap(QSize(size, size), 1.0);
        if (!themed.isNull()) {
            if (themed.width() == size && themed.height() == size)
                return themed;
            // A smaller picture of the theme sits centred on the square.
            QPixmap image(size, size);
            // A new pixmap's content is undefined, so the margin around the picture has to be
            // cleared.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // A 22-pixel picture in a 32-pixel square is drawn 5 pixels from the left and top.
            painter.drawPixmap((size - themed.width()) / 2, (size - themed.height()) / 2, themed);
            return image;
        }
    }
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset leaves room for the outline, which is drawn centred on the tile's edge.
    // Size 32 gives a tile from 0.5 to 31.5, 31 wide.
    const QRectF tile = QRectF(0.5, 0.5, size - 1.0, size - 1.0);
    const auto found = Pictograms().find(index);
    if (found == Pictograms().end()) {
        // The lighter grey and the white dot, of radius 4 at size 32, tell an unknown index from
        // the Grey pictograms.
        PaintTile(painter, tile, ToneColor(TTone::Grey).lighter(150));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(tile.center(), size / 8.0, size / 8.0);
        return image;
    }
    const TPictogram& pictogram = found->second;
    PaintTile(painter, tile, ToneColor(pictogram.Tone));
    if (pictogram.Shape == TShape::Glyph)
        PaintGlyph(painter, pictogram.Glyph, tile);
    else
        PaintShape(painter, pictogram.Shape, tile, ToneColor(pictogram.Tone));
    return image;
}

void FillAppImageList(TImageList& list) {
    // Entries are appended, so the list has to be empty for the first one to land at position 0.
    list.Clear();
    // Each picture is painted when it is first shown: start-up paints only
    // the few the first window needs.
    const int size = list.Width();
    // Indexes without a picture of their own get an entry too; skipping them would shift all later
    // positions, and MainWindowImage looks pictures up by index. The lambda copies index and size
    // because it runs after this loop has ended.
    for (int index = 0; index < kAppImageCount; ++index)
        list.AddPainted([index, size] { return PaintAppImage(index, size); });
}

} // namespace torvane
