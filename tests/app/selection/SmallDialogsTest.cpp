// The About box, the updated-data chart and the add-favourite dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "SelectionFixture.h"
#include "app/shell/fAbout.h"
#include "app/shell/fUpdatedData.h"
#include "guide/fAddFavorite.h"
#include "remote/users/hvSessionManager.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

using SmallDialogsTest = SelectionFixture;

TEST_F(SmallDialogsTest, AboutBoxTexts) {
    // Called only so that the module exists before the form is built; the returned reference is
    // not needed.
    Data();
    TAboutForm form;
    EXPECT_EQ(form.ProductLabel()->text().toStdString(), "Torvane");
    EXPECT_EQ(form.VersionLabel()->text().left(8).toStdString(), "Version ");
    EXPECT_TRUE(form.VersionLabel()->text().contains("(Build "));
    const std::string notice = form.CopyrightLabel()->text().toStdString();
    EXPECT_NE(notice.find("Brenmoor, Inc. All rights reserved."), std::string::npos) << notice;
    // The notice must end in exactly one full stop, so a name that already ends in one may not be
    // followed by another.
    EXPECT_EQ(notice.find(".."), std::string::npos);
    EXPECT_EQ(notice.back(), '.');
    EXPECT_TRUE(form.MissionLabel()->text().startsWith("\"In today's fast-paced marketplace"));
    EXPECT_TRUE(form.MissionLabel()->text().endsWith("mobile electronics industry.\""));
    // isHidden() asks for the banner's own flag. isVisible() would be false for both banners here,
    // since the form itself has not been shown.
    EXPECT_FALSE(form.findChild<QLabel*>("VehicleBanner")->isHidden());
    EXPECT_TRUE(form.findChild<QLabel*>("GenericBanner")->isHidden());
    EXPECT_FALSE(SaveWidgetShot(form, "about-box").empty());
}

TEST_F(SmallDialogsTest, SystemInfoIsOfferedOnlyWithTheDesktopsTool) {
    Data();
    const QByteArray path = qgetenv("PATH");
    const std::string bin = Home().Path() + "bin";
    std::filesystem::create_directories(bin);
    // PATH is narrowed to an empty folder so that a tool installed on the machine running the test
    // cannot be found. The variable belongs to the whole process, so the old value is put back at
    // the end for the tests that follow.
    qputenv("PATH", QByteArray::fromStdString(bin));
    {
        TAboutForm form;
        EXPECT_TRUE(FindSystemInfoTool().isEmpty());
        EXPECT_TRUE(form.SystemInfoButton()->isHidden());
    }
    // A tool of the desktop on the PATH: the button runs it by its full path.
    const std::string tool = bin + "/gnome-control-center";
    { std::ofstream(tool) << "#!/bin/sh\n"; }
    // A file written by a stream has no execute permission; owner_all adds it, so the script
    // counts as a program.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    {
        TAboutForm form;
        // The list is a command line: the full path first, then its argument. The test compares it
        // but does not run it.
        EXPECT_EQ(FindSystemInfoTool(), (QStringList{QString::fromStdString(tool), "info-overview"}));
        EXPECT_FALSE(form.SystemInfoButton()->isHidden());
    }
    qputenv("PATH", path);
}

TEST_F(SmallDialogsTest, UpdatedDataChartShowsTheServersCounts) {
    // A few changes today ("m/d/yyyy", as the sample data writes dates).
    const std::string today = "ltrim(strftime('%m', 'now'), '0') || '/' || ltrim(strftime('%d', 'now'), '0') || "
                              "'/' || strftime('%Y', 'now')";
    // For 5 March 2024 the expression gives '3/5/2024'. ltrim takes zeros from the left only, so
    // month 10 stays '10'. SQLite's 'now' is in UTC. The rows must change before the form is
    // built, because it asks for the counts in its constructor.
    ExecuteSql("UPDATE vehicles SET update_date = " + today + " WHERE vehicle_id IN (409, 917, 4367)");
    ExecuteSql("UPDATE documents SET create_date = " + today + " WHERE document_id IN (102, 103)");
    Data();
    TUpdatedDataForm form;
    // One call brings the figures for the whole chart.
    EXPECT_EQ(Calls("GetUpdatedDataCounts"), 1);
    TColumnChart* chart = form.ChartView();
    ASSERT_TRUE(chart->HasData());
    EXPECT_EQ(chart->Category(), UpdatedDataPeriodText());
    // The total is held in the chart with its value but not drawn, so it has to be left out of the
    // six visible series counted below.
    EXPECT_FALSE(chart->FindSeries("TotalVehicleSeries")->Visible);
    EXPECT_GT(chart->FindSeries("TotalVehicleSeries")->Value, 0);
    int shown = 0;
    for (const TChartSeries& series : chart->Series())
        shown += series.Visible ? 1 : 0;
    EXPECT_EQ(shown, 6);
    EXPECT_EQ(chart->FindSeries("NewProductSeries")->Caption, "New Products");
    // Lower bounds, not exact counts: three vehicles and two documents were dated today, and other
    // rows may fall in the same period.
    EXPECT_GE(chart->FindSeries("UpdatedVehicleSeries")->Value, 3);
    EXPECT_GE(chart->FindSeries("NewDocumentSeries")->Value, 2);
    EXPECT_FALSE(SaveWidgetShot(form, "updated-data-statistics").empty());
    form.CloseButton()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(SmallDialogsTest, UpdatedDataFailureShowsNoDialog) {
    Data();
    // The session is asked for before the fault is injected, so that the fault meets the form's
    // own request and not a login.
    Data().GetSessionManager()->GetSessionID();
    Dispatcher().InjectFault("EROServerError", "Statistics are being rebuilt.");
    // The exception leaves the constructor, so no form object exists that could be shown or
    // closed.
    EXPECT_THROW(TUpdatedDataForm form, std::exception);
}

// The dialog is built without calling Data(), so it must work with no data module behind it.
TEST_F(SmallDialogsTest, AddFavoriteDialog) {
    TAddFavoriteForm form;
    form.SetFavoriteName("2004 Ford F150 Crew Cab Pickup Lariat");
    EXPECT_EQ(form.windowTitle().toStdString(), "Add Favorite");
    EXPECT_EQ(form.FavoriteName(), "2004 Ford F150 Crew Cab Pickup Lariat");
    EXPECT_TRUE(form.OkButton()->isDefault());
    // Help is shown only with the main window's Help command.
    EXPECT_TRUE(form.HelpButton()->isHidden());
    EXPECT_FALSE(SaveWidgetShot(form, "add-favorite").empty());
    form.NameEdit()->setText("Shop truck");
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The name is read after the dialog has closed; the form must keep the edited text for its
    // caller.
    EXPECT_EQ(form.FavoriteName(), "Shop truck");
}

} // namespace
} // namespace torvane::test
