// Skins and interface styles: names, seasonal skins, restoring and saving,
// skin files and the skin menus; tool bar layout persistence.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/kit/AppConstants.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/MainWindowBars.h"
#include "app/kit/TaskDialog.h"
#include "app/kit/ToolBars.h"
#include "platform/Registry.h"
#include "tests/app/kit/ApplicationKey.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/ImageList.h"

using namespace torvane;

namespace {

// A fresh home, a settings store over the application key, a plain main
// window with two docked tool bars and a ribbon of two tabs with groups.
class LookFixture : public ::testing::Test {
protected:
    // Builds from the inside out: the bars wrap the window, and the look takes the store, the bars
    // and the controller, so these must exist before it. Nothing is restored here, so a test first
    // sets the day and the stored values it needs and then calls RestoreLookAndFeel itself.
    void SetUp() override {
        settings = std::make_unique<TkbxSettings>();
        settings->SetPath(kAppKey);
        window = std::make_unique<QMainWindow>();
        auto* ribbon = new QTabWidget;
        ribbon->setObjectName("Ribbon");
        for (const char* tab : {"Home", "Help"}) {
            auto* group = new QToolBar(QString(tab) + " group");
            group->setObjectName(QString(tab) + "Group");
            group->addAction("Command");
            ribbon->addTab(group, tab);
        }
        // The ribbon takes the menu bar's place in the window, which then owns it, so the raw
        // pointer needs no delete.
        window->setMenuWidget(ribbon);
        for (const char* name : {"Standard", "VehicleSelectBar"}) {
            auto* bar = window->addToolBar(name);
            // addToolBar(name) sets just the title. The object name is set separately because the
            // tests fetch the bars with findChild, which looks by object name.
            bar->setObjectName(name);
            bar->addAction("Go");
        }
        bars = std::make_unique<TMainWindowBars>(*window);
        controller = std::make_unique<TLookAndFeelController>();
        look = std::make_unique<TLookAndFeel>(*settings, *bars, *controller);
        skinFolder = test::MakeTempFolder("torvane-skins-");
        commonFolder = test::MakeTempFolder("torvane-common-");
        // The order counts: a skin file in the first folder wins over one of the same name in the
        // second.
        look->SetSkinFolders({skinFolder, commonFolder});
    }
    // The look goes before its folders are deleted. Style, palette and style sheet belong to the
    // one QApplication of the process, so the root look is applied again; otherwise the last skin
    // of this test would carry over into the next one.
    void TearDown() override {
        look.reset();
        std::filesystem::remove_all(skinFolder);
        std::filesystem::remove_all(commonFolder);
        RootLookAndFeel().Apply();
    }

    // Saves the store and starts a new one (the next run).
    void Restart() {
        // Saving comes first, so that the new store over the same key reads what this run left.
        // Window, bars and controller live on with their present state. The new look does not know
        // the day given to the old one, so a test calls SetToday again after this.
        settings->Save();
        settings = std::make_unique<TkbxSettings>();
        settings->SetPath(kAppKey);
        look = std::make_unique<TLookAndFeel>(*settings, *bars, *controller);
        look->SetSkinFolders({skinFolder, commonFolder});
    }

    // The names and values stored under the application's key.
    static std::vector<std::string> StoredValues() {
        // Gives one "name=data" string for each value, so that two snapshots can be compared with
        // ==. If the key cannot be opened the list is empty. The type of a value is not part of
        // the string.
        std::vector<std::string> values;
        TRegistry registry(HKEY_CURRENT_USER);
        if (registry.OpenKey("\\" + std::string(kAppKey), false))
            for (const std::string& name : registry.GetValueNames()) {
                TRegValue value;
                registry.ReadRaw(name, value);
                values.push_back(name + "=" + value.Data);
            }
        return values;
    }

    // Writes a small valid skin whose Window colour is the caller's; the tests read that colour
    // back to tell which file was loaded. Button and the style sheet are the same in each file
    // written here. The file name is appended straight to the folder, which must therefore end in
    // a separator.
    static void WriteSkin(const std::string& folder, const std::string& name, const std::string& window) {
        std::ofstream(folder + name + ".skinres") << "; test skin\n[Palette]\nButton = #dddddd\nWindow = " << window
                                                  << "\n[StyleSheet]\nQToolBar { border: none; }\n";
    }

    // Declared first and so destroyed last, after the store, the window and the look that work
    // inside this home.
    test::TestHome home;
    std::unique_ptr<TkbxSettings> settings;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<TMainWindowBars> bars;
    std::unique_ptr<TLookAndFeelController> controller;
    std::unique_ptr<TLookAndFeel> look;
    std::string skinFolder;
    std::string commonFolder;
};

} // namespace

// Checks the two conversions against each other. Words split before a capital and before or after
// a number (Blue2007 becomes Blue 2007), McSkin and iMaginary stay whole, and some seasonal skins
// have a display name of their own.
TEST(LookAndFeelNames, DisplayNamesAndBack) {
    struct TCase {
        const char* Name;
        const char* Display;
    };
    const TCase cases[] = {
        {"Office2007Blue", "Office 2007 Blue"},
        {"Xmas2008Blue", "Winter Holiday"},
        {"xmas2008blue", "Winter Holiday"},
        {"Summer2008", "Summer"},
        {"DarkSide", "Dark Side"},
        {"McSkin", "McSkin"},
        {"Office2010Silver", "Office 2010 Silver"},
        {"iMaginary", "iMaginary"},
        {"Blue2007", "Blue 2007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLookAndFeel::GetSkinDisplayName(c.Name), c.Display) << c.Name;
        // Letter case is ignored because two rows share one display name: xmas2008blue gives
        // Winter Holiday, which leads back to Xmas2008Blue.
        EXPECT_TRUE(SameTextAscii(TLookAndFeel::GetSkinName(c.Display), c.Name)) << c.Display;
    }
    EXPECT_EQ(TLookAndFeel::GetSkinName("winter holiday"), "Xmas2008Blue");
}

// The rows share one store, so the flags pile up from row to row. Each flag carries occasion and
// year: Halloween 2012 being used up does not stop Christmas 2012 from being offered.
TEST_F(LookFixture, SeasonalSkinsOncePerOccasionAndYear) {
    struct TCase {
        QDate Today;
        const char* Expected;
        // Null where no seasonal skin is due; the name passed in must then come back unchanged, as
        // on 15 February, one day after the Valentine row.
        const char* Flag;
    };
    const TCase cases[] = {
        {QDate(2012, 10, 31), "Pumpkin", "HalloweenDefaulted2012"},
        {QDate(2012, 12, 5), "Xmas2008Blue", "ChristmasDefaulted2012"},
        {QDate(2013, 7, 20), "Summer2008", "SummerDefaulted2013"},
        {QDate(2013, 2, 14), "Valentine", "ValentineDefaulted2013"},
        {QDate(2013, 4, 1), "Springtime", "SpringDefaulted2013"},
        {QDate(2013, 2, 15), "Chosen", nullptr},
        {QDate(2008, 12, 24), "Chosen", nullptr}, // years up to 2008 are excluded
    };
    for (const auto& c : cases) {
        look->SetToday([&c] { return c.Today; });
        EXPECT_EQ(look->ApplySeasonalSkin("Chosen"), c.Expected) << c.Today.toString().toStdString();
        if (c.Flag) {
            EXPECT_TRUE(settings->ReadBool(c.Flag, false));
            // The seasonal skin is also written as the stored skin, so a later run on the same
            // occasion reads it back as if it had been chosen.
            EXPECT_EQ(settings->ReadString("InterfaceSkin", ""), c.Expected);
            // The same occasion again keeps the user's choice.
            EXPECT_EQ(look->ApplySeasonalSkin("Chosen"), "Chosen");
        }
    }
}

// The first restore takes Pumpkin and sets the flag for Halloween 2015. Blue is then saved over
// it, and on the second run the flag is already in the store, so the stored Blue is used although
// the day is the same.
TEST_F(LookFixture, HalloweenIsImposedOnceThenTheUsersChoiceStands) {
    look->SetToday([] { return QDate(2015, 10, 31); });
    look->RestoreLookAndFeel();
    EXPECT_EQ(look->SkinName(), "Pumpkin");
    look->SetSkin("Blue");
    look->SaveLookAndFeel();
    Restart();
    look->SetToday([] { return QDate(2015, 10, 31); });
    look->RestoreLookAndFeel();
    EXPECT_EQ(look->SkinName(), "Blue");
}

// On a day without an occasion and with nothing stored, the default skin must reach the look, the
// controller and the ribbon alike. The loop then sends each style through command, save, restart
// and restore.
TEST_F(LookFixture, RestoresTheDefaultSkinAndTheStoredStyles) {
    look->SetToday([] { return QDate(2015, 5, 5); });
    look->RestoreLookAndFeel();
    EXPECT_EQ(look->SkinName(), "iMaginary");
    EXPECT_EQ(controller->SkinName(), "iMaginary");
    EXPECT_EQ(bars->RibbonColorScheme(), "iMaginary");
    EXPECT_GT(bars->LookApplied(), 0);

    struct TCase {
        int Style;
        TLookAndFeelKind Kind;
        bool Header;
    };
    // Styles 3 and 2 both give lfOffice11; the holder panel's header is what tells them apart, so
    // the restore has to bring back the header as well as the kind.
    for (const TCase& c : {TCase{3, lfOffice11, true}, TCase{2, lfOffice11, false}, TCase{1, lfUltraFlat, false},
                           TCase{0, lfStandard, false}}) {
        look->ExecuteStyleCommand(c.Style);
        EXPECT_TRUE(look->IsStyleCommandChecked(c.Style));
        // A style and a skin exclude each other: choosing a style empties the skin name, and the
        // save must store that empty name too.
        EXPECT_EQ(look->SkinName(), "");
        look->SaveLookAndFeel();
        EXPECT_EQ(settings->ReadInteger("InterfaceStyle", -1), c.Style);
        // The fallback "x" tells a stored empty string from a missing value; -1 does the same for
        // style 0 in the line before.
        EXPECT_EQ(settings->ReadString("InterfaceSkin", "x"), "");
        Restart();
        // The bars outlive Restart, so a header left from the run before would let the check for
        // style 3 pass even if the restore did nothing.
        bars->SetHolderPanelHeader(false); // as the window is designed
        look->SetToday([] { return QDate(2015, 5, 5); });
        look->RestoreLookAndFeel();
        EXPECT_EQ(controller->Kind(), c.Kind) << c.Style;
        EXPECT_EQ(bars->HolderPanelHeader(), c.Header) << c.Style;
        EXPECT_TRUE(look->IsStyleCommandChecked(c.Style)) << c.Style;
        for (int other = 0; other < 4; ++other) {
            if (other != c.Style) {
                EXPECT_FALSE(look->IsStyleCommandChecked(other)) << c.Style << " " << other;
            }
        }
    }
    // A skin unchecks every style command.
    look->SetSkin("Black");
    for (int style = 0; style < 4; ++style)
        EXPECT_FALSE(look->IsStyleCommandChecked(style));
}

// Counts the events by which a widget is re-polished or repainted for a new
// look.
class TLookChanges : public QObject {
public:
    // The filter is in place for exactly the life of this object. The destructor still uses the
    // widget, so the widget must outlive the counter.
    explicit TLookChanges(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~TLookChanges() override { widget_.removeEventFilter(this); }
    TLookChanges(const TLookChanges&) = delete;
    TLookChanges& operator=(const TLookChanges&) = delete;
    int Style = 0;
    int Palette = 0;

protected:
    // Returns false so that the widget still gets the event. Both palette events are counted, so a
    // single palette set may add more than one; the counts are good for comparing with zero, not
    // for counting changes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange)
            ++Style;
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            ++Palette;
        return false;
    }

private:
    QWidget& widget_;
};

// The program applies the stored look (style, palette and style sheet)
// before its main window is built; the main window's restore then finds it
// in place and sets nothing again (a style, palette or style sheet set
// re-polishes or repaints every widget there is): a stored skin or style, a
// skin of a file, an unknown skin, and the seasonal skin of the first run on
// an occasion. The early look only reads the settings; the restore stores
// the seasonal choice.
TEST_F(LookFixture, TheLookAppliedBeforeTheWindowsIsTheOneTheRestoreFindsInPlace) {
    // Meadow and Xmas2008Blue lie in the first folder and Pumpkin in the second, so the early look
    // has to search both to agree with the restore.
    WriteSkin(skinFolder, "Meadow", "#00aa00");
    WriteSkin(skinFolder, "Xmas2008Blue", "#aabbee");
    WriteSkin(commonFolder, "Pumpkin", "#ee9933");
    const QDate plainDay(2015, 5, 5);
    struct TCase {
        const char* Skin; // null: nothing stored
        int Style;
        QDate Today;
        const char* Expected; // the skin the restore chooses
    };
    // The rows are successive runs over one store, so their order matters. The run of 5 December
    // stores Xmas2008Blue and its flag, which the row of 6 December then reads. Of the two
    // Halloween rows with Black, the first uses up the occasion and gets Pumpkin, and the second
    // therefore keeps Black.
    const TCase cases[] = {
        {nullptr, 0, plainDay, "iMaginary"},
        {nullptr, 0, QDate(2015, 12, 5), "Xmas2008Blue"},
        // The occasion's skin is imposed once: the next run keeps it.
        {nullptr, 0, QDate(2015, 12, 6), "Xmas2008Blue"},
        {"Black", 0, QDate(2015, 10, 31), "Pumpkin"},
        {"Black", 0, QDate(2015, 10, 31), "Black"},
        {"Black", 0, plainDay, "Black"},
        {"Meadow", 0, plainDay, "Meadow"},
        {"Nowhere", 0, plainDay, "Nowhere"},
        {"", 0, plainDay, ""},
        {"", 1, plainDay, ""},
        {"", 2, plainDay, ""},
        {"", 3, plainDay, ""},
    };
    for (const TCase& c : cases) {
        const std::string name = (c.Skin ? std::string(c.Skin) + "/" + std::to_string(c.Style) : "nothing stored") +
                                 " on " + c.Today.toString(Qt::ISODate).toStdString();
        if (c.Skin) {
            // Written to the old store on purpose: Restart below saves it, and the new run reads
            // it from the key like any setting of an earlier run.
            settings->WriteString("InterfaceSkin", c.Skin);
            settings->WriteInteger("InterfaceStyle", c.Style);
        }
        // A new run: the application starts in the plain look.
        controller = std::make_unique<TLookAndFeelController>();
        // The member controller is replaced before this, because Restart builds the new look over
        // it. Applying a temporary fresh one resets the application itself, so the row before
        // cannot leave its look in place and hide a missing early apply.
        TLookAndFeelController().Apply();
        Restart();
        // Taken after Restart has saved, so it is just what the early look finds.
        const std::vector<std::string> stored = StoredValues();

        // Gets the same controller, day and folders as the restore below; with different ones the
        // two could choose different skins and the restore would have to set the look again.
        ApplyStoredLook(kAppKey, *controller, c.Today, look->SkinFolders());
        // Matters most on an occasion: on 5 December the early look already shows Xmas2008Blue,
        // yet neither the flag nor the skin may be stored, or the restore would find the occasion
        // used up.
        EXPECT_EQ(StoredValues(), stored) << name;
        const QString sheet = qApp->styleSheet();
        const QPalette palette = QApplication::palette();
        // Created after the early look, so that only events caused by the restore are counted.
        const TLookChanges changes(*window);
        look->SetToday([&c] { return c.Today; });
        look->RestoreLookAndFeel();
        EXPECT_EQ(look->SkinName(), c.Expected) << name;
        EXPECT_TRUE(QApplication::palette() == palette) << name;
        EXPECT_EQ(qApp->styleSheet(), sheet) << name;
        EXPECT_EQ(changes.Palette, 0) << name;
        EXPECT_EQ(changes.Style, 0) << name;
        // And it is the look the restore asks for (a skin file's palette
        // leaves the colours it does not name to the style's).
        EXPECT_TRUE(QApplication::palette() == controller->CurrentPalette().resolve(QApplication::palette())) << name;
        EXPECT_EQ(qApp->styleSheet(), controller->CurrentStyleSheet()) << name;
    }
    // Another skin of the same style sheet: the palette changes, the style
    // stays.
    QStyle* const style = QApplication::style();
    look->SetSkin("Blue");
    // The same pointer means that no new style object was installed; only the palette moved to the
    // new skin.
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_TRUE(QApplication::palette() == controller->CurrentPalette());
}

// Meadow is in both folders with different colours, so its Window colour shows which file was
// taken: #00aa00 from the first folder, not #aa0000. Harbour is only in the second and shows that
// the search goes on.
TEST_F(LookFixture, SkinFilesLoadAsTheUserSkinProgramFolderFirst) {
    WriteSkin(skinFolder, "Meadow", "#00aa00");
    WriteSkin(commonFolder, "Meadow", "#aa0000");
    WriteSkin(commonFolder, "Harbour", "#0000aa");
    look->SetSkin("Meadow");
    // The controller and the ribbon know any skin from a file as UserSkin, while the look keeps
    // the file's own name. The store must get the look's name, since UserSkin would not say which
    // file to load.
    EXPECT_EQ(controller->SkinName(), "UserSkin");
    EXPECT_EQ(look->SkinName(), "Meadow");
    EXPECT_EQ(bars->RibbonColorScheme(), "UserSkin");
    EXPECT_EQ(controller->CurrentPalette().color(QPalette::Window), QColor("#00aa00"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#00aa00"));
    // The text after the [StyleSheet] line, without the line break that WriteSkin puts at its end.
    EXPECT_EQ(qApp->styleSheet(), "QToolBar { border: none; }");
    look->SetSkin("Harbour");
    EXPECT_EQ(controller->CurrentPalette().color(QPalette::Window), QColor("#0000aa"));
    // An unknown skin leaves the look, but is remembered (and stored).
    look->SetSkin("Nowhere");
    EXPECT_EQ(look->SkinName(), "Nowhere");
    // Still Harbour's colour, although the look now names Nowhere: the name in use and the colours
    // shown can differ after a failed search.
    EXPECT_EQ(controller->CurrentPalette().color(QPalette::Window), QColor("#0000aa"));
    look->SaveLookAndFeel();
    EXPECT_EQ(settings->ReadString("InterfaceSkin", ""), "Nowhere");
    // Names that could leave the folders are not looked up.
    EXPECT_EQ(look->FindSkinFile("../Meadow"), "");
}

// RestoreLookAndFeel is not called here, so the look holds only its starting values. Saving those
// would replace DarkSide and style 2 with something the user never chose.
TEST_F(LookFixture, SaveWritesNothingBeforeTheLookWasRestored) {
    settings->WriteString("InterfaceSkin", "DarkSide");
    settings->WriteInteger("InterfaceStyle", 2);
    look->SaveLookAndFeel();
    EXPECT_EQ(settings->ReadString("InterfaceSkin", ""), "DarkSide");
    EXPECT_EQ(settings->ReadInteger("InterfaceStyle", 0), 2);
}

TEST(SkinFiles, ParseErrorsAndTheShippedSkins) {
    TSkin skin;
    std::string error;
    EXPECT_FALSE(ParseSkin("[Palette]\nWindow = #ffffff\n", skin, error)); // no Button
    // An unknown role fails the whole skin even though Button and Window are both there, and the
    // message must name the misspelt role so that it can be found in the file.
    EXPECT_FALSE(ParseSkin("[Palette]\nButton = #fff\nWindow = #fff\nWindw = #000\n", skin, error));
    EXPECT_NE(error.find("Windw"), std::string::npos);
    EXPECT_FALSE(ParseSkin("[Palette]\nButton = #fff\nWindow = notacolour\n", skin, error));
    EXPECT_FALSE(ParseSkin("[Colours]\n", skin, error));
    // The style sheet runs to the end of the text: once [StyleSheet] has begun, a line in brackets
    // is style sheet text and opens no section. That lets selectors with brackets, such as
    // [flat="true"], through. A "Disabled." prefix puts the colour in the disabled group.
    ASSERT_TRUE(ParseSkin("[Palette]\nButton = #101010\nWindow = #202020\nDisabled.Text = #808080\n"
                          "[StyleSheet]\nQPushButton[flat=\"true\"] { border: none; }\n[NotASection]\n",
                          skin, error))
        << error;
    EXPECT_EQ(skin.Palette.color(QPalette::Disabled, QPalette::Text), QColor("#808080"));
    EXPECT_TRUE(skin.StyleSheet.contains("[NotASection]"));
    // Every skin staged beside the programs reads.
    const char* stage = std::getenv("TORVANE_STAGE_DIR");
    // The staged skins are found through this variable, so the test fails at once when it is run
    // without it.
    ASSERT_NE(stage, nullptr);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(stage) + "/Skins")) {
        EXPECT_TRUE(LoadSkinFile(entry.path().string(), skin, error)) << error;
        ++count;
    }
    // Keeps the loop above from passing on an empty or nearly empty folder.
    EXPECT_GE(count, 5);
    // The seasonal names serve as file names, so each one needs a staged file spelt the same way,
    // letter case included where the file system heeds it.
    for (std::string_view seasonal : SeasonalSkins)
        EXPECT_TRUE(std::filesystem::exists(std::string(stage) + "/Skins/" + std::string(seasonal) + ".skinres"))
            << seasonal;
}

TEST(SkinPalettes, EverySkinGivesReadableText) {
    // Every built-in skin and every skin file beside the programs, and the
    // palettes of the Office styles.
    TLookAndFeelController controller;
    // Palettes are gathered from three sources first, with a name for the messages, so that one
    // loop can apply the same limits to all of them.
    std::vector<std::pair<std::string, QPalette>> palettes;
    for (const std::string& name : controller.RegisteredSkinNames()) {
        controller.SetSkinName(name);
        palettes.emplace_back(name, controller.CurrentPalette());
    }
    const char* stage = std::getenv("TORVANE_STAGE_DIR");
    ASSERT_NE(stage, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(stage) + "/Skins")) {
        TSkin skin;
        std::string error;
        ASSERT_TRUE(LoadSkinFile(entry.path().string(), skin, error)) << error;
        palettes.emplace_back(skin.Name, skin.Palette);
    }
    // With the skin name cleared, the kind and the colouring decide the palette, which is what the
    // next two entries are to capture.
    controller.SetSkinName("");
    controller.SetKind(lfOffice11);
    controller.SetNativeStyle(false);
    for (TOffice11Colouring colouring : {TOffice11Colouring::Office2003, TOffice11Colouring::Office2007}) {
        controller.SetColouring(colouring);
        palettes.emplace_back(colouring == TOffice11Colouring::Office2003 ? "Office 2003" : "Office 2007",
                              controller.CurrentPalette());
    }
    // A guard against an empty run: with few or no palettes the loops below would pass without
    // having checked much.
    ASSERT_GE(palettes.size(), 15u);

    // One text colour and the background it is drawn on, in one colour group, with the smallest
    // contrast ratio allowed. Enabled text needs 4.5 and disabled text 3.0: grey #777777 on white,
    // at about 4.48, would just fail as window text but pass as disabled text.
    struct TPair {
        const char* Name;
        QPalette::ColorGroup Group;
        QPalette::ColorRole Text;
        QPalette::ColorRole Background;
        double Least;
    };
    const TPair pairs[] = {
        {"window text", QPalette::Active, QPalette::WindowText, QPalette::Window, 4.5},
        {"button text", QPalette::Active, QPalette::ButtonText, QPalette::Button, 4.5},
        {"edit text", QPalette::Active, QPalette::Text, QPalette::Base, 4.5},
        {"alternate rows", QPalette::Active, QPalette::Text, QPalette::AlternateBase, 4.5},
        {"selection", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, 4.5},
        {"tool tip", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase, 4.5},
        {"link on window", QPalette::Active, QPalette::Link, QPalette::Window, 4.5},
        {"link on edit", QPalette::Active, QPalette::Link, QPalette::Base, 4.5},
        {"disabled window text", QPalette::Disabled, QPalette::WindowText, QPalette::Window, 3.0},
        {"disabled button text", QPalette::Disabled, QPalette::ButtonText, QPalette::Button, 3.0},
        {"disabled edit text", QPalette::Disabled, QPalette::Text, QPalette::Base, 3.0},
    };
    for (const auto& [skin, palette] : palettes)
        for (const TPair& pair : pairs) {
            const double ratio =
                ContrastRatio(palette.color(pair.Group, pair.Text), palette.color(pair.Group, pair.Background));
            EXPECT_GE(ratio, pair.Least) << skin << ": " << pair.Name << " "
                                         << palette.color(pair.Group, pair.Text).name().toStdString() << " on "
                                         << palette.color(pair.Group, pair.Background).name().toStdString();
        }
    // Disabled text is dimmer than enabled text, not the same colour.
    for (const auto& [skin, palette] : palettes)
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText),
                  palette.color(QPalette::Active, QPalette::ButtonText))
            << skin;
    // Fixes the scale that the limits above rely on: black on white gives 21, and #777777 on white
    // falls just short of 4.5.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);
}

// The files cover one case each: seasonal skins, an Office 2007 skin, a skin present in both
// folders, and a file with the reserved name UserSkin.
TEST_F(LookFixture, SkinMenus) {
    WriteSkin(skinFolder, "Springtime", "#00aa00");
    // UserSkin is the name under which the controller holds any loaded file, so a file called that
    // must not be offered as a skin of its own.
    WriteSkin(skinFolder, "UserSkin", "#000000");
    WriteSkin(skinFolder, "Office2007Green", "#00aa00");
    WriteSkin(skinFolder, "GlassOceans", "#00aaaa");
    WriteSkin(commonFolder, "GlassOceans", "#aa00aa");
    WriteSkin(commonFolder, "Xmas2008Blue", "#0000aa");
    // Chosen before the menus are built, so that the build has a skin in use to mark as pressed.
    look->SetSkin("Xmas2008Blue");
    QMenu appearance;
    QMenu skins;
    look->BuildSkinMenus(&appearance, &skins);

    std::vector<std::string> captions;
    for (QAction* button : look->SkinButtons())
        captions.push_back(button->toolTip().toStdString());
    // GlassOceans lies in both folders but gets one button; the colour checked after the click
    // shows that it stands for the first folder's file.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Glass Oceans"), 1);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "UserSkin"), 0);

    const QList<QAction*> entries = appearance.actions();
    // Three sub-menus, a separator and at least one more skin. The assert also keeps the fixed
    // indexes below within the list.
    ASSERT_GT(entries.size(), 4);
    QMenu* seasonal = entries[0]->menu();
    QMenu* office2007 = entries[1]->menu();
    QMenu* office2010 = entries[2]->menu();
    ASSERT_TRUE(seasonal && office2007 && office2010);
    EXPECT_EQ(seasonal->title(), "Seasonal");
    EXPECT_TRUE(entries[3]->isSeparator());
    QStringList seasonalTexts;
    for (QAction* action : seasonal->actions())
        seasonalTexts << action->text();
    // Only seasonal skins that have a file are listed: Pumpkin is seasonal too, but no file was
    // written for it here, so it has no entry.
    EXPECT_EQ(seasonalTexts, QStringList({"Springtime", "Winter Holiday"}));
    // The pressed button is the skin in use.
    for (QAction* action : seasonal->actions())
        EXPECT_EQ(action->isChecked(), action->text() == "Winter Holiday");
    QStringList office;
    for (QAction* action : office2007->actions())
        office << action->text() + "|" + action->toolTip();
    // The button's text leaves out the year, which the sub-menu stands for, and the tool tip keeps
    // the full display name. Office Blue in the next check has no file in this test and comes from
    // the built-in skins.
    EXPECT_TRUE(office.contains("Office Green|Office 2007 Green")) << office.join(",").toStdString();
    EXPECT_TRUE(office.contains("Office Blue|Office 2007 Blue"));
    EXPECT_TRUE(office2010->menuAction()->isVisible());
    // Other skins go to both menus.
    QStringList other;
    for (QAction* action : skins.actions())
        other << action->text();
    EXPECT_TRUE(other.contains("Glass Oceans"));
    EXPECT_TRUE(other.contains("iMaginary"));
    EXPECT_FALSE(other.contains("Winter Holiday"));
    // The 4 are the three sub-menus and the separator; after them the appearance menu repeats the
    // entries of the skins menu.
    EXPECT_EQ(appearance.actions().size(), 4 + skins.actions().size());

    // Clicking a button selects its skin by its name.
    for (QAction* action : seasonal->actions())
        if (action->text() == "Winter Holiday")
            action->trigger();
    // This skin was already in use, so the check shows that pressing the pressed button keeps the
    // skin rather than clearing it.
    EXPECT_EQ(look->SkinName(), "Xmas2008Blue");
    for (QAction* action : skins.actions())
        if (action->text() == "Glass Oceans")
            action->trigger();
    EXPECT_EQ(look->SkinName(), "GlassOceans");
    EXPECT_EQ(controller->CurrentPalette().color(QPalette::Window), QColor("#00aaaa"));

    // Rebuilding replaces the buttons.
    const auto count = look->SkinButtons().size();
    look->BuildSkinMenus(&appearance, &skins);
    // The same number as before: the second build has not added its buttons to those of the first.
    EXPECT_EQ(look->SkinButtons().size(), count);
}

// The link colour is a fixed blue for lfOffice11, both without a skin and with Office2007Blue. For
// Black, and for lfStandard, it comes from the palette. Grid lines use Midlight with the skin
// Black and Dark once no skin is set.
TEST(LookAndFeelController, LinkAndGridLineColours) {
    TLookAndFeelController controller;
    controller.SetKind(lfOffice11);
    EXPECT_EQ(controller.LinkColor(), QColor(0x00, 0x3D, 0xB2));
    controller.SetSkinName("Office2007Blue");
    EXPECT_EQ(controller.LinkColor(), QColor(0x00, 0x3D, 0xB2));
    controller.SetSkinName("Black");
    EXPECT_EQ(controller.LinkColor(), controller.CurrentPalette().color(QPalette::Link));
    EXPECT_EQ(controller.GridLineColor(), controller.CurrentPalette().color(QPalette::Midlight));
    controller.SetSkinName("");
    EXPECT_EQ(controller.GridLineColor(), controller.CurrentPalette().color(QPalette::Dark));
    controller.SetKind(lfStandard);
    EXPECT_EQ(controller.LinkColor(), controller.CurrentPalette().color(QPalette::Link));
}

TEST(LookAndFeelImages, DrawPngListImage) {
    TImageList images(8, 8);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    images.Add(red);
    QImage canvas(8, 8, QImage::Format_ARGB32);
    // Each call starts from white, so nothing of the draw before shows through. The painter is
    // local and ends with the call, so the drawing is complete before a test reads a pixel.
    auto draw = [&](int mode, bool ribbon) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        return DrawPngListImage(painter, &images, 0, mode, QRect(0, 0, 8, 8), ribbon);
    };
    // Image 0 exists and is drawn below with the same mode, so it is the ribbon flag alone that
    // makes the call decline.
    EXPECT_FALSE(draw(0, true));
    // The list holds one image, so index 5 is out of range. The painter lives until the end of
    // this statement, which frees the canvas for the painter of the next draw.
    EXPECT_FALSE(DrawPngListImage(*std::make_unique<QPainter>(&canvas), &images, 5, 0, QRect(0, 0, 8, 8), false));
    ASSERT_TRUE(draw(0, false));
    EXPECT_EQ(canvas.pixelColor(4, 4), QColor(Qt::red));
    ASSERT_TRUE(draw(1, false));
    const QColor grey = canvas.pixelColor(4, 4);
    EXPECT_EQ(grey.red(), grey.green());
    // qGray of pure red is 255 * 11 / 32, which gives 87. A plain grey version would have that
    // value, so anything above it shows the fading.
    EXPECT_GT(grey.red(), qGray(qRgb(255, 0, 0))); // faded towards the white below
    ASSERT_TRUE(draw(4, false));
    // Pure red has no green in it. Green above 0 while red stays at 255 means that the image was
    // lightened but kept its hue.
    EXPECT_GT(canvas.pixelColor(4, 4).green(), 0);
    EXPECT_EQ(canvas.pixelColor(4, 4).red(), 255);
}

// --- Tool bars ---------------------------------------------------------------

TEST_F(LookFixture, ToolbarLayoutRoundTripWithAdvancedBars) {
    const std::string folder = home.Path() + "appdata/";
    settings->WriteBool("AdvancedBars", true);
    {
        TToolbarLayout layout(*settings, *bars, folder);
        // Loading must come before saving even on a first run with no file, since a layout that
        // was never loaded saves nothing.
        layout.LoadToolbars(false);
        window->findChild<QToolBar*>("VehicleSelectBar")->hide();
        bars->SetShowTabGroups(false);
        layout.SaveToolbars();
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "ToolBars.dat")));
    EXPECT_EQ(settings->ReadString("ToolbarRevision", ""), kToolbarRevision);
    EXPECT_FALSE(settings->ReadBool("ShowTabGroups", true));
    // The next start restores both.
    window->findChild<QToolBar*>("VehicleSelectBar")->show();
    // Both settings are turned to the opposite of what was saved, so the checks below can pass
    // only if the load brings the saved state back.
    bars->SetShowTabGroups(true);
    TToolbarLayout next(*settings, *bars, folder);
    next.LoadToolbars(false);
    // isHidden is asked, not isVisible: the main window is never shown here, so isVisible would be
    // false for each bar, while isHidden tells whether the bar itself was hidden.
    EXPECT_TRUE(window->findChild<QToolBar*>("VehicleSelectBar")->isHidden());
    EXPECT_FALSE(window->findChild<QToolBar*>("Standard")->isHidden());
    EXPECT_FALSE(bars->ShowTabGroups());
    // A QTabWidget keeps its pages in a stacked widget that is its direct child. Hiding that one
    // leaves the tabs and takes away the groups; searching direct children only avoids stacks
    // inside a page.
    EXPECT_TRUE(bars->Ribbon()->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)->isHidden());
}

TEST_F(LookFixture, ToolbarLayoutIgnoredWithoutAdvancedBarsOrAfterRestoredDefaults) {
    const std::string folder = home.Path() + "appdata/";
    settings->WriteBool("AdvancedBars", true);
    TToolbarLayout first(*settings, *bars, folder);
    first.LoadToolbars(false);
    window->findChild<QToolBar*>("Standard")->hide();
    bars->SetShowTabGroups(false);
    first.SaveToolbars();
    // Each pass has one reason to ignore the layout: first the advanced bars are off and the
    // defaults were not restored, then the bars are on but the defaults were. Either reason alone
    // must be enough.
    for (bool advanced : {false, true}) {
        settings->WriteBool("AdvancedBars", advanced);
        window->findChild<QToolBar*>("Standard")->show();
        bars->SetShowTabGroups(true);
        TToolbarLayout layout(*settings, *bars, folder);
        layout.LoadToolbars(/*defaultsRestored=*/advanced);
        EXPECT_FALSE(window->findChild<QToolBar*>("Standard")->isHidden()) << advanced;
        EXPECT_TRUE(bars->ShowTabGroups()) << advanced;
    }
    // Ignored at start, but rewritten at shut-down.
    settings->WriteBool("AdvancedBars", false);
    TToolbarLayout layout(*settings, *bars, folder);
    layout.LoadToolbars(false);
    // Removed so that its presence after the save proves a fresh write and not the file left by
    // the first layout.
    QFile::remove(QString::fromStdString(layout.FileName()));
    layout.SaveToolbars();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(layout.FileName())));
    // The first save stored false here, and the fallback is false too, so true can only come from
    // the save just made.
    EXPECT_TRUE(settings->ReadBool("ShowTabGroups", false));
}

TEST_F(LookFixture, ForeignToolbarRevisionIsResetWithAMessage) {
    const std::string folder = home.Path() + "appdata/";
    settings->WriteBool("AdvancedBars", true);
    {
        TToolbarLayout layout(*settings, *bars, folder);
        layout.LoadToolbars(false);
        window->findChild<QToolBar*>("Standard")->hide();
        layout.SaveToolbars();
    }
    // Any revision other than kToolbarRevision marks the saved layout as made for another set of
    // bars. That layout hides Standard, so Standard still being shown at the end proves that it
    // was not applied.
    settings->WriteString("ToolbarRevision", "{00000000-0000-0000-0000-000000000000}");
    window->findChild<QToolBar*>("Standard")->show();
    // Has to exist before LoadToolbars, which is where the message appears.
    TTaskDialogRecorder dialogs;
    TToolbarLayout layout(*settings, *bars, folder);
    layout.LoadToolbars(false);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content,
              "Your toolbar customizations have been reset to reflect newly added menu and toolbar items.");
    EXPECT_EQ(dialogs.Shown()[0].Options.MainIcon, TTaskDialogIcon::Information);
    EXPECT_FALSE(window->findChild<QToolBar*>("Standard")->isHidden());
    layout.SaveToolbars();
    // Saving stores the present revision, so the next start finds a layout it can accept.
    EXPECT_EQ(settings->ReadString("ToolbarRevision", ""), kToolbarRevision);
}

TEST_F(LookFixture, ToolbarSaveWithoutLoadKeepsTheStoredLayout) {
    const std::string folder = home.Path() + "appdata/";
    std::filesystem::create_directories(folder);
    // Text that can be told at once from a real layout, so that any rewrite of the file shows in
    // the comparison at the end.
    std::ofstream(folder + "ToolBars.dat") << "[Layout]\nkept=1\n";
    settings->WriteString("ToolbarRevision", "{OLD}");
    settings->WriteBool("ShowTabGroups", false);
    TToolbarLayout layout(*settings, *bars, folder);
    layout.SaveToolbars(); // a start-up that failed before the window was made
    EXPECT_EQ(settings->ReadString("ToolbarRevision", ""), "{OLD}");
    EXPECT_FALSE(settings->ReadBool("ShowTabGroups", true));
    std::ifstream file(folder + "ToolBars.dat");
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function named text.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Layout]\nkept=1\n");
}

// One layout object is used for both passes, so ApplyBarCustomizing has to read the setting anew
// on each call. Going from on to off shows that locking undoes what unlocking set.
TEST_F(LookFixture, BarCustomizingFollowsAdvancedBars) {
    TToolbarLayout layout(*settings, *bars, home.Path());
    for (bool advanced : {true, false}) {
        settings->WriteBool("AdvancedBars", advanced);
        layout.ApplyBarCustomizing();
        EXPECT_EQ(bars->BarCustomizing(), advanced);
        for (QToolBar* bar : bars->ToolBars()) {
            EXPECT_EQ(bar->isMovable(), advanced);
            EXPECT_EQ(bar->isFloatable(), advanced);
            EXPECT_EQ(bar->allowedAreas(), advanced ? Qt::AllToolBarAreas : Qt::NoToolBarArea);
            // With customizing off the user must not hide a bar either, so the action that toggles
            // it is disabled together with moving and floating.
            EXPECT_EQ(bar->toggleViewAction()->isEnabled(), advanced);
        }
    }
}
