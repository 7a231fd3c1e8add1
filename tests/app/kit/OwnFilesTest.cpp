// The files of the program's folders a user or another program may have put
// something else in place of (a skin, the print styles, a grid's filter):
// each is read only when it is a regular file of its size, reached by no
// link (a skin of the installation may be one); anything else is refused
// at once, with the reason where there is one to give, and never holds the
// window's thread.
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/PrintSystem.h"
#include "platform/FileRead.h"
#include "tests/app/kit/ApplicationKey.h"
#include "tests/support/TestHome.h"
#include "tests/support/WatchedPipe.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

namespace fs = std::filesystem;

// What may stand where a file of the program is looked for.
struct TPlanted {
    const char* Case;
    const char* Why; // the reason given
    std::function<void(const std::string& file)> Make;
};

// Everything but the file itself: a pipe (watched, so that a reader that
// opens it is let go), a link to a regular file (for a reader that refuses
// links) and to a device, a file past the reader's size, a folder.
std::vector<TPlanted> Planted(std::size_t maxBytes, std::unique_ptr<test::TWatchedPipe>& pipe,
                              TFileLinks links = TFileLinks::Refused) {
    std::vector<TPlanted> planted = {
        {"a pipe", "it is no regular file",
         [&pipe](const std::string& file) { pipe = std::make_unique<test::TWatchedPipe>(file); }},
        {"a link to a device", links == TFileLinks::Refused ? "it is a link" : "it is no regular file",
         [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
        {"a file past its size", "it is larger than",
         [maxBytes](const std::string& file) {
             std::ofstream(file) << "";
             fs::resize_file(file, maxBytes + 1);
         }},
        {"a folder", "it is no regular file", [](const std::string& file) { fs::create_directory(file); }},
    };
    if (links == TFileLinks::Refused)
        planted.push_back({"a link to a file", "it is a link", [](const std::string& file) {
                               std::ofstream(file + ".real") << "{}";
                               fs::create_symlink(file + ".real", file);
                           }});
    return planted;
}

void Clear(const std::string& file, std::unique_ptr<test::TWatchedPipe>& pipe) {
    pipe.reset();
    std::error_code ignored;
    fs::remove_all(file, ignored);
    fs::remove(file + ".real", ignored);
}

} // namespace

TEST(OwnFiles, ASkinOrPrintStylesFileThatIsNoRegularFileOfItsSizeIsRefusedWithWhy) {
    test::TestHome home;
    std::unique_ptr<test::TWatchedPipe> pipe;
    const std::string skinFile = home.Path() + "Blue.skinres";
    // A skin of the installation may be a link to one kept elsewhere.
    for (const TPlanted& planted : Planted(1 << 20, pipe, TFileLinks::Followed)) {
        SCOPED_TRACE(planted.Case);
        planted.Make(skinFile);
        TSkin skin;
        std::string error;
        EXPECT_FALSE(LoadSkinFile(skinFile, skin, error));
        EXPECT_NE(error.find(planted.Why), std::string::npos) << error;
        Clear(skinFile, pipe);
    }
    const std::string stylesFile = home.Path() + "PrintStyles.json";
    for (const TPlanted& planted : Planted(4 << 20, pipe)) {
        SCOPED_TRACE(planted.Case);
        planted.Make(stylesFile);
        TPrintStyleManager styles;
        try {
            styles.LoadFromFile(stylesFile);
            ADD_FAILURE() << "must be refused";
        } catch (const EPrintSettingsError& error) {
            EXPECT_NE(std::string(error.what()).find(planted.Why), std::string::npos) << error.what();
        }
        Clear(stylesFile, pipe);
    }
}

TEST(OwnFiles, AGridFilterThatIsNoRegularFileOfItsSizeLeavesTheGridUnfiltered) {
    test::TestHome home;
    TkbxSettings settings;
    settings.SetPath(kAppKey);
    settings.WriteBool("AdvancedGrids", true);
    TGridServices services(settings, home.Path() + "appdata/");
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Product", "Category"});
    for (const char* row : {"Amplifier|Audio", "Remote Start|Security"}) {
        const QStringList parts = QString(row).split('|');
        model.appendRow({new QStandardItem(parts[0]), new QStandardItem(parts[1])});
    }
    const auto newGrid = [&] {
        auto grid = std::make_unique<TGridView>();
        grid->SetSourceModel(&model);
        SetupGridView(grid.get(), false);
        return grid;
    };
    {
        auto grid = newGrid();
        services.LoadGridLayout(grid.get(), "Products", "Products", "{R1}", "ProductsGridRevision");
        grid->Proxy()->SetColumnFilter(1, {"Audio"});
        ASSERT_TRUE(services.SaveGridLayout(grid.get(), "Products", "{R1}", "ProductsGridRevision"));
    }
    const std::string filter = services.GridViewsFolder() + "ProductsFilter.dat";
    std::unique_ptr<test::TWatchedPipe> pipe;
    for (const TPlanted& planted : Planted(1 << 20, pipe)) {
        SCOPED_TRACE(planted.Case);
        fs::remove(filter);
        planted.Make(filter);
        auto grid = newGrid();
        services.LoadGridLayout(grid.get(), "Products", "Products", "{R1}", "ProductsGridRevision");
        EXPECT_EQ(grid->Proxy()->rowCount(), 2);
        Clear(filter, pipe);
    }
}
