/*
 * Decides which palette, style sheet and Qt style the application shows and sets them on it.
 * TLookAndFeelController holds the skins and the interface kind; a skin that can be resolved
 * overrides the kind, and Apply turns the result into application state. TLookAndFeel serves the
 * main window: it restores and saves the choice through the settings, changes the controller, has
 * the host refresh itself and keeps the skin menus in step. ApplyStoredLook reaches the same look
 * from the settings alone, without a main window and without writing. In these paths the
 * controller is filled in first and applied afterwards, since Apply reads whatever state it finds.
 */
#include "LookAndFeel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMetaEnum>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/kit/AppConstants.h"
#include "app/kit/MainWindowBars.h"
#include "platform/FileRead.h"
#include "platform/SysUtils.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// One mebibyte; LoadSkinFile gives this limit both to the read and to the text that explains a
// refusal.
constexpr std::size_t kMaxSkinFileSize = 1024 * 1024;

// A palette from its two base colours, with the given roles set after.
QPalette MakePalette(const QColor& button, const QColor& window,
                     std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles) {
    QPalette palette(button, window);
    for (const auto& [role, color] : roles)
        palette.setColor(role, color);
    // Comes last because setColor without a group writes the disabled group too and would
    // overwrite the derived colours, and because the derivation reads the final text and
    // background colours.
    DeriveDisabledText(palette);
    return palette;
}

// Undoes the sRGB curve for the three channels and weights the results. The weights add up to 1,
// so black gives 0 and white gives 1.
double RelativeLuminance(const QColor& colour) {
    auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// A share of 0 gives from, a share of 1 gives to. Both are turned into RGB first, as a QColor may
// hold another colour model. Alpha is not carried over: the result is opaque.
QColor Mix(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * share),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * share),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// The built-in skins.
std::vector<TSkin> BuiltInSkins() {
    // The sheet names palette roles instead of fixed colours, so one text serves the built-in
    // skins and takes on the colours of the palette in use.
    const QString ribbon =
        QStringLiteral("QTabWidget#Ribbon::pane { border: 1px solid palette(mid); background: palette(light); }\n"
                       "QToolBar { border: none; }\n");
    return {
        {"iMaginary",
         MakePalette(QColor(0xEC, 0xEE, 0xF3), QColor(0xF4, 0xF5, 0xF8),
                     {{QPalette::Highlight, QColor(0x3A, 0x6A, 0xB4)},
                      {QPalette::Link, QColor(0x1F, 0x4E, 0x9C)},
                      {QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xF9)}}),
         ribbon},
        {"Blue",
         MakePalette(QColor(0xD5, 0xE4, 0xF7), QColor(0xC4, 0xD8, 0xF1),
                     {{QPalette::Highlight, QColor(0x31, 0x6A, 0xC5)},
                      {QPalette::Link, QColor(0x15, 0x42, 0x8B)},
                      {QPalette::AlternateBase, QColor(0xE9, 0xF1, 0xFB)}}),
         ribbon},
        {"Black",
         MakePalette(QColor(0x4B, 0x4B, 0x4B), QColor(0x35, 0x35, 0x35),
                     {{QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0)},
                      {QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0)},
                      {QPalette::Base, QColor(0x28, 0x28, 0x28)},
                      {QPalette::AlternateBase, QColor(0x30, 0x30, 0x30)},
                      {QPalette::Text, QColor(0xF0, 0xF0, 0xF0)},
                      {QPalette::Highlight, QColor(0xE8, 0x9B, 0x2E)},
                      {QPalette::HighlightedText, QColor(0x10, 0x10, 0x10)},
                      {QPalette::Link, QColor(0x8C, 0xB8, 0xFF)}}),
         ribbon},
        {"Office2007Blue",
         MakePalette(QColor(0xDB, 0xE7, 0xF7), QColor(0xBF, 0xDB, 0xFF),
                     {{QPalette::Highlight, QColor(0xFF, 0xC8, 0x5C)},
                      {QPalette::HighlightedText, QColor(0x00, 0x00, 0x00)},
                      {QPalette::Link, QColor(0x15, 0x42, 0x8B)}}),
         ribbon},
        {"Office2007Black",
         MakePalette(QColor(0xD6, 0xD6, 0xD6), QColor(0x9E, 0x9E, 0x9E),
                     {{QPalette::Highlight, QColor(0xFF, 0xC8, 0x5C)},
                      {QPalette::HighlightedText, QColor(0x00, 0x00, 0x00)},
                      {QPalette::Link, QColor(0x0F, 0x2A, 0x57)}}),
         ribbon},
        {"Office2010Blue",
         MakePalette(QColor(0xE4, 0xEC, 0xF7), QColor(0xCF, 0xDD, 0xEE),
                     {{QPalette::Highlight, QColor(0xFC, 0xD5, 0x78)},
                      {QPalette::HighlightedText, QColor(0x00, 0x00, 0x00)},
                      {QPalette::Link, QColor(0x1E, 0x39, 0x5B)}}),
         ribbon},
        {"Office2010Silver",
         MakePalette(QColor(0xF0, 0xF2, 0xF5), QColor(0xE9, 0xED, 0xF1),
                     {{QPalette::Highlight, QColor(0xFC, 0xD5, 0x78)},
                      {QPalette::HighlightedText, QColor(0x00, 0x00, 0x00)},
                      {QPalette::Link, QColor(0x3B, 0x3B, 0x3B)}}),
         ribbon},
    };
}

// The palettes of the interface styles.
QPalette Office2003Palette() {
    // Used for the lfOffice11 kind while no skin resolves; the roles not listed come from the two
    // base colours.
    return MakePalette(QColor(0xDD, 0xEC, 0xFE), QColor(0xC3, 0xDA, 0xF9),
                       {{QPalette::Highlight, QColor(0x31, 0x6A, 0xC5)},
                        {QPalette::Dark, QColor(0x00, 0x2D, 0x96)},
                        {QPalette::Link, QColor(0x00, 0x3D, 0xB2)}});
}

QPalette Office2007Palette() {
    return MakePalette(QColor(0xE3, 0xEF, 0xFF), QColor(0xBF, 0xDB, 0xFF),
                       {{QPalette::Highlight, QColor(0xFF, 0xC8, 0x5C)},
                        {QPalette::HighlightedText, QColor(0x00, 0x00, 0x00)},
                        {QPalette::Dark, QColor(0x65, 0x8E, 0xC6)},
                        {QPalette::Link, QColor(0x00, 0x3D, 0xB2)}});
}

const QString kUltraFlatSheet =
    QStringLiteral("QToolButton { border: 1px solid transparent; padding: 2px; }\n"
                   "QToolButton:hover { border: 1px solid palette(highlight); background: palette(light); }\n"
                   "QPushButton { border: 1px solid palette(dark); padding: 3px 12px; background: palette(button); }\n"
                   "QPushButton:hover { border-color: palette(highlight); }\n"
                   "QGroupBox { border: 1px solid palette(mid); margin-top: 1.2em; }\n"
                   "QGroupBox::title { subcontrol-origin: margin; left: 6px; }\n");

// The hover and pressed backgrounds are fixed colours, so they are the same under the 2003 and the
// 2007 palette.
const QString kOfficeSheet =
    QStringLiteral("QToolBar { border: none; }\n"
                   "QToolButton:hover { border: 1px solid palette(dark); background: #FFE7A2; }\n"
                   "QToolButton:pressed { border: 1px solid palette(dark); background: #FFC85C; }\n");

bool ContainsNoCase(const std::string& text, const std::string& part) {
    return LowerCaseAscii(text).find(LowerCaseAscii(part)) != std::string::npos;
}

// The skin an occasion imposes once a year, and the setting that marks it
// imposed.
struct TSeasonalSkin {
    std::string Skin;
    std::string Flag;
};

// The seasonal skin due today: that of today's occasion, unless its flag
// says it was imposed this year already (none up to 2008).
std::optional<TSeasonalSkin> SeasonalSkinDue(TkbxSettings& settings, const QDate& today) {
    // An invalid date has year 0 and ends here as well. The function just reads, relative to the
    // path already set in settings; writing the flag is left to the caller.
    if (today.year() <= 2008)
        return std::nullopt;
    struct TOccasion {
        const char* Name;
        std::string_view Skin;
        bool Today;
    };
    const int month = today.month();
    const int day = today.day();
    // The periods do not overlap, so at most one entry is due on a given date. When its flag is
    // already set, the loop runs on and finds nothing else.
    const TOccasion occasions[] = {
        {"Christmas", SeasonalSkins[0], month == 12},
        {"Summer", SeasonalSkins[1], month == 6 || month == 7},
        {"Valentine", SeasonalSkins[2], month == 2 && day == 14},
        {"Halloween", SeasonalSkins[3], month == 10 && day == 31},
        {"Spring", SeasonalSkins[4], month == 3 || month == 4},
    };
    for (const auto& occasion : occasions) {
        if (!occasion.Today)
            continue;
        // The year is part of the setting's name, so a new year starts with an unset flag: 14
        // February 2025 asks for "ValentineDefaulted2025".
        std::string flag = Format("%sDefaulted%d", occasion.Name, today.year());
        if (!settings.ReadBool(flag, false))
            return TSeasonalSkin{std::string(occasion.Skin), std::move(flag)};
    }
    return std::nullopt;
}

// Makes name the controller's skin: a registered skin, else the skin of its
// file as the user skin. False when neither is found (the skin stays).
bool SelectSkin(TLookAndFeelController& controller, const std::string& name,
                const std::vector<std::string>& skinFolders) {
    // Registered skins come before files, so a file that bears a registered name is not read here.
    // The controller gets the name in its registered spelling, whatever case was asked for.
    if (controller.IsRegistered(name)) {
        for (const std::string& registered : controller.RegisteredSkinNames())
            if (SameTextAscii(registered, name))
                controller.SetSkinName(registered);
        return true;
    }
    // The file is read into a local skin, so a failure leaves the controller's user skin as it
    // was. The error text is dropped; the caller learns just that nothing was selected.
    const std::string file = FindSkinFile(name, skinFolders);
    TSkin skin;
    std::string error;
    if (file.empty() || !LoadSkinFile(file, skin, error))
        return false;
    // The file's own name gives way to UserSkinName, the name under which CurrentSkin looks in the
    // user slot. The controller therefore no longer knows which file the skin came from;
    // TLookAndFeel keeps that name in FSkinName.
    skin.Name = std::string(UserSkinName);
    controller.SetUserSkin(std::move(skin));
    controller.SetSkinName(std::string(UserSkinName));
    return true;
}

} // namespace

// --- Contrast -----------------------------------------------------------------

double ContrastRatio(const QColor& a, const QColor& b) {
    // The order of the two colours does not matter. The result runs from 1 for equal luminance to
    // (1 + 0.05) / (0 + 0.05) = 21 for black and white.
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Fades the three text roles towards their backgrounds for the disabled group, as far as the text
// stays readable. Roles listed in given are left alone, which lets a skin file choose its own
// disabled colours.
void DeriveDisabledText(QPalette& palette, const std::vector<QPalette::ColorRole>& given) {
    static const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::Text, QPalette::Base},
    };
    // A little above 3:1, so rounding of the colour channels cannot fall below.
    constexpr double kDisabledContrast = 3.2;
    for (const auto& [text, background] : pairs) {
        if (std::find(given.begin(), given.end(), text) != given.end())
            continue;
        const QColor enabled = palette.color(QPalette::Active, text);
        // The background is taken from the disabled group, since that is what the disabled text
        // will stand on.
        const QColor back = palette.color(QPalette::Disabled, background);
        QColor disabled = enabled;
        // Tries the faintest mix first and takes the first one that keeps the contrast. Black on
        // white: a share of 0.6 gives a ratio of about 2.85 and fails, 0.55 gives about 3.35 and
        // is taken. When no share passes, disabled still holds the enabled colour, so the text is
        // not made less readable than it was.
        for (double share = 0.6; share > 0.0; share -= 0.05) {
            const QColor candidate = Mix(enabled, back, share);
            if (ContrastRatio(candidate, back) >= kDisabledContrast) {
                disabled = candidate;
                break;
            }
        }
        palette.setColor(QPalette::Disabled, text, disabled);
    }
}

// --- Skin files ---------------------------------------------------------------

bool ParseSkin(const std::string& text, TSkin& skin, std::string& error) {
    // The colours are collected first and applied after the loop, because the palette is built
    // from Button and Window, which may stand anywhere in the section. skin is written only once
    // the whole text is accepted, and its Name is left to the caller. Each refusal sets error.
    const QStringList lines = Q(text).split(QLatin1Char('\n'));
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    enum class TSection { None, Palette, StyleSheet } section = TSection::None;
    std::vector<std::tuple<QPalette::ColorGroup, QPalette::ColorRole, QColor>> colours;
    QColor button, window;
    QStringList sheet;
    int number = 0;
    for (QString line : lines) {
        ++number;
        // Once the style sheet has begun, the rest of the text belongs to it. The lines are taken
        // raw, so selectors that start with '#' or '[' are not mistaken for remarks or sections;
        // it also means [Palette] has to come first.
        if (section == TSection::StyleSheet) {
            sheet << line;
            continue;
        }
        // Trimming also takes off the carriage return that splitting at the newline leaves behind
        // in files with Windows line ends.
        line = line.trimmed();
        // A remark must start its line. The '#' in "Window=#C4D8F1" is part of the value.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (line.compare(QLatin1String("[Palette]"), Qt::CaseInsensitive) == 0)
                section = TSection::Palette;
            else if (line.compare(QLatin1String("[StyleSheet]"), Qt::CaseInsensitive) == 0)
                section = TSection::StyleSheet;
            else {
                error = Format("Unknown section %s in line %d", line.toStdString().c_str(), number);
                return false;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Refuses an entry that stands before the first section as well as one without an equals
        // sign.
        if (section != TSection::Palette || equals < 0) {
            error = Format("Line %d is not a palette entry", number);
            return false;
        }
        QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A name without a prefix stands for the three colour groups together. Both prefixes are
        // nine characters long, so "Disabled.Text" leaves "Text" for the role.
        QPalette::ColorGroup group = QPalette::All;
        if (name.startsWith(QLatin1String("Disabled."), Qt::CaseInsensitive)) {
            group = QPalette::Disabled;
            name = name.mid(9);
        } else if (name.startsWith(QLatin1String("Inactive."), Qt::CaseInsensitive)) {
            group = QPalette::Inactive;
            name = name.mid(9);
        }
        bool known = false;
        // Unlike the prefixes and section names, the role name must match in case. The upper bound
        // turns away NColorRoles, which is a key of the enumeration but counts the roles instead
        // of being one.
        const int role = roles.keyToValue(name.toLatin1().constData(), &known);
        const QColor colour = QColor::fromString(value);
        if (!known || role < 0 || role >= QPalette::NColorRoles) {
            error = Format("Unknown colour role %s in line %d", name.toStdString().c_str(), number);
            return false;
        }
        if (!colour.isValid()) {
            error = Format("Invalid colour %s in line %d", value.toStdString().c_str(), number);
            return false;
        }
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        // Entries for a single group do not serve as base colours, so "Disabled.Window" alone does
        // not satisfy the check after the loop. If a base colour is given twice, the later one
        // counts.
        if (group == QPalette::All && colourRole == QPalette::Button)
            button = colour;
        else if (group == QPalette::All && colourRole == QPalette::Window)
            window = colour;
        colours.emplace_back(group, colourRole, colour);
    }
    if (!button.isValid() || !window.isValid()) {
        error = "A skin needs the colours Button and Window";
        return false;
    }
    QPalette palette(button, window);
    std::vector<QPalette::ColorRole> disabledGiven;
    // Applied in the order of the file, so a later entry wins. A plain role writes the three
    // groups, which means that a Disabled. or Inactive. entry has to stand below the plain entry
    // of the same role to keep its effect.
    for (const auto& [group, role, colour] : colours) {
        palette.setColor(group, role, colour);
        if (group == QPalette::Disabled)
            disabledGiven.push_back(role);
    }
    // The roles the file sets for the disabled group are passed along, so the derivation fills in
    // just the others.
    DeriveDisabledText(palette, disabledGiven);
    skin.Palette = palette;
    skin.StyleSheet = sheet.join(QLatin1Char('\n')).trimmed();
    return true;
}

bool LoadSkinFile(const std::string& fileName, TSkin& skin, std::string& error) {
    // A skin of the installation may be a link to one kept elsewhere: the
    // link is followed, but only to a regular file of a skin's size.
    const TFileRead file = ReadFileWithin(fileName, kMaxSkinFileSize, TFileLinks::Followed);
    if (!file.Read()) {
        error = "Cannot open " + fileName + ": " + FileReadRefusal(file.Result, kMaxSkinFileSize, file.Error);
        return false;
    }
    if (!ParseSkin(file.Bytes, skin, error)) {
        error = fileName + ": " + error;
        return false;
    }
    // Cuts off the last extension and nothing more: "Sea.Blue.skinres" is named "Sea.Blue".
    skin.Name = QFileInfo(Q(fileName)).completeBaseName().toStdString();
    return true;
}

// --- Controller ---------------------------------------------------------------

TLookAndFeelController::TLookAndFeelController() {
    // Whatever style runs at this moment is remembered as the native one. A controller built after
    // another style was set would take that one for native, so it has to be created before the
    // look is first changed.
    for (const TSkin& skin : BuiltInSkins())
        RegisterSkin(skin);
    if (QApplication::style())
        nativeStyleName_ = QApplication::style()->name();
}

// The key is the name in lower case, so registering a name again in another case replaces the
// earlier skin. The skin itself keeps its spelling for RegisteredSkinNames.
void TLookAndFeelController::RegisterSkin(const TSkin& skin) { registered_[LowerCaseAscii(skin.Name)] = skin; }

bool TLookAndFeelController::IsRegistered(const std::string& name) const {
    return !name.empty() && registered_.count(LowerCaseAscii(name)) > 0;
}

std::vector<std::string> TLookAndFeelController::RegisteredSkinNames() const {
    std::vector<std::string> names;
    for (const auto& [key, skin] : registered_)
        names.push_back(skin.Name);
    return names;
}

// Fills the single user slot and replaces what was there. The skin becomes current through
// SetSkinName(UserSkinName), as SelectSkin does it.
void TLookAndFeelController::SetUserSkin(TSkin skin) {
    userSkin_ = std::move(skin);
    hasUserSkin_ = true;
}

// Null means that no skin is in force and the interface kind decides: no name is set, the user
// slot is empty, or the name is not registered. The pointer leads into the controller's own
// storage, so a later SetUserSkin or RegisterSkin can change what it shows.
const TSkin* TLookAndFeelController::CurrentSkin() const {
    if (skinName_.empty())
        return nullptr;
    // Checked before the registered skins, so a skin registered under this name would not become
    // current.
    if (SameTextAscii(skinName_, std::string(UserSkinName)))
        return hasUserSkin_ ? &userSkin_ : nullptr;
    const auto found = registered_.find(LowerCaseAscii(skinName_));
    return found == registered_.end() ? nullptr : &found->second;
}

// Asks in the same order as CurrentStyleSheet: the skin, then the Office kind, then the rest. For
// the remaining kinds the palette is the standard one of the native style or of Fusion.
QPalette TLookAndFeelController::CurrentPalette() const {
    if (const TSkin* skin = CurrentSkin())
        return skin->Palette;
    if (kind_ == lfOffice11)
        return colouring_ == TOffice11Colouring::Office2007 ? Office2007Palette() : Office2003Palette();
    // The factory hands over ownership, hence the delete below, after the palette has been copied
    // out. For a name it does not know it returns null, and a default palette is used.
    QStyle* style = QStyleFactory::create(nativeStyle_ && !nativeStyleName_.isEmpty() ? nativeStyleName_
                                                                                      : QStringLiteral("Fusion"));
    const QPalette palette = style ? style->standardPalette() : QPalette();
    delete style;
    return palette;
}

QString TLookAndFeelController::CurrentStyleSheet() const {
    if (const TSkin* skin = CurrentSkin())
        return skin->StyleSheet;
    if (kind_ == lfOffice11)
        return kOfficeSheet;
    if (kind_ == lfUltraFlat)
        return kUltraFlatSheet;
    // The standard kind has no sheet. Apply still compares this empty text with the current sheet
    // and so removes the one left by an earlier look.
    return {};
}

void TLookAndFeelController::Apply() const {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // The style, palette and style sheet each re-polish or repaint every
    // widget there is, even when set to what is set already: only a change
    // is made.
    ApplyStyleAndPalette();
    const QString sheet = CurrentStyleSheet();
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
    // Setting a sheet can replace the application's style object, so the pointer is taken again.
    // With the old one, the next ApplyStyleAndPalette would not recognise its own style and would
    // set it once more.
    appliedStyle_ = QApplication::style();
}

void TLookAndFeelController::ApplyStyleAndPalette() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A skin or the Office kind rules out the native style even while nativeStyle_ is set, and
    // Fusion is used in its place. Fusion also steps in when no native name could be read at
    // construction.
    const bool native = !CurrentSkin() && nativeStyle_ && kind_ != lfOffice11;
    const QString styleName = native && !nativeStyleName_.isEmpty() ? nativeStyleName_ : QStringLiteral("Fusion");
    // Under a style sheet the application's style is the sheet's, which has
    // no name: the style this controller set is still the one in use while
    // the application's style is the one it left.
    const bool styleInUse = QApplication::style() == appliedStyle_
                                ? appliedStyleName_.compare(styleName, Qt::CaseInsensitive) == 0
                                : QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) == 0;
    if (!styleInUse)
        QApplication::setStyle(styleName);
    // The palette follows the style because a change of style can bring its own palette with it.
    const QPalette palette = CurrentPalette();
    if (QApplication::palette() != palette)
        QApplication::setPalette(palette);
    // Both values are recorded even if nothing changed. They belong together: the name is trusted
    // just as long as the application's style is still this object.
    appliedStyle_ = QApplication::style();
    appliedStyleName_ = styleName;
}

// Under the Office kind the fixed blue equals the Link colour of both Office palettes. It also
// holds for a skin whose name contains "office2007": with Office2007Black it replaces that skin's
// own 0F2A57. Selecting a skin does not set the kind, so both have to be asked.
QColor TLookAndFeelController::LinkColor() const {
    if (kind_ == lfOffice11 && (skinName_.empty() || ContainsNoCase(skinName_, "office2007")))
        return QColor(0x00, 0x3D, 0xB2);
    return CurrentPalette().color(QPalette::Link);
}

// The Office palettes set a strong Dark role, or derive one, for their lines; with a skin or
// another kind the lighter Midlight is used.
QColor TLookAndFeelController::GridLineColor() const {
    if (kind_ == lfOffice11 && skinName_.empty())
        return CurrentPalette().color(QPalette::Dark);
    return CurrentPalette().color(QPalette::Midlight);
}

// Built on the first call, which also fixes the native style name, so that call belongs after the
// QApplication is created and before its style is changed.
TLookAndFeelController& RootLookAndFeel() {
    static TLookAndFeelController controller;
    return controller;
}

std::vector<std::string> DefaultSkinFolders() {
    // The folders end in a slash because FindSkinFile appends the name directly. Their order is
    // the order of the search.
    return {GetProgramFolder() + "Skins/", GetProgramFilesFolder() + "Common Files/Brenmoor, Inc./Skins/"};
}

std::string FindSkinFile(const std::string& name, const std::vector<std::string>& folders) {
    // The name becomes part of a path, so one with a slash is refused and the search stays within
    // the given folders.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    for (const std::string& folder : folders) {
        // The first folder that has the file wins: "Sea" is looked for as "Sea.skinres" in one
        // folder after the other. An empty result means it was not found.
        const std::string path = folder + name + ".skinres";
        if (QFileInfo(Q(path)).isFile())
            return path;
    }
    return {};
}

// Brings the stored look to a controller without a main window. Since nothing is written, a
// seasonal skin found here stays due, and the next RestoreLookAndFeel still imposes it and marks
// it.
void ApplyStoredLook(const std::string& settingsPath, TLookAndFeelController& controller, const QDate& today,
                     const std::vector<std::string>& skinFolders) {
    TkbxSettings settings;
    settings.SetRootKey(HKEY_CURRENT_USER);
    settings.SetPath(settingsPath);
    std::string skin = settings.ReadString("InterfaceSkin", "iMaginary");
    const int style = settings.ReadInteger("InterfaceStyle", TLookAndFeel::kStyleStandard);
    // The restore imposes (and stores) the skin of today's occasion.
    if (const std::optional<TSeasonalSkin> seasonal = SeasonalSkinDue(settings, today))
        skin = seasonal->Skin;
    // Only read: the defaults read are not written back.
    settings.SetPath(std::string());
    if (!skin.empty()) {
        // A skin found nowhere leaves the restore without one, in the
        // plain style.
        if (!SelectSkin(controller, skin, skinFolders))
            controller.SetSkinName(std::string());
        controller.SetNativeStyle(false);
    } else {
        // As TLookAndFeel::RestoreLookAndFeel reads the stored style.
        const bool office = style == TLookAndFeel::kStyle2003 || style == TLookAndFeel::kStyle2007;
        controller.SetSkinName(std::string());
        // The 2003 and 2007 styles share one kind and differ in the colouring set below. A number
        // that is not one of the known styles ends up as the standard kind.
        controller.SetKind(office ? lfOffice11 : style == TLookAndFeel::kStyleOfficeXP ? lfUltraFlat : lfStandard);
        if (office)
            controller.SetColouring(style == TLookAndFeel::kStyle2007 ? TOffice11Colouring::Office2007
                                                                      : TOffice11Colouring::Office2003);
        controller.SetNativeStyle(controller.Kind() == lfStandard);
    }
    controller.Apply();
}

// Takes its colours from the root controller at the time of the call. They become the button's own
// palette and do not follow a later change of look, so the button has to be coloured again after
// one.
void ColourLinkButton(QAbstractButton& button) {
    const TLookAndFeelController& look = RootLookAndFeel();
    QPalette palette = button.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, look.LinkColor());
    // A disabled link takes the colour of other disabled buttons, so it does not look as if it
    // could be clicked.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     look.CurrentPalette().color(QPalette::Disabled, QPalette::ButtonText));
    button.setPalette(palette);
}

// --- Main window side ---------------------------------------------------------

TLookAndFeel::TLookAndFeel(TkbxSettings& settings, IMainWindowBars& host, TLookAndFeelController& controller)
    : settings_(settings), host_(host), controller_(controller), skinFolders_(DefaultSkinFolders()),
      today_([] { return QDate::currentDate(); }) {}

// The buttons are children of this object, but the submenus were created by the appearance menu
// and would otherwise stay in it. Deleting an action also takes it out of the menus that show it.
TLookAndFeel::~TLookAndFeel() {
    for (QAction* button : skinButtons_)
        delete button;
    for (const auto& menu : subMenus_)
        delete menu.data();
}

// "Office2007Blue" becomes "Office 2007 Blue" if no substitution matches. The years get a space on
// both sides, and the surplus spaces this makes are removed afterwards.
std::string TLookAndFeel::GetSkinDisplayName(const std::string& name) {
    std::string result = name;
    for (const auto& substitution : SkinSubstitutions)
        if (SameTextAscii(name, std::string(substitution.Name))) {
            result = std::string(substitution.DisplayName);
            break;
        }
    for (const char* year : {"2007", "2008", "2010"})
        result = ReplaceAll(result, year, std::string(" ") + year + " ");
    // Repeated because one pass can leave a pair behind: three spaces become two, then one.
    while (result.find("  ") != std::string::npos)
        result = ReplaceAll(result, "  ", " ");
    return Trim(result);
}

// The way back from a caption to a skin name. The buttons carry nothing but the display name, so
// this has to undo GetSkinDisplayName: "Office 2007 Blue" gives "Office2007Blue" again.
std::string TLookAndFeel::GetSkinName(const std::string& displayName) {
    std::string result = displayName;
    for (const auto& substitution : SkinSubstitutions)
        if (SameTextAscii(displayName, std::string(substitution.DisplayName))) {
            result = std::string(substitution.Name);
            break;
        }
    result.erase(std::remove(result.begin(), result.end(), ' '), result.end());
    return Trim(result);
}

std::string TLookAndFeel::ApplySeasonalSkin(const std::string& skin) {
    const std::optional<TSeasonalSkin> seasonal = SeasonalSkinDue(settings_, today_());
    if (!seasonal)
        return skin;
    // With the flag written, the occasion imposes its skin once a year, and a skin the user picks
    // afterwards survives the next start. The stored skin is overwritten, so the seasonal one
    // remains after the occasion until another is saved.
    settings_.WriteBool(seasonal->Flag, true);
    settings_.WriteString("InterfaceSkin", seasonal->Skin);
    return seasonal->Skin;
}

void TLookAndFeel::RestoreLookAndFeel() {
    std::string skin = settings_.ReadString("InterfaceSkin", "iMaginary");
    skin = ApplySeasonalSkin(skin);
    if (!skin.empty()) {
        SetSkin(skin);
    } else {
        // Read when no skin is stored. Styles 2 and 3 go through ExecuteStyleCommand because they
        // need the colouring and the panel header set along with the kind.
        switch (settings_.ReadInteger("InterfaceStyle", 0)) {
        case 1:
            SetInterfaceStyle(lfUltraFlat);
            break;
        case 2:
            ExecuteStyleCommand(kStyle2003);
            break;
        case 3:
            ExecuteStyleCommand(kStyle2007);
            break;
        default:
            SetInterfaceStyle(lfStandard);
            break;
        }
    }
    loaded_ = true;
}

void TLookAndFeel::SaveLookAndFeel() {
    // Until a look has been restored or chosen, the controller holds its initial state, which must
    // not replace the stored choice.
    if (!loaded_)
        return;
    int style = kStyleStandard;
    if (controller_.Kind() == lfUltraFlat)
        style = kStyleOfficeXP;
    else if (controller_.Kind() == lfOffice11)
        style = host_.HolderPanelHeader() ? kStyle2007 : kStyle2003;
    settings_.WriteInteger("InterfaceStyle", style);
    // Stores the name that was asked for. For a skin from a file the controller would answer
    // UserSkinName, from which the file could not be found again.
    settings_.WriteString("InterfaceSkin", FSkinName);
}

// The native style is turned off before LoadSkin because that already applies the controller. The
// host refreshes its parts last, when the application has the new look, and the lock and wait
// calls are closed in reverse order.
void TLookAndFeel::SetSkin(const std::string& name) {
    BeginLockUpdate();
    BeginWait();
    controller_.SetNativeStyle(false);
    LoadSkin(name);
    host_.ApplyLookAndFeelToAll();
    EndWait();
    EndLockUpdate();
}

void TLookAndFeel::LoadSkin(const std::string& name) {
    SelectSkin(controller_, name, skinFolders_);
    // Left out just when the window is visible without its ribbon; a window still hidden gets the
    // colours in advance. A skin from a file arrives here under UserSkinName.
    if (!host_.WindowVisible() || host_.RibbonVisible())
        host_.SetRibbonColorScheme(controller_.SkinName());
    // Set before UpdateSkinButtons, which finds the button to check by this name.
    FSkinName = name;
    loaded_ = true;
    controller_.Apply();
    UpdateSkinButtons();
}

// The skin name has to be cleared along with setting the kind, since a skin still in force would
// override it in Apply. Clearing FSkinName also unchecks the skin buttons. The native style goes
// with lfStandard alone.
void TLookAndFeel::SetInterfaceStyle(TLookAndFeelKind kind) {
    BeginLockUpdate();
    BeginWait();
    controller_.SetKind(kind);
    controller_.SetSkinName(std::string());
    FSkinName.clear();
    controller_.SetNativeStyle(kind == lfStandard);
    controller_.Apply();
    host_.ApplyLookAndFeelToAll();
    loaded_ = true;
    UpdateSkinButtons();
    EndWait();
    EndLockUpdate();
}

// Colouring and header are set before SetInterfaceStyle, which applies the controller and
// refreshes the host, so both already see the new values. Unknown numbers give the standard style.
void TLookAndFeel::ExecuteStyleCommand(int style) {
    switch (style) {
    case kStyleOfficeXP:
        host_.SetHolderPanelHeader(false);
        SetInterfaceStyle(lfUltraFlat);
        break;
    case kStyle2003:
        controller_.SetColouring(TOffice11Colouring::Office2003);
        host_.SetHolderPanelHeader(false);
        SetInterfaceStyle(lfOffice11);
        break;
    case kStyle2007:
        controller_.SetColouring(TOffice11Colouring::Office2007);
        host_.SetHolderPanelHeader(true);
        SetInterfaceStyle(lfOffice11);
        break;
    default:
        host_.SetHolderPanelHeader(false);
        SetInterfaceStyle(lfStandard);
        break;
    }
}

bool TLookAndFeel::IsStyleCommandChecked(int style) const {
    // A skin outranks the kind, so no style command is checked while one is named, even though the
    // controller still has a kind.
    if (!controller_.SkinName().empty())
        return false;
    switch (style) {
    case kStyleStandard:
        return controller_.Kind() == lfStandard;
    case kStyleOfficeXP:
        return controller_.Kind() == lfUltraFlat;
    case kStyle2003:
        return controller_.Kind() == lfOffice11 && !host_.HolderPanelHeader();
    case kStyle2007:
        return controller_.Kind() == lfOffice11 && host_.HolderPanelHeader();
    }
    return false;
}

std::string TLookAndFeel::FindSkinFile(const std::string& name) const {
    // The qualification is needed: inside the class, the plain name would find this one-argument
    // member instead of the free function.
    return torvane::FindSkinFile(name, skinFolders_);
}

QAction* TLookAndFeel::MakeSkinButton(const std::string& name) {
    const QString caption = Q(GetSkinDisplayName(name));
    auto* button = new QAction(caption, this);
    button->setObjectName(QStringLiteral("SkinButton"));
    // The tooltip keeps the full display name. BuildSkinMenus may shorten the text later, so
    // SkinButtonClick and UpdateSkinButtons go by the tooltip.
    button->setToolTip(caption);
    button->setCheckable(true);
    button->setChecked(SameTextAscii(name, FSkinName));
    connect(button, &QAction::triggered, this, Guarded([this, button] { SkinButtonClick(button); }));
    skinButtons_.push_back(button);
    return button;
}

// Can be called again: it removes the old buttons and submenus, gathers the skins, sorts them and
// spreads them over the menus. Either menu may be null; the buttons are made in any case.
void TLookAndFeel::BuildSkinMenus(QMenu* appearance, QMenu* skins) {
    for (QAction* button : skinButtons_)
        delete button;
    skinButtons_.clear();
    // Clearing the appearance menu would take the submenus out of it without deleting them, so
    // they are deleted here first.
    for (const auto& menu : subMenus_)
        delete menu.data();
    subMenus_.clear();
    if (appearance)
        appearance->clear();
    if (skins)
        skins->clear();

    // Registered skins come first, so a file with the same caption adds no second button, just as
    // SelectSkin prefers the registered one. UserSkinName is left out because it names a slot and
    // not a skin to choose.
    for (const std::string& name : controller_.RegisteredSkinNames())
        if (!SameTextAscii(name, std::string(UserSkinName)))
            MakeSkinButton(name);
    for (const std::string& folder : skinFolders_) {
        const QDir dir(Q(folder));
        if (!dir.exists())
            continue;
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.skinres")}, QDir::Files, QDir::Name)) {
            const std::string name = file.completeBaseName().toStdString();
            if (SameTextAscii(name, std::string(UserSkinName)))
                continue;
            const QString caption = Q(GetSkinDisplayName(name));
            // Compares captions, which is possible here because the texts are shortened only
            // further down. A name present in several folders gets one button, and FindSkinFile
            // later picks the first folder.
            const bool exists = std::any_of(skinButtons_.begin(), skinButtons_.end(),
                                            [&caption](QAction* b) { return b->text() == caption; });
            if (!exists)
                MakeSkinButton(name);
        }
    }
    // Has to come before the placing, as the menus take over the order of skinButtons_.
    std::sort(skinButtons_.begin(), skinButtons_.end(),
              [](QAction* a, QAction* b) { return a->text().compare(b->text(), Qt::CaseInsensitive) < 0; });

    QMenu* seasonal = nullptr;
    QMenu* office2007 = nullptr;
    QMenu* office2010 = nullptr;
    if (appearance) {
        seasonal = appearance->addMenu(QStringLiteral("Seasonal"));
        office2007 = appearance->addMenu(QStringLiteral("Office 2007"));
        office2010 = appearance->addMenu(QStringLiteral("Office 2010"));
        for (QMenu* menu : {seasonal, office2007, office2010}) {
            // A submenu stays hidden until place puts a button in it. The three are added even if
            // they remain empty, so they hold positions 0 to 2, on which the separator at the end
            // relies.
            menu->menuAction()->setVisible(false);
            subMenus_.emplace_back(menu);
        }
    }
    auto place = [](QMenu* menu, QAction* button) {
        if (menu) {
            menu->addAction(button);
            menu->menuAction()->setVisible(true);
        }
    };
    for (QAction* button : skinButtons_) {
        const std::string name = GetSkinName(button->toolTip().toStdString());
        const bool isSeasonal = std::any_of(SeasonalSkins.begin(), SeasonalSkins.end(), [&name](std::string_view s) {
            return SameTextAscii(name, std::string(s));
        });
        if (isSeasonal) {
            place(seasonal, button);
        } else if (ContainsNoCase(name, "Office2007") || ContainsNoCase(name, "Office2010")) {
            const bool is2007 = ContainsNoCase(name, "Office2007");
            // The submenu already names the year, so under "Office 2007" the caption "Office 2007
            // Blue" shrinks to "Office Blue". A caption without that text is left as it is.
            QString caption = button->text();
            const QString year = is2007 ? QStringLiteral("Office 2007") : QStringLiteral("Office 2010");
            const qsizetype at = caption.indexOf(year);
            if (at >= 0)
                caption.replace(at, year.size(), QStringLiteral("Office"));
            button->setText(caption.trimmed());
            place(is2007 ? office2007 : office2010, button);
        } else {
            // The same action goes into both menus, so its check mark agrees in the two. Seasonal
            // and Office skins appear in the appearance menu's submenus alone.
            if (skins)
                skins->addAction(button);
            if (appearance)
                appearance->addAction(button);
        }
    }
    // More than three actions means that at least one button follows the submenus; the separator
    // goes in front of the first one.
    if (appearance && appearance->actions().size() > 3)
        appearance->insertSeparator(appearance->actions().at(3));
}

void TLookAndFeel::SkinButtonClick(QAction* button) {
    if (button)
        SetSkin(GetSkinName(button->toolTip().toStdString()));
}

// A click toggles a checkable action by itself, so choosing the current skin again would leave it
// unchecked; setting the state here corrects that. Without a skin name no button is checked.
void TLookAndFeel::UpdateSkinButtons() {
    const QString display = Q(GetSkinDisplayName(FSkinName));
    for (QAction* button : skinButtons_)
        button->setChecked(!FSkinName.empty() && button->toolTip() == display);
}

// False means that nothing was drawn: the ribbon is visible, there is no list, or the index is out
// of range. The image is scaled to fill rect.
bool DrawPngListImage(QPainter& painter, const TImageList* images, int index, int drawMode, const QRect& rect,
                      bool ribbonVisible) {
    if (ribbonVisible || !images || index < 0 || index >= images->Count())
        return false;
    // This format keeps the colours unmultiplied at 32 bits a pixel, so a line can be read as QRgb
    // and the alpha changed without touching the colours.
    QImage image = images->Image(index).toImage().convertToFormat(QImage::Format_ARGB32);
    if (drawMode >= 1 && drawMode <= 4) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = line[x];
                // Modes 1 to 4 fade the image: alpha 255 becomes 180 and 128 becomes 90. Mode 4
                // keeps the colours, 1 to 3 turn them grey, and other modes draw the image
                // unchanged.
                const int alpha = qAlpha(pixel) * 180 / 255;
                if (drawMode == 4) {
                    line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
                } else {
                    const int grey = qGray(pixel);
                    line[x] = qRgba(grey, grey, grey, alpha);
                }
            }
        }
    }
    painter.drawImage(rect, image);
    return true;
}

} // namespace torvane
