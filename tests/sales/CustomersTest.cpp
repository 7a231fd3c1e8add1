// The customer picker, the customers page and the customer editor against
// the stand-in package: letter slices, jobs under their customers, ids asked
// for before the fill, the editor's name building, what a save writes, the
// dispatcher's messages and the package's refusals.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/kit/AppImages.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "app/kit/HyperlinkEdit.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "remote/users/hvSessionManager.h"
#include "sales/CardNumberEdit.h"
#include "sales/CustomerPopup.h"
#include "sales/ListComboBox.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/AddressMemo.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uCustomerEditing.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBLists.h"
#include "sales/fCreateCustomer.h"
#include "sales/fCustomerSelect.h"
#include "sales/fCustomers.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// A job under the customer kBrightwater: the picker shows it as a child row, named "Agent cars
// 2023", with the full name "Brightwater Realty:Agent cars 2023".
constexpr const char* kBrightwaterJob = "80000003-1260000101";

// Most tests here follow one path: ShowLetter asks for a letter, WaitForBackgroundWork lets the
// list read on the worker arrive, and only then are the tree's rows looked at. A check made before
// the wait may meet an empty tree. What a save wrote is checked with a fresh TibqCustomer that
// asks the package, so a value that reached only the cache would not pass.
class CustomersTest : public SalesPackageTest {
protected:
    // The session the picker and the editor work with as well, so an entry a test adds to its
    // customer cache is one the picker can show.
    TAccountingSession& Door() { return AccountingSession(); }
    // The cast is unchecked: the tree's source model must be a TPickerModel. The indexes it gives
    // belong to that source model, not to the sorted proxy TopNames reads, and the two must not be
    // mixed.
    static TPickerModel& ModelOf(TCustomerSelectPage& page) {
        return *static_cast<TPickerModel*>(page.CustomerTreeList()->SourceModel());
    }
    // The names of the top-level rows as shown.
    static std::vector<std::string> TopNames(TCustomerSelectPage& page) {
        std::vector<std::string> names;
        TGridView* tree = page.CustomerTreeList();
        // rowCount without a parent counts the top level only, so jobs are left out, and going
        // through the proxy gives the names in the order the user sees.
        for (int row = 0; row < tree->Proxy()->rowCount(); ++row)
            names.push_back(S(tree->Proxy()->index(row, TCustomerSelectPage::CustomerNameColumn).data().toString()));
        return names;
    }
    // A new customer saved through the editor with these name parts.
    void SaveNew(TCreateCustomerForm& editor, const char* first, const char* last) {
        editor.FirstNameEdit()->setText(first);
        editor.LastNameEdit()->setText(last);
        // Setting the text moves no focus, so the step that follows leaving the last name is
        // called by hand; it builds the customer name that Ok needs.
        editor.LastNameValidated();
        // ASSERT leaves only this helper, not the test that called it. A caller that goes on to
        // use the saved customer has to look at HasFailure() first.
        ASSERT_TRUE(editor.OkActionExecute());
    }
};

TEST_F(CustomersTest, ShowLetterPicksTheSliceAndPressesItsButton) {
    TCustomerSelectPage page;
    EXPECT_TRUE(TopNames(page).empty());
    // Twenty-six letters and, as the last button, "..." for the names that start with no letter.
    ASSERT_EQ(page.LetterButtons().size(), 27u);
    EXPECT_EQ(S(page.LetterButtons().back()->text()), "...");

    // A whole name may be passed: its first character, in upper case, picks the button, so "smith"
    // presses S.
    page.ShowLetter("smith");
    WaitForBackgroundWork();
    EXPECT_EQ(S(page.PressedLetter()), "S");
    const auto names = TopNames(page);
    ASSERT_FALSE(names.empty());
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a name's first UTF-8 byte can be.
    for (const std::string& name : names)
        EXPECT_EQ(std::toupper(static_cast<unsigned char>(name[0])), 'S') << name;
    // One fill for one letter: the tree must not be filled once when the letter is asked for and
    // again when the list arrives.
    EXPECT_EQ(std::count(logged_.begin(), logged_.end(), "TCustomerSelectPage.PopulateCustomers"), 1);

    // A digit, an underscore and an empty name all fall to the last button, and ShownLetter then
    // gives "..." and not the text that was passed.
    for (const char* name : {"4x4 Outfitters", "_hidden", ""}) {
        page.ShowLetter(name);
        WaitForBackgroundWork();
        EXPECT_EQ(S(page.PressedLetter()), "...") << name;
        EXPECT_EQ(page.ShownLetter(), "...") << name;
    }
    SaveWidgetShot(page, "customer-select-before-a");
}

TEST_F(CustomersTest, JobsUnderTheirCustomersAndOrphansLeftOut) {
    TCustomerSelectPage page;
    page.ShowLetter("B");
    WaitForBackgroundWork();
    TPickerModel& model = ModelOf(page);
    // RowOfId finds a row at any depth. The check that it is valid comes first, because the parent
    // of an invalid index would say nothing about the job.
    ASSERT_TRUE(model.RowOfId(kBrightwaterJob).isValid());
    EXPECT_EQ(model.IdOfRow(model.RowOfId(kBrightwaterJob).parent()), kBrightwater);

    // A job of the B letter whose customer is not in it.
    TQBCustomerList& customers = Door().GetCustomerCache()->GetCacheForName("Boat trailer")->Customers;
    // The entry goes straight into the cached B slice and the package never hears of it. Its
    // fields are written through the pointer after AddCustomer has returned, so CustomerChanged
    // comes last, to tell the list about the finished entry.
    TQBCustomer* orphan = customers.AddCustomer();
    orphan->ListID = "ORPHAN-JOB";
    orphan->Name = "Boat trailer";
    orphan->ParentId = "80000001-1260000001"; // Hollis, in the H letter
    customers.CustomerChanged(*orphan);
    page.PopulateCustomers();
    // The ordinary job is checked again after the refill, so that the orphan's absence cannot come
    // from a tree that was left empty.
    EXPECT_EQ(model.IdOfRow(model.RowOfId(kBrightwaterJob).parent()), kBrightwater);
    EXPECT_FALSE(model.RowOfId("ORPHAN-JOB").isValid());
}

TEST_F(CustomersTest, SelectionByIdWaitsForTheFillAndIgnoresUnknownIds) {
    TCustomerSelectPage page;
    // No letter is shown yet, so there is no row to select. The id is kept and given back by
    // GetSelectedCustomerId, while GetSelectedCustomer stays null until a fill brings the row;
    // callers must allow for that state.
    page.SelectCustomerById(kBrightwaterJob);
    EXPECT_EQ(page.GetSelectedCustomerId(), kBrightwaterJob);
    EXPECT_EQ(page.GetSelectedCustomer(), nullptr);
    page.ShowLetter("b");
    WaitForBackgroundWork();
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);
    // The full name joins customer and job with a colon; GetSelectedName gives only the part after
    // it.
    EXPECT_EQ(page.GetSelectedFullName(), "Brightwater Realty:Agent cars 2023");
    EXPECT_EQ(page.GetSelectedName(), "Agent cars 2023");
    EXPECT_TRUE(page.EditAction()->isVisible());

    // With the tree filled, an id that is not there, or an empty one, neither clears nor moves the
    // selection: the job chosen before stays.
    for (const char* id : {"NO-SUCH-CUSTOMER", ""}) {
        page.SelectCustomerById(id);
        EXPECT_EQ(page.GetSelectedCustomerId(), kBrightwaterJob) << id;
    }
    page.SelectCustomerById("80000003-1260000003");
    EXPECT_EQ(page.GetSelectedFullName(), "Brightwater Realty");
}

// The picker's New Customer and Edit Customer are for a login that may
// change the company's records; the viewer (no right, scheduling off) only
// looks.
TEST_F(CustomersTest, NewAndEditCustomerNeedTheEditRight) {
    // The order matters: the first pass uses the login the fixture made, and the second logs it
    // out and does not restore it.
    for (const bool viewer : {false, true}) {
        SCOPED_TRACE(viewer ? "viewer" : "demo");
        if (viewer) {
            ThvSessionManager& session = *data_->GetSessionManager();
            session.Logout();
            ASSERT_TRUE(session.Login(kApplicationId, "viewer", "viewer"));
        }
        // Built after the login, so that the buttons are set up under the rights being tested.
        TCustomerSelectPage page;
        page.ShowLetter("b");
        WaitForBackgroundWork();
        page.SelectCustomerById("80000003-1260000003");
        ASSERT_NE(page.GetSelectedCustomer(), nullptr);
        // findChild gives null when no child has this name and class, and the result is used
        // unchecked: renaming the button in the form stops the test here instead of failing an
        // expectation.
        EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("NewCustomerButton"))->isEnabled(), !viewer);
        // Without the right the action is greyed, not hidden: it stays visible for both logins and
        // only its enabled state differs.
        EXPECT_TRUE(page.EditAction()->isVisible());
        EXPECT_EQ(page.EditAction()->isEnabled(), !viewer);
        EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("EditButton"))->isEnabled(), !viewer);
    }
}

// Dropped down at each size its hosts give it (the search panels, the apply
// payments panel, the transaction header), the picker shows every letter and
// every shown column's whole caption.
TEST_F(CustomersTest, DroppedDownThePickerShowsEveryLetterAndWholeCaptions) {
    const QSize designedSizes[] = {{300, 250}, {420, 300}, {300, 400}};
    for (const QSize designed : designedSizes) {
        SCOPED_TRACE(std::to_string(designed.width()) + " x " + std::to_string(designed.height()));
        QWidget host;
        host.resize(320, 40);
        // The edit is a child of the host, which deletes it at the end of each pass; every size
        // therefore starts with a new edit and picker.
        auto* edit = new TPopupEdit(&host);
        TCustomerSelectPage* picker = AttachCustomerPicker(edit);
        edit->SetPopupSize(designed);
        ASSERT_TRUE(ShowAndActivate(host));
        picker->ShowLetter("h");
        WaitForBackgroundWork();
        edit->DropDown();
        // Lets the waiting layout and resize events run; positions read before that could still be
        // those from before the drop-down.
        QApplication::processEvents();
        const QWidget* letters = picker->findChild<QScrollArea*>(QStringLiteral("ButtonScrollBox"))->viewport();
        for (const QToolButton* button : picker->LetterButtons()) {
            // The button's rectangle in the viewport's coordinates. A button that can be reached
            // only by scrolling lies partly or wholly outside the viewport and fails. The second
            // check, against the popup, catches a viewport that itself reaches past the popup's
            // edge.
            const QRect inSight(button->mapTo(letters, QPoint(0, 0)), button->size());
            EXPECT_TRUE(letters->rect().contains(inSight)) << S(button->text());
            EXPECT_TRUE(
                edit->Popup()->rect().contains(QRect(button->mapTo(edit->Popup(), QPoint(0, 0)), button->size())))
                << S(button->text());
        }
        const QHeaderView* header = picker->CustomerTreeList()->header();
        // The style's header margin on both sides of the caption.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString caption = header->model()->headerData(section, Qt::Horizontal).toString();
            int needed = header->fontMetrics().horizontalAdvance(caption) + margin;
            // The sorted column also has to hold the arrow and one more margin. With a header
            // margin of 4 and an arrow of 12, a caption 60 wide needs 60 + 8 = 68, or 68 + 12 + 4
            // = 84 when its column is the sorted one.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin / 2;
            EXPECT_GE(header->sectionSize(section), needed) << S(caption);
        }
        // Named by height because the three heights differ, while the width 300 occurs twice and
        // would overwrite a picture.
        SaveWidgetShot(*edit->Popup(), "customer-picker-dropped-" + std::to_string(designed.height()));
        edit->ClosePopup();
    }
}

TEST_F(CustomersTest, CustomersPageShowsTheALetter) {
    TCustomersPage page;
    page.resize(900, 520);
    // Activating the page is all the test does: the page itself chooses the letter A and, once the
    // list is there, selects a customer.
    page.PageActivated();
    WaitForBackgroundWork();
    EXPECT_EQ(S(page.CustomerSelect()->PressedLetter()), "A");
    EXPECT_NE(page.CustomerSelect()->GetSelectedCustomer(), nullptr);
    SaveWidgetShot(page, "customers-page-letter-a");
}

TEST_F(CustomersTest, EditorBuildsTheNamesAndEnablesOkOnlyAfterAChange) {
    // The values of NameFormat as the cases below show them: 1 builds "Jones, Jill", 0 builds
    // "Jill Jones", and -1 means the user is still to be asked.
    Settings().WriteInteger("NameFormat", 1);
    TCreateCustomerForm editor;
    editor.PrepareNewCustomer();
    EXPECT_FALSE(editor.OkButton()->isEnabled());
    EXPECT_EQ(S(editor.HeaderTitle()), "Create a New Customer");
    editor.FirstNameEdit()->setText("Jill");
    EXPECT_TRUE(editor.OkButton()->isEnabled());
    editor.LastNameEdit()->setText("Jones");
    editor.LastNameValidated();
    // Only the customer name follows the format. The contact, the billing address and the name on
    // the card take "Jill Jones" in either case, and the address ends with a line break.
    EXPECT_EQ(S(editor.CustomerNameEdit()->text()), "Jones, Jill");
    EXPECT_EQ(S(editor.ContactEdit()->text()), "Jill Jones");
    EXPECT_EQ(S(editor.BillingAddressMemo()->toPlainText()), "Jill Jones\n");
    editor.CardNumberValidated();
    EXPECT_EQ(S(editor.CardNameEdit()->text()), "Jill Jones");
    // The e-mail address is a link for the mail program.
    auto* email = qobject_cast<THyperlinkEdit*>(editor.EmailEdit());
    ASSERT_NE(email, nullptr);
    email->setText("jill@example.com");
    EXPECT_EQ(email->Link(), QUrl("mailto:jill@example.com"));
    EXPECT_TRUE(email->OpenAction()->isEnabled());

    // While the format is -1 it is asked on Ok, not on leaving the last name
    // (the next keys go on into the form); the answer is kept when the box
    // is ticked, and a name the user typed himself is not asked about.
    struct TCase {
        int Answer;
        bool Remember;
        const char* TypedName; // empty: the built one kept
        const char* Saved;
        std::size_t Questions;
    };
    // Traced: No gives "Jones, Jill" and Yes gives "Jill Jones", each after one question. A typed
    // "Jill's Garage" differs from the built name, so nothing is asked. Yes with the box ticked
    // also stores the format.
    for (const TCase& c :
         {TCase{mrNo, false, "", "Jones, Jill", 1}, TCase{mrYes, false, "", "Jill Jones", 1},
          TCase{mrNo, false, "Jill's Garage", "Jill's Garage", 0}, TCase{mrYes, true, "", "Jill Jones", 1}}) {
        // Written again for each case: the test started with 1, and a remembered answer would keep
        // a later case from asking.
        Settings().WriteInteger("NameFormat", -1);
        // Takes the dialogs and gives the prepared answer, so nothing waits for a user. A new one
        // per case makes Shown() count from zero.
        TTaskDialogRecorder dialogs;
        dialogs.Answer(c.Answer, c.Remember);
        TCreateCustomerForm second;
        second.FirstNameEdit()->setText("Jill");
        second.LastNameEdit()->setText("Jones");
        second.LastNameValidated();
        EXPECT_TRUE(dialogs.Shown().empty()) << "nothing asked on leaving the field";
        // Until the question is answered the name stands in the first-name-first form, so the
        // field is never left empty.
        EXPECT_EQ(S(second.CustomerNameEdit()->text()), "Jill Jones");
        if (*c.TypedName)
            second.CustomerNameEdit()->setText(c.TypedName);
        second.AskPendingNameFormat();
        EXPECT_EQ(S(second.CustomerNameEdit()->text()), c.Saved);
        ASSERT_EQ(dialogs.Shown().size(), c.Questions) << c.Saved;
        if (c.Questions > 0) {
            EXPECT_EQ(dialogs.Shown()[0].Options.MainInstruction, "Formatting customer names");
        }
        // Only the ticked box changes the setting: Yes is kept as 0, the "Jill Jones" form. In the
        // other cases the -1 stays and the next customer is asked about again.
        EXPECT_EQ(Settings().ReadInteger("NameFormat", -1), c.Remember ? 0 : -1);
        second.AskPendingNameFormat();
        EXPECT_EQ(dialogs.Shown().size(), c.Questions) << "asked once per built name";
    }

    for (int page = 0; page < 3; ++page) {
        editor.Pages()->setCurrentIndex(page);
        editor.resize(560, 500);
        SaveWidgetShot(editor, "customer-editor-page-" + std::to_string(page + 1));
    }
}

TEST_F(CustomersTest, TabWalksTheNameFromLeftToRightAndOn) {
    TCreateCustomerForm editor;
    editor.PrepareNewCustomer();
    std::vector<std::string> order;
    // Qt's focus chain is a ring of all the window's widgets, including those that take no focus
    // and unnamed inner ones. Both kinds are passed over, which leaves the named fields; the loop
    // ends only because the ring holds at least one of them.
    const auto named = [&](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || next->objectName().isEmpty())
            next = next->nextInFocusChain();
        return next;
    };
    QWidget* at = editor.findChild<QWidget*>("PrefixEdit");
    ASSERT_NE(at, nullptr);
    // Each name is noted before moving on, so the five steps record the starting field and the
    // four after it.
    for (int step = 0; step < 5; ++step) {
        order.push_back(S(at->objectName()));
        at = named(at);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"PrefixEdit", "FirstNameEdit", "InitialEdit", "LastNameEdit",
                                               "CustomerNameEdit"}));
}

// The header's picture is the editor's own, not the neutral tile an image
// index without a picture gets.
TEST_F(CustomersTest, TheEditorsHeaderShowsAPictureOfItsOwn) {
    TCreateCustomerForm editor;
    const auto* image = editor.findChild<QLabel*>(QStringLiteral("HeaderImage"));
    ASSERT_NE(image, nullptr);
    const QPixmap shown = image->pixmap();
    ASSERT_FALSE(shown.isNull());
    // The comparison needs an index that has no picture. If the last index is ever given one, this
    // stops the test, since the tile painted below would no longer be the neutral one.
    ASSERT_FALSE(HasAppImage(kAppImageCount - 1));
    const QImage neutral = PaintAppImage(kAppImageCount - 1, shown.width()).toImage();
    // Images of different formats compare as unequal whatever they show, so the header's picture
    // is first brought to the tile's format; otherwise the check would pass even for the neutral
    // tile.
    EXPECT_NE(shown.toImage().convertToFormat(neutral.format()), neutral);
}

TEST_F(CustomersTest, ANewCustomerIsSavedAnnouncedAndPlacedWhenItsLetterIsShown) {
    Settings().WriteInteger("NameFormat", 1);
    TCustomerSelectPage page;
    page.ShowLetter("A");
    WaitForBackgroundWork();
    TCreateCustomerForm editor;
    editor.PrepareNewCustomer();
    // Written before SaveNew builds the names: the second line must still be there after the save,
    // which shows that building them does not replace an address already entered.
    editor.BillingAddressMemo()->setPlainText("Jill Jones\n12 Elm Street");
    // Stored in whole cents: 1234.567 becomes 1234.57 and is saved as 123457. The year 9 below is
    // saved as 2009.
    editor.CreditLimitEdit()->setValue(1234.567);
    editor.YearEdit()->setValue(9);
    editor.MonthEdit()->setValue(4);
    editor.CardNumberEdit()->setText("4111111111111111");
    SaveNew(editor, "Jill", "Jones");
    // Without a saved customer the checks below would only add failures that follow from the
    // first.
    if (HasFailure())
        return;

    const TibqCustomer& saved = editor.Saver().Component();
    EXPECT_EQ(saved.CustomerName, "Jones, Jill");
    EXPECT_FALSE(saved.CustomerId.empty());
    EXPECT_EQ(saved.CreditLimit, 123457);
    EXPECT_EQ(saved.CreditCardExpYear, 2009);
    // The component keeps an address as one aggregate; SetAggregate takes it apart into lines. A
    // memo of two lines must leave the third and fourth empty.
    TibqAddress billing;
    billing.SetAggregate(saved.BillingAddress);
    EXPECT_EQ(billing.Line1, "Jill Jones");
    EXPECT_EQ(billing.Line2, "12 Elm Street");
    EXPECT_EQ(billing.Line3, "");
    EXPECT_EQ(billing.Line4, "");
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), std::make_pair(kMsgCustomerAdded, std::string("Jones, Jill")));

    // In the package.
    TibqCustomer read;
    // The connection string has to be set before GetByListId, as this component is new and knows
    // no package yet.
    read.QBConnectionString = Door().GetQBConnection().ConnectionString();
    read.GetByListId(saved.CustomerId);
    EXPECT_EQ(read.CustomerName, "Jones, Jill");
    EXPECT_EQ(read.CreditCardNumber, "4111111111111111");

    // Shown A: not placed; J shows it from the cache.
    EXPECT_FALSE(ModelOf(page).RowOfId(saved.CustomerId).isValid());
    page.ShowLetter("J");
    WaitForBackgroundWork();
    EXPECT_TRUE(ModelOf(page).RowOfId(saved.CustomerId).isValid());
    // A save ends the modified state, though this editor object still holds the customer's data.
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(CustomersTest, ExpiryYearsAndTheDuplicateNameWarning) {
    Settings().WriteInteger("NameFormat", 0);
    struct TCase {
        int Typed;
        int Saved;
        const char* Last;
    };
    // A short year counts from 2000, so 9 becomes 2009; a full one such as 1999 stays; 0 stays 0
    // and does not become 2000. The last names differ because a second customer of the same name
    // would be refused.
    for (const TCase& c : {TCase{9, 2009, "Nine"}, TCase{1999, 1999, "Ninetynine"}, TCase{0, 0, "Zero"}}) {
        TCreateCustomerForm editor;
        editor.YearEdit()->setValue(c.Typed);
        SaveNew(editor, "Year", c.Last);
        EXPECT_EQ(editor.Saver().Component().CreditCardExpYear, c.Saved) << c.Typed;
    }

    TTaskDialogRecorder dialogs;
    // "Year Nine" was saved by the first case above, so the package refuses this one. SaveNew
    // cannot be used here, as it demands that Ok succeeds.
    TCreateCustomerForm duplicate;
    duplicate.FirstNameEdit()->setText("Year");
    duplicate.LastNameEdit()->setText("Nine");
    duplicate.LastNameValidated();
    duplicate.PhoneEdit()->setText("555-0100");
    EXPECT_FALSE(duplicate.OkActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content, "The customer \"Year Nine\" already exists in QuickBooks.");
    // The window keeps its data.
    EXPECT_EQ(S(duplicate.CustomerNameEdit()->text()), "Year Nine");
    EXPECT_EQ(S(duplicate.PhoneEdit()->text()), "555-0100");
    EXPECT_TRUE(duplicate.IsModified());

    // Empties the record, so that the count of one below belongs to the nameless customer alone.
    dialogs.Clear();
    TCreateCustomerForm nameless;
    nameless.PhoneEdit()->setText("555-0101");
    EXPECT_FALSE(nameless.OkActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content, "You must specify a customer name.");
}

TEST_F(CustomersTest, ChangingOnlyThePaymentMethodSendsTheUpdateTheRawChangeAndTheMessage) {
    // The combo box is later given the name of the second method, so the list is filled first and
    // must hold at least two.
    Door().PopulatePaymentMethods();
    TQBPaymentMethodList& methods = *Door().GetPaymentMethods();
    ASSERT_GE(methods.GetCount(), 2);
    TCustomerSelectPage page;
    page.ShowLetter("B");
    WaitForBackgroundWork();
    page.SelectCustomerById(kBrightwater);
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);

    TCreateCustomerForm editor;
    editor.LoadCustomer(*page.GetSelectedCustomer());
    EXPECT_EQ(S(editor.HeaderTitle()), "Edit Customer Details");
    EXPECT_FALSE(editor.IsModified());
    // The stored card number shows masked.
    EXPECT_EQ(editor.CardNumberEdit()->text().contains(QStringLiteral("xxxx")) ||
                  editor.CardNumberEdit()->text().isEmpty(),
              true);

    // Cleared after loading, so that only what the save sends and announces is counted.
    ClearRequests();
    messages_.clear();
    editor.PaymentMethodComboBox()->setEditText(Q(methods.GetItem(1)->Name));
    ASSERT_TRUE(editor.OkActionExecute());
    const auto requests = Requests();
    // The save sends two changes: the customer's ordinary update, then a raw request that carries
    // only the payment method. The order counts, because the second needs the edit sequence the
    // first one returned.
    ASSERT_EQ(std::count(requests.begin(), requests.end(), "CustomerModRq"), 2) << requests.size();
    const auto texts = RequestTexts("CustomerModRq");
    const std::string raw = texts.back();
    // The whole request as sent, its declaration without the common envelope's
    // space; the edit sequence is the one the kit's update just returned, and
    // the message-set id the one the kit added for sending once.
    const std::size_t sequenceAt = raw.find("<EditSequence>") + 14;
    const std::string sequence = raw.substr(sequenceAt, raw.find("</EditSequence>") - sequenceAt);
    EXPECT_FALSE(sequence.empty());
    // The message-set id differs from one sending to the next and is cut out; all the rest is
    // compared character by character.
    const std::string sent = std::regex_replace(raw, std::regex(" newMessageSetID=\"[^\"]*\""), "");
    EXPECT_EQ(sent, "<?xml version=\"1.0\"?><?qbxml version=\"3.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
                    "<CustomerModRq><CustomerMod><ListID>" +
                        std::string(kBrightwater) + "</ListID><EditSequence>" + sequence +
                        "</EditSequence><PreferredPaymentMethodRef><ListID>" + methods.GetItem(1)->ListID +
                        "</ListID></PreferredPaymentMethodRef></CustomerMod></CustomerModRq></QBXMLMsgsRq></QBXML>");
    // Two requests, but one announcement: listeners hear of the save once.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, kMsgCustomerChanged);
    // The package holds the new method.
    TibqCustomer read;
    read.QBConnectionString = Door().GetQBConnection().ConnectionString();
    read.GetByListId(kBrightwater);
    // The method's id is read by its path in the package's raw answer, which TibqCustomer hands on
    // as an aggregate.
    TibqQBObject reader;
    reader.SetQBResponseAggregate(read.QBResponseAggregate());
    EXPECT_EQ(reader.GetXPathValue("/CustomerRet/PreferredPaymentMethodRef/ListID"), methods.GetItem(1)->ListID);
}

TEST_F(CustomersTest, TheShownLetterTakesItsOwnAddedCustomersFromTheMessage) {
    Settings().WriteInteger("NameFormat", 0);
    TCustomerSelectPage page;
    page.ShowLetter("Q");
    WaitForBackgroundWork();
    TCreateCustomerForm editor;
    // "=" and a line break in a name stay in the name.
    editor.PrefixEdit()->setText("Dr.\nFirstName=Eve");
    SaveNew(editor, "Quentin", "Q=Xu");
    if (HasFailure())
        return;
    const std::string id = editor.Saver().CustomerId();
    // The letter was not shown again after the save: the row is there because the message brought
    // it. "Quentin Q=Xu" belongs to Q, since the prefix is no part of the customer name.
    EXPECT_TRUE(ModelOf(page).RowOfId(id).isValid());
    TibqCustomer read;
    read.QBConnectionString = Door().GetQBConnection().ConnectionString();
    read.GetByListId(id);
    // The prefix holds a line that looks like a FirstName entry, and the last name an equals sign.
    // Neither may be read as structure: the first name must not turn into Eve, nor the last name
    // be cut at its "=".
    EXPECT_EQ(read.Config("FirstName"), "Quentin");
    EXPECT_EQ(read.Config("LastName"), "Q=Xu");

    // A change that moves the name to another letter leaves the tree alone.
    TCreateCustomerForm rename;
    rename.LoadCustomer(*AccountingSession().GetCustomerCache()->FindCustomer(id));
    rename.CustomerNameEdit()->setText("Zed Xu");
    ASSERT_TRUE(rename.OkActionExecute());
    // The row stays in the Q tree under its old name; the renamed customer is neither removed nor
    // relabelled there by the message.
    EXPECT_EQ(S(ModelOf(page).RowOfId(id).siblingAtColumn(TCustomerSelectPage::CustomerNameColumn).data().toString()),
              "Quentin Q=Xu");
}

TEST_F(CustomersTest, TypedPickerTextSendsTheEntryOfThatNameOrNothing) {
    TCustomerSelectPage page;
    page.ShowLetter("B");
    WaitForBackgroundWork();
    page.SelectCustomerById(kBrightwater);
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);
    struct TCase {
        const char* Typed;
        const char* Saved; // nullptr: the stored rep stays
    };
    std::string stored;
    // The cases build on each other: "rd" stores the first rep, "zz" matches none and must keep
    // exactly that one, and "CJ" then replaces it.
    for (const TCase& c :
         {TCase{"rd", "80000042-1262001302"}, TCase{"zz", nullptr}, TCase{"CJ", "80000041-1262001301"}}) {
        TCreateCustomerForm editor;
        editor.LoadCustomer(*page.GetSelectedCustomer());
        if (stored.empty())
            stored = editor.Saver().Component().SalesRepId;
        // Typed key by key after clearing, as a user would, because the picker has to find its
        // entry from the typed text.
        editor.SalesRepPopupEdit()->Edit()->clear();
        QTest::keyClicks(editor.SalesRepPopupEdit()->Edit(), c.Typed);
        ASSERT_TRUE(editor.OkActionExecute()) << c.Typed;
        TibqCustomer read;
        read.QBConnectionString = Door().GetQBConnection().ConnectionString();
        read.GetByListId(kBrightwater);
        EXPECT_EQ(read.SalesRepId, c.Saved ? std::string(c.Saved) : stored) << c.Typed;
        stored = read.SalesRepId;
    }
}

// Enter in a picker of a new customer takes what was typed there and adds
// no customer (what was typed is kept for OK); Enter in a plain field is
// the editor's OK.
TEST_F(CustomersTest, EnterInTheNewCustomersPickersAddsNoCustomer) {
    // The lambdas capture nothing and so convert to plain function pointers; the return type is
    // spelled out because the fields are of different classes.
    const struct {
        const char* Field;
        QWidget* (*Edit)(TCreateCustomerForm&);
        const char* Typed;
        bool Adds;
    } cases[] = {
        {"sales tax", [](TCreateCustomerForm& f) -> QWidget* { return f.SalesTaxPopupEdit()->Edit(); }, "IL State",
         false},
        {"sales rep", [](TCreateCustomerForm& f) -> QWidget* { return f.SalesRepPopupEdit()->Edit(); }, "rd", false},
        {"tax code", [](TCreateCustomerForm& f) -> QWidget* { return f.TaxCodePopupEdit()->Edit(); }, "Non", false},
        {"phone", [](TCreateCustomerForm& f) -> QWidget* { return f.PhoneEdit(); }, "555-0100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        TCreateCustomerForm editor;
        editor.FirstNameEdit()->setText(QStringLiteral("Enter"));
        editor.LastNameEdit()->setText(QString::fromUtf8(c.Field));
        editor.LastNameValidated();
        // Focus and key presses need a shown, active window. The loop below also brings up the tab
        // page the field is on, since a field on a hidden page cannot take the focus.
        ASSERT_TRUE(ShowAndActivate(editor));
        QWidget* field = c.Edit(editor);
        auto* pages = editor.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        for (int page = 0; page < pages->count(); ++page)
            if (pages->widget(page)->isAncestorOf(field))
                pages->setCurrentIndex(page);
        ClearRequests();
        field->setFocus();
        QTest::keyClicks(field, QString::fromUtf8(c.Typed));
        QTest::keyClick(field, Qt::Key_Return);
        // The phone field is the counter-check: there Enter does send one add and closes the
        // window. Without it, the zeros for the pickers could simply mean that Enter never
        // arrived.
        EXPECT_EQ(RequestTexts("CustomerAddRq").size(), c.Adds ? 1u : 0u) << testing::PrintToString(Requests());
        EXPECT_EQ(editor.isVisible(), !c.Adds);
        if (!c.Adds) {
            EXPECT_EQ(S(static_cast<QLineEdit*>(field)->text()), c.Typed) << "what was typed stays";
        }
        editor.hide();
    }
}

TEST_F(CustomersTest, TheTaxItemCanBeSetToAnItemAndBackToASalesTaxGroup) {
    TCustomerSelectPage page;
    page.ShowLetter("B");
    WaitForBackgroundWork();
    page.SelectCustomerById(kBrightwater);
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);
    const std::string illinoisState = "80000E01-1251000001";
    // First a single item, then back to a group: both are stored in the same TaxItemId, and the
    // second case starts from what the first one saved.
    for (const auto& [typed, saved] : {std::pair<const char*, std::string>{"IL State", illinoisState},
                                       std::pair<const char*, std::string>{"Springfield", kSpringfieldTax}}) {
        TCreateCustomerForm editor;
        editor.LoadCustomer(*page.GetSelectedCustomer());
        editor.SalesTaxPopupEdit()->Edit()->clear();
        QTest::keyClicks(editor.SalesTaxPopupEdit()->Edit(), typed);
        ASSERT_TRUE(editor.OkActionExecute()) << typed;
        TibqCustomer read;
        read.QBConnectionString = Door().GetQBConnection().ConnectionString();
        read.GetByListId(kBrightwater);
        EXPECT_EQ(read.TaxItemId, saved) << typed;
    }
}

// Ok on an edit keeps what the user did not change: a customer edited in
// another field keeps its city, state, ZIP code and country; a changed
// street keeps the city line as read; a new city line in the shape shown
// goes into those fields. The balance, which no save writes, takes no keys.
TEST_F(CustomersTest, AnEditKeepsTheAddressTheUserDidNotChange) {
    const std::string adams = "80001000-1270000000"; // Adams, Aaron of Chatham, IL 62701
    TCustomerSelectPage page;
    page.ShowLetter("A");
    WaitForBackgroundWork();
    page.SelectCustomerById(adams);
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);
    // Gives the memo text and the separate fields together. The text alone would look the same if
    // the city line had been stored as a plain address line with the fields left empty.
    const auto storedBilling = [&] {
        TibqCustomer read;
        read.QBConnectionString = Door().GetQBConnection().ConnectionString();
        read.GetByListId(adams);
        TibqAddress address;
        address.SetAggregate(read.BillingAddress);
        return AddressMemoText(address) + " | " + address.City + "/" + address.State + "/" + address.PostalCode + "/" +
               address.Country;
    };
    ASSERT_EQ(storedBilling(), "Aaron Adams\n100 Monroe Street\nChatham, IL 62701\nUS | Chatham/IL/62701/US");

    struct TCase {
        const char* Step;
        std::function<void(TCreateCustomerForm&)> Edit;
        const char* Stored;
    };
    // Each case starts from what the one before stored: the third still expects "12 Oak Street"
    // from the second.
    const TCase cases[] = {
        {"an Alt. Phone typed",
         [](TCreateCustomerForm& editor) {
             QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("AltPhoneEdit")), "217 555 0142");
         },
         "Aaron Adams\n100 Monroe Street\nChatham, IL 62701\nUS | Chatham/IL/62701/US"},
        {"the street changed",
         [](TCreateCustomerForm& editor) {
             editor.BillingAddressMemo()->setPlainText(
                 editor.BillingAddressMemo()->toPlainText().replace(QStringLiteral("100 Monroe"), "12 Oak"));
         },
         "Aaron Adams\n12 Oak Street\nChatham, IL 62701\nUS | Chatham/IL/62701/US"},
        {"a new city line",
         [](TCreateCustomerForm& editor) {
             editor.BillingAddressMemo()->setPlainText(editor.BillingAddressMemo()->toPlainText().replace(
                 QStringLiteral("Chatham, IL 62701"), "Springfield, IL 62704"));
         },
         "Aaron Adams\n12 Oak Street\nSpringfield, IL 62704\nUS | Springfield/IL/62704/US"},
    };
    for (const TCase& c : cases) {
        TCreateCustomerForm editor;
        editor.LoadCustomer(*page.GetSelectedCustomer());
        c.Edit(editor);
        ASSERT_TRUE(editor.IsModified()) << c.Step;
        ASSERT_TRUE(editor.OkActionExecute()) << c.Step;
        EXPECT_EQ(storedBilling(), c.Stored) << c.Step;
    }

    TCreateCustomerForm editor;
    editor.LoadCustomer(*page.GetSelectedCustomer());
    EXPECT_TRUE(editor.OpeningBalanceEdit()->isReadOnly());
    const double balance = editor.OpeningBalanceEdit()->value();
    editor.OpeningBalanceEdit()->setFocus();
    QTest::keyClicks(editor.OpeningBalanceEdit(), "99");
    // The values may be compared exactly, since a refused key leaves the same number in place. The
    // field takes focus, yet the editor must not count as modified.
    EXPECT_EQ(editor.OpeningBalanceEdit()->value(), balance);
    EXPECT_FALSE(editor.IsModified());
}

// A credit limit the user did not touch goes back as the books hold it: a
// customer without one keeps none when another field is edited (the editor
// shows it as 0.00); one typed is stored, and kept by the next edit.
TEST_F(CustomersTest, AnEditKeepsTheCreditLimitTheUserDidNotChange) {
    const std::string baker = "80001001-1270000001"; // Baker, Aaron: no credit limit
    TCustomerSelectPage page;
    page.ShowLetter("B");
    WaitForBackgroundWork();
    page.SelectCustomerById(baker);
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);
    // No value means the customer has no limit, which is not the same as a limit of zero; the
    // editor shows 0.00 for both.
    const auto storedLimit = [&]() -> std::optional<TCents> {
        TibqCustomer read;
        read.QBConnectionString = Door().GetQBConnection().ConnectionString();
        read.GetByListId(baker);
        return read.CreditLimit;
    };
    ASSERT_FALSE(storedLimit());

    // Makes an edit step that types a text into the field of that name. The two pointers are
    // copied into the step, which is sound as long as string literals are passed.
    const auto type = [](const char* edit, const char* text) {
        return [edit, text](TCreateCustomerForm& editor) {
            QTest::keyClicks(editor.findChild<QLineEdit*>(QString::fromLatin1(edit)), QString::fromLatin1(text));
        };
    };
    const struct {
        const char* Step;
        std::function<void(TCreateCustomerForm&)> Edit;
        std::optional<TCents> Stored;
    } cases[] = {
        {"an Alt. Phone typed", type("AltPhoneEdit", "217 555 0142"), std::nullopt},
        {"a Fax typed", type("FaxEdit", "217 555 0143"), std::nullopt},
        {"a Contact typed", type("ContactEdit", " Jr"), std::nullopt},
        {"a limit typed",
         [](TCreateCustomerForm& editor) {
             // Selects the shown 0.00 so that the typed 250 replaces it; the limit is then stored
             // as 25000 cents.
             editor.CreditLimitEdit()->selectAll();
             QTest::keyClicks(editor.CreditLimitEdit(), "250");
         },
         25000},
        {"then the Fax again", type("FaxEdit", "9"), 25000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Step);
        TCreateCustomerForm editor;
        editor.LoadCustomer(*page.GetSelectedCustomer());
        EXPECT_EQ(editor.CreditLimitEdit()->value(), static_cast<double>(storedLimit().value_or(0)) / 100.0);
        c.Edit(editor);
        ASSERT_TRUE(editor.IsModified());
        ClearRequests();
        ASSERT_TRUE(editor.OkActionExecute());
        const std::vector<std::string> updates = RequestTexts("CustomerModRq");
        ASSERT_FALSE(updates.empty());
        // The first update must name the limit only when there is one. Sending the shown 0.00 for
        // a customer without a limit would store a limit of zero; in the last case the untouched
        // 25000 goes along with the new fax number.
        EXPECT_EQ(updates[0].find("CreditLimit") != std::string::npos, c.Stored.has_value()) << updates[0];
        EXPECT_EQ(storedLimit(), c.Stored);
    }
}

// A new customer's last line in the shape the editor shows is its city,
// state and ZIP code; a memo with more lines than an address keeps is
// refused with a word, nothing sent, the window keeping its data.
TEST_F(CustomersTest, ANewCustomersCityLineIsStoredAsItsFieldsAndNoLineIsDropped) {
    Settings().WriteInteger("NameFormat", 0);
    TCreateCustomerForm editor;
    editor.BillingAddressMemo()->setPlainText("Jill Jones\n12 Elm Street\nSpringfield, IL 62704");
    SaveNew(editor, "Jill", "Jones");
    if (HasFailure())
        return;
    TibqCustomer read;
    read.QBConnectionString = Door().GetQBConnection().ConnectionString();
    read.GetByListId(editor.Saver().CustomerId());
    TibqAddress billing;
    billing.SetAggregate(read.BillingAddress);
    // The memo's third line must not appear twice: it is stored as city, state and ZIP code, and
    // Line3 stays empty.
    EXPECT_EQ(billing.Line1 + "|" + billing.Line2 + "|" + billing.Line3, "Jill Jones|12 Elm Street|");
    EXPECT_EQ(billing.City + "|" + billing.State + "|" + billing.PostalCode, "Springfield|IL|62704");

    // Six lines, the last one without the comma and ZIP code of a city line.
    const QString tooLong = QStringLiteral("Ann Lee\nUnit 4\nBlock B\n9 Elm Court\nRear entrance\nSpringfield IL");
    TTaskDialogRecorder dialogs;
    TCreateCustomerForm overfull;
    overfull.ShippingAddressMemo()->setPlainText(tooLong);
    ClearRequests();
    overfull.FirstNameEdit()->setText("Ann");
    overfull.LastNameEdit()->setText("Lee");
    overfull.LastNameValidated();
    EXPECT_FALSE(overfull.OkActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content.rfind("The Ship To address has more than four lines", 0), 0u)
        << dialogs.Shown()[0].Options.Content;
    // The refusal comes before anything is sent, so no customer is left in the package with a
    // shortened address.
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(overfull.ShippingAddressMemo()->toPlainText(), tooLong);
    EXPECT_TRUE(overfull.IsModified());
}

TEST_F(CustomersTest, AnEditorThatCannotLoadIsNotShown) {
    TCustomerSelectPage page;
    page.ShowLetter("B");
    WaitForBackgroundWork();
    TQBCustomerList& customers = Door().GetCustomerCache()->GetCacheForName("Bygone Customer")->Customers;
    // A customer that only the cache knows: the picker can show and select it, but the package has
    // no record of this id for the editor to load.
    TQBCustomer* ghost = customers.AddCustomer();
    ghost->ListID = "GHOST-1";
    ghost->Name = "Bygone Customer";
    customers.CustomerChanged(*ghost);
    page.PopulateCustomers();
    page.SelectCustomerById("GHOST-1");
    ASSERT_NE(page.GetSelectedCustomer(), nullptr);
    // Set up before EditCustomer, so that the report of the failed load is recorded and does not
    // wait for a user.
    TTaskDialogRecorder dialogs;
    page.EditCustomer(); // returns at once: no editor is shown
    ASSERT_EQ(dialogs.Shown().size(), 1u);
}

} // namespace
} // namespace torvane::test
