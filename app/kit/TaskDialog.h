#pragma once
// TTaskDialog: the program's task dialog. A title, a main instruction and
// content beside an icon; command links with notes or push buttons of our
// own; the common buttons (OK, Yes, No, Cancel, Retry, Abort, Ignore, Close);
// a verification check box; expandable information in the body or the
// footer; a footer with an icon; a coloured header band; and, shown without
// blocking, a running (marquee) progress bar.
//
// MessageDlg shows a plain message through the same dialog.
//
// Tests answer dialogs without showing them through the process-wide hook
// (SetTaskDialogHook, or TTaskDialogRecorder, which also records what each
// dialog showed).
#include <QColor>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace torvane {

// Dialog results (the values of the Windows dialog results).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrClose = 8;

enum class TTaskDialogIcon { None, Information, Warning, Error, Confirmation, Shield };

// Common buttons, as flags; each answers the result of the same name.
enum TTaskDialogCommonButton : unsigned {
    tcbNone = 0,
    tcbOk = 1,
    tcbYes = 2,
    tcbNo = 4,
    tcbCancel = 8,
    tcbRetry = 16,
    tcbClose = 32,
    tcbAbort = 64,
    tcbIgnore = 128,
};
using TTaskDialogCommonButtons = unsigned;

// A button of the dialog's own: a command link (caption and note) when the
// dialog uses command links, else a push button beside the common buttons.
struct TTaskDialogButton {
    std::string Caption;
    std::string Note;
    int Result = mrNone; // what Execute answers when it is chosen
    bool Default = false;
    bool Cancel = false; // chosen by Escape or by closing the window
};

// Everything a task dialog shows. Texts are UTF-8 and shown as written
// (SetLiteralText: plain text, within what a label may lay out; a message
// may carry a server's or a file's text), except the footer, where
// <a href="...">label</a> marks a link (opened in the browser; only http,
// https and mailto addresses).
struct TTaskDialogOptions {
    std::string Name; // object name of the dialog ("GDIPlusDialog")
    std::string Title;
    TTaskDialogIcon MainIcon = TTaskDialogIcon::None;
    std::string MainInstruction;
    std::string Content;
    bool CommandLinks = false;
    TTaskDialogCommonButtons CommonButtons = tcbOk;
    int DefaultButton = mrNone; // the default common button, by its result
    std::vector<TTaskDialogButton> Buttons;
    std::string VerificationText; // empty: no check box
    bool VerificationChecked = false;
    std::string ExpandedText; // empty: nothing to expand
    bool Expanded = false;    // shown expanded at first
    bool ExpandInFooter = false;
    std::string ExpandButtonCaption = "Show details";
    std::string CollapseButtonCaption = "Hide details";
    std::string Footer;
    TTaskDialogIcon FooterIcon = TTaskDialogIcon::None;
    std::string HeaderText; // empty: no header band
    TTaskDialogIcon HeaderIcon = TTaskDialogIcon::None;
    QColor HeaderColor = QColor(0x80, 0x00, 0x00);
    QColor HeaderEndColor = QColor(0xC0, 0x40, 0x40);
    QColor HeaderTextColor = Qt::white;
    bool ProgressMarquee = false; // a running progress bar
    bool TopMost = false;
    int Width = 0; // at least this many pixels wide; 0: automatic
};

class TTaskDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTaskDialog(QWidget* parent = nullptr);
    explicit TTaskDialog(const TTaskDialogOptions& options, QWidget* parent = nullptr);

    TTaskDialogOptions& Options() { return options_; }
    const TTaskDialogOptions& Options() const { return options_; }

    // Shows the dialog modally and answers the chosen button's result (the
    // cancel result when the window is closed). With a hook installed the
    // hook answers instead and nothing is shown.
    int Execute();
    // Shows the dialog without blocking (a progress dialog the program
    // closes with Close()). With a hook installed it is only recorded.
    void ShowModeless();
    void Close();

    // The last result and the verification box's state after Execute.
    int ModalResult() const { return modalResult_; }
    bool VerificationChecked() const { return options_.VerificationChecked; }
    void SetVerificationChecked(bool checked) { options_.VerificationChecked = checked; }

    // The result of closing the window: the custom cancel button's, else
    // Cancel, Close, No or OK when such a common button exists, else Cancel.
    int CancelResult() const;
    // The result of the default button: the custom default button's, else
    // DefaultButton when it names an existing button, else the first custom
    // button's, else the first common button's (OK before Yes, No, ...).
    int DefaultResult() const;

    // Builds the widgets from the options (done by Execute and ShowModeless;
    // public so tests can take a picture without running the dialog).
    void Build();

    void reject() override;

private:
    void Choose(int result);
    void SetExpanded(bool expanded);

    TTaskDialogOptions options_;
    int modalResult_ = mrNone;
    bool built_ = false;
    QCheckBox* verification_ = nullptr;
    QLabel* expandedLabel_ = nullptr;
    QToolButton* expandButton_ = nullptr;
};

// Answers a dialog in place of showing it: returns the result (and may set
// the dialog's verification state). Called for ShowModeless too, whose
// answer is ignored.
using TTaskDialogHook = std::function<int(TTaskDialog& dialog)>;
// Installs the hook (an empty one shows dialogs again); answers the old one.
TTaskDialogHook SetTaskDialogHook(TTaskDialogHook hook);
bool HasTaskDialogHook();

// For tests: while alive, answers every task dialog without showing it,
// from the queued answers or else with the dialog's default result, and
// records what each dialog showed.
class TTaskDialogRecorder {
public:
    struct TShown {
        TTaskDialogOptions Options;
        int Result = mrNone;
    };

    TTaskDialogRecorder();
    ~TTaskDialogRecorder();
    TTaskDialogRecorder(const TTaskDialogRecorder&) = delete;
    TTaskDialogRecorder& operator=(const TTaskDialogRecorder&) = delete;

    // Queues the answer for the next dialog (and its verification state).
    void Answer(int result, bool verificationChecked = false);
    const std::vector<TShown>& Shown() const { return shown_; }
    // Every dialog's content, main instruction and title in one list each.
    std::vector<std::string> Contents() const;
    void Clear() { shown_.clear(); }

private:
    struct TAnswer {
        int Result;
        bool Verification;
    };
    std::vector<TAnswer> answers_;
    std::vector<TShown> shown_;
    TTaskDialogHook previous_;
};

// Kinds of plain messages.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Shows Text with the icon and title of its kind ("Warning", "Error",
// "Information", "Confirm"; the application's name for mtCustom) and the
// given common buttons; answers the chosen button's result.
int MessageDlg(const std::string& text, TMsgDlgType type, TTaskDialogCommonButtons buttons, QWidget* parent = nullptr);
// An information message with an OK button.
void ShowInformation(const std::string& text, QWidget* parent = nullptr);
// An error message with an OK button.
void ShowError(const std::string& text, QWidget* parent = nullptr);
// A warning with an OK button.
void ShowWarning(const std::string& text, QWidget* parent = nullptr);
// A confirmation with Yes and No; true: Yes.
bool ConfirmYes(const std::string& question, QWidget* parent = nullptr);

} // namespace torvane
