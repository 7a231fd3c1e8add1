#pragma once
// The program's appearance: either a skin (a palette and a style sheet of
// ours, built in or loaded from a "*.skinres" file of a "Skins/" folder) or
// one of four interface styles (standard, Office XP, Office 2003, Office
// 2007), plus seasonal skins the program imposes once per occasion and year.
//
// TLookAndFeelController is the global look: kind, native style and skin,
// applied to the whole application. TLookAndFeel is the main window's side:
// the stored choice (settings "InterfaceSkin" and "InterfaceStyle"), the
// skin buttons and menus, and the style commands; it acts on the window
// through IMainWindowBars.
//
// Skin file format (UTF-8 text): lines "; comment", a section "[Palette]"
// with lines "Role = #rrggbb" (QPalette colour roles by name, optionally
// prefixed "Disabled." or "Inactive."; "Button" and "Window" first derive
// the shades), and a last section "[StyleSheet]" whose remaining lines are
// the Qt style sheet.
#include <QColor>
#include <QDate>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QStyle;
class QMenu;
class QPainter;
class QRect;

namespace torvane {

class IMainWindowBars;
class TImageList;
class TkbxSettings;

// Look-and-feel kinds (the numbers are the stored kinds).
enum TLookAndFeelKind { lfFlat = 0, lfStandard = 1, lfUltraFlat = 2, lfOffice11 = 3 };
// The colouring of the Office 2003 kind.
enum class TOffice11Colouring { Office2003, Office2007 };

struct TSkin {
    std::string Name;
    QPalette Palette;
    QString StyleSheet;
};

// The contrast ratio of two colours (1 to 21), from their relative
// luminance as the accessibility guidelines define it.
double ContrastRatio(const QColor& a, const QColor& b);
// Gives each disabled text role (window, button and edit text) that was not
// given its own colour the enabled text faded towards its background, as far
// as a contrast of 3:1 allows: visibly dimmer, still readable.
void DeriveDisabledText(QPalette& palette, const std::vector<QPalette::ColorRole>& given = {});

// Reads a skin from the text of a skin file; false with a message when the
// text is not one. Disabled text colours the file does not give are derived
// (DeriveDisabledText).
bool ParseSkin(const std::string& text, TSkin& skin, std::string& error);
// Reads a skin file (at most 1 MB); false with a message when it cannot.
bool LoadSkinFile(const std::string& fileName, TSkin& skin, std::string& error);

class TLookAndFeelController {
public:
    // Starts in the standard kind with the native style, no skin, and the
    // built-in skins registered.
    TLookAndFeelController();

    TLookAndFeelKind Kind() const { return kind_; }
    void SetKind(TLookAndFeelKind kind) { kind_ = kind; }
    bool NativeStyle() const { return nativeStyle_; }
    void SetNativeStyle(bool on) { nativeStyle_ = on; }
    TOffice11Colouring Colouring() const { return colouring_; }
    void SetColouring(TOffice11Colouring colouring) { colouring_ = colouring; }

    // The skin in use ("UserSkin" for one loaded from a file); empty: none.
    const std::string& SkinName() const { return skinName_; }
    void SetSkinName(const std::string& name) { skinName_ = name; }

    // The registered skins (name as registered; found without case).
    void RegisterSkin(const TSkin& skin);
    bool IsRegistered(const std::string& name) const;
    std::vector<std::string> RegisteredSkinNames() const;
    // The skin file loaded last becomes the one user skin, "UserSkin".
    void SetUserSkin(TSkin skin);

    // Applies the current look to the application: the skin's palette and
    // style sheet, else the kind's.
    void Apply() const;
    // Apply without the style sheet.
    void ApplyStyleAndPalette() const;
    // The palette and style sheet Apply would set.
    QPalette CurrentPalette() const;
    QString CurrentStyleSheet() const;

    // The colour of link-like labels: #003DB2 in the Office 2003 kind
    // without a skin or with a skin whose name holds "office2007"; else the
    // current palette's link colour.
    QColor LinkColor() const;
    // The grid-line colour: the Office 2003 scheme's dark border colour in
    // that kind without a skin; else the palette's default.
    QColor GridLineColor() const;

private:
    const TSkin* CurrentSkin() const;

    TLookAndFeelKind kind_ = lfStandard;
    bool nativeStyle_ = true;
    // The application's style as Apply left it and the name it was made by.
    mutable QPointer<QStyle> appliedStyle_;
    mutable QString appliedStyleName_;
    TOffice11Colouring colouring_ = TOffice11Colouring::Office2003;
    std::string skinName_;
    std::map<std::string, TSkin> registered_; // by lower-case name
    TSkin userSkin_;
    bool hasUserSkin_ = false;
    QString nativeStyleName_;
};

// The program's one global look.
TLookAndFeelController& RootLookAndFeel();

// The folders searched for "<name>.skinres", in order: "Skins/" in the
// program folder, then in the maker's common-files folder.
std::vector<std::string> DefaultSkinFolders();
// The file of a skin in the first of the folders that has it; empty when
// none has it or the name could leave the folders.
std::string FindSkinFile(const std::string& name, const std::vector<std::string>& folders);

// Applies the look the stored choice gives (the settings "InterfaceSkin"
// and "InterfaceStyle" under the current user's settingsPath, only read):
// its style, palette and style sheet, to the application before the main
// window is built. Set later, each would re-polish or repaint every widget
// of the built window in one go, the start's longest block; set first, each
// widget is polished once as its step of the build makes it. The main
// window's restore of the look (TLookAndFeel::RestoreLookAndFeel, on the
// same day and skin folders) then finds it all in place. The look is the
// one the restore chooses: the seasonal skin due today (which the restore
// stores), a skin of a file.
void ApplyStoredLook(const std::string& settingsPath, TLookAndFeelController& controller = RootLookAndFeel(),
                     const QDate& today = QDate::currentDate(),
                     const std::vector<std::string>& skinFolders = DefaultSkinFolders());

// Colours a link-like button's text in the root look's link colour while it
// is enabled; disabled, it keeps the current palette's disabled text, so a
// command the user may not run does not look like one to click.
void ColourLinkButton(QAbstractButton& button);

class TLookAndFeel : public QObject {
    Q_OBJECT
public:
    // The interface style values of the setting "InterfaceStyle" and of the
    // four style commands.
    static constexpr int kStyleStandard = 0; // StandardAction "&Standard"
    static constexpr int kStyleOfficeXP = 1; // Office10Action "&Office XP"
    static constexpr int kStyle2003 = 2;     // Office11Action "O&ffice 2003"
    static constexpr int kStyle2007 = 3;     // Office12Action "Office 2007"

    TLookAndFeel(TkbxSettings& settings, IMainWindowBars& host, TLookAndFeelController& controller = RootLookAndFeel());
    ~TLookAndFeel() override;

    // Folders searched for "<name>.skinres", in order. By default "Skins/"
    // in the program folder, then in the maker's common-files folder.
    void SetSkinFolders(std::vector<std::string> folders) { skinFolders_ = std::move(folders); }
    const std::vector<std::string>& SkinFolders() const { return skinFolders_; }
    // Today's date (tests set it).
    void SetToday(std::function<QDate()> today) { today_ = std::move(today); }

    static std::string GetSkinDisplayName(const std::string& name);
    static std::string GetSkinName(const std::string& displayName);

    // The seasonal skin that applies today, once per occasion and year
    // (storing the occasion's flag and "InterfaceSkin" at once); else Skin.
    std::string ApplySeasonalSkin(const std::string& skin);

    // Applies the stored appearance.
    void RestoreLookAndFeel();
    // Stores the appearance; only after RestoreLookAndFeel or a change in
    // this run, so a run that never restored it writes nothing.
    void SaveLookAndFeel();
    bool Loaded() const { return loaded_; }

    void SetSkin(const std::string& name);
    void LoadSkin(const std::string& name);
    void SetInterfaceStyle(TLookAndFeelKind kind);

    // The four style commands (values above) and their checked states.
    void ExecuteStyleCommand(int style);
    bool IsStyleCommandChecked(int style) const;

    // Rebuilds the skin buttons: into Appearance the sub-menus "Seasonal",
    // "Office 2007" and "Office 2010" (each shown once it holds a button)
    // and then the other skins, which also go into Skins. Either menu may
    // be null.
    void BuildSkinMenus(QMenu* appearance, QMenu* skins);
    const std::vector<QAction*>& SkinButtons() const { return skinButtons_; }
    void SkinButtonClick(QAction* button);

    // The skin in use (empty: a style); kept even when no skin of that
    // name was found.
    const std::string& SkinName() const { return FSkinName; }

    // The file of a skin, program folder first; empty when none.
    std::string FindSkinFile(const std::string& name) const;

    TLookAndFeelController& Controller() const { return controller_; }

private:
    QAction* MakeSkinButton(const std::string& name);
    void UpdateSkinButtons();

    TkbxSettings& settings_;
    IMainWindowBars& host_;
    TLookAndFeelController& controller_;
    std::vector<std::string> skinFolders_;
    std::function<QDate()> today_;
    std::string FSkinName;
    std::vector<QAction*> skinButtons_;
    std::vector<QPointer<QMenu>> subMenus_;
    bool loaded_ = false;
};

// Draws image Index of a list in Rect for a draw mode: 0 normal, 1 to 3
// disabled, faded or grey (blended to opacity 180 of 255 unless the ribbon
// is visible, then made grey), 4 blended to 180. Declines (false) while the
// ribbon is visible, and for a missing list or index.
bool DrawPngListImage(QPainter& painter, const TImageList* images, int index, int drawMode, const QRect& rect,
                      bool ribbonVisible);

} // namespace torvane
