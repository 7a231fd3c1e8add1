// Long texts in the views that show them, each with the window thread's
// longest block (WindowThreadBlocks.h) from the action until the thread has
// settled as its time, which must stay within 200 ms:
// - posts in a post frame, shown as the topic frame shows one and painted:
//   one paragraph of 1 MB, 4 MB and a remote call's frame (128 MiB), the
//   worst post the budget takes whole (one paragraph just within it),
//   paragraphs of both directions of writing and of two alphabets in turn
//   (the slowest texts known to lay out), and short lines the reader makes
//   a block of each (paragraph separators, lines kept by a style); "cut"
//   says whether the view said the rest is not shown;
// - text files in the preview page, opened and painted, then scrolled to
//   their end and painted: short lines past the page's most (their
//   beginning shown under a notice, "in_part" 1), the most lines the page
//   takes and lines of 16 KB of mixed writing; and HTML pages the budget
//   takes, of long paragraphs and of many;
// - the post editor filled with a quote of a long post (4 MB, a remote
//   call's frame, the texts slowest to lay out) or an edit of a post it
//   holds whole (the most lines, long paragraphs of prose, the costliest
//   lines of every kind known at the editor's work, lines of one script as
//   long as the forum takes, and the costliest screen), painted, then a
//   letter typed into its first line; "cut" says whether the editor said it
//   left the rest out;
// - a topic row of server texts of 1 MB (subject, author, forum, date, its
//   post's author) in the topic frame as a search shows it: its grid row,
//   the topic's header and its post, painted.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "community/core/PostEditorText.h"
#include "community/core/PostPage.h"
#include "community/core/hvCustomTopicList.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uPostEditing.h"
#include "community/fForumPost.h"
#include "community/fForumTopics.h"
#include "community/fThread.h"
#include "guide/fPreview.h"
#include "platform/Paths.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/HostileRichText.h"
#include "utils/PlainTextFit.h"
#include "utils/widgets/QtText.h"

namespace torvane {
namespace {

// The longest block as the iteration's time, the blocks together, the wall
// time until settled and the window thread's processor time (for figures on
// a loaded machine) as counters.
void Report(benchmark::State& state, const bench::TWindowThreadBlocks& blocks) {
    bench::ReportWindowThread(state, blocks);
    bench::AddAveragedCounter(state, "cpu_ms", blocks.CpuMs);
}

// Words of both directions of writing in turn, "begin" first, of about
// Bytes.
std::string BothDirections(std::size_t bytes) {
    std::string text = "begin ";
    while (text.size() < bytes)
        text += "ab \xD8\xB9\xD8\xB1 cd ";
    return text;
}

struct TLongPost {
    const char* Name;
    std::string Body;
};

const std::vector<TLongPost>& LongPosts() {
    static const std::vector<TLongPost> posts = [] {
        const TRichTextLimits limits;
        return std::vector<TLongPost>{
            {"one paragraph of 1 MB", test::OneParagraph(1000000)},
            {"one paragraph of 4 MB", test::OneParagraph(4000000)},
            {"one paragraph of 128 MiB", test::OneParagraph(std::size_t(128) << 20)},
            {"one paragraph within the budget", test::OneParagraph(limits.MaxLayoutWork - 4000)},
            {"one paragraph of mixed writing (1 MB)", BothDirections(1000000)},
            {"letters of two alphabets in turn (1 MB)", "begin " + test::RepeatText("a\xD0\xB6", 333333)},
            {"paragraph separators (256 KB)", test::ShortLines(256 << 10, "\xE2\x80\xA9")},
            {"short lines kept by a style (256 KB)",
             "<p style=\"white-space: pre-wrap\">" + test::ShortLines(256 << 10) + "</p>"},
        };
    }();
    return posts;
}

// A post shown in its frame: bound, read and laid out, painted, and
// whatever that set off.
void BM_LongPostInItsFrame(benchmark::State& state) {
    const TLongPost& long_ = LongPosts()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(long_.Name);
    ThvThread post;
    post.SetAuthor("mallory");
    post.SetCreateDate("3/14/2015 11:40:00 AM");
    post.SetBody(long_.Body);
    bool cut = false;
    for (auto _ : state) {
        QWidget window;
        window.resize(760, 600);
        auto* frame = new TThreadFrame(&window);
        frame->resize(740, 300);
        window.show();
        QApplication::processEvents();
        const bench::TWindowThreadBlocks blocks =
            bench::MeasureUntilShown([&] { frame->ShowThread(&post); }, [] { return true; },
                                     [&] { return frame->Viewer(); }, std::chrono::minutes(5), bench::TUntil::Settled);
        Report(state, blocks);
        cut = frame->Viewer()->document()->toPlainText().contains(kPostCutNotice);
    }
    state.counters["body_MB"] = static_cast<double>(long_.Body.size()) / 1e6;
    state.counters["cut"] = cut ? 1 : 0;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_LongPostInItsFrame)
    ->DenseRange(0, static_cast<int>(LongPosts().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Text files and pages for the preview page: the hostile text files, and
// pages of the long texts the budget takes (whole, or as their text).
struct TPreviewFile {
    std::string Name;
    std::string Path;
};

const std::vector<TPreviewFile>& PreviewFiles() {
    static const std::vector<TPreviewFile> files = [] {
        std::vector<TPreviewFile> made;
        const std::string folder = paths::DocumentsFolder() + "Long texts/";
        std::filesystem::create_directories(folder);
        const auto write = [&](const std::string& name, const std::string& content, const char* suffix) {
            made.push_back({name, folder + "file" + std::to_string(made.size()) + suffix});
            std::ofstream(made.back().Path, std::ios::binary) << content;
        };
        for (const test::THostileRichText& text : test::HostileTextFiles())
            write(text.Name, text.Html, ".txt");
        write("40,000 lines (880 KB)", test::RepeatText("Keep the bezel clips.\n", 40000), ".txt");
        // The page refuses a paragraph longer than 16,384 characters.
        const std::string paragraph = "<p>" + test::OneParagraph(16000) + "</p>";
        write("a page of paragraphs to the budget", test::RepeatText(paragraph, 18), ".html");
        write("a page of the most paragraphs the budget takes", test::RepeatText("<p>x</p>", 9000), ".html");
        return made;
    }();
    return files;
}

// A text file or page opened in the preview page and painted, then
// scrolled to its end and painted again, each until the window's thread has
// settled (a page's layout goes on in steps after its first paint).
void BM_TextFileInThePreview(benchmark::State& state) {
    const TPreviewFile& preview = PreviewFiles()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(preview.Name);
    const std::string& file = preview.Path;
    bool shown = false;
    bool part = false;
    for (auto _ : state) {
        TPreviewPage page;
        page.resize(900, 700);
        page.show();
        QApplication::processEvents();
        bench::TWindowThreadBlocks blocks =
            bench::MeasureUntilShown([&] { page.Navigate(file); }, [] { return true; }, [&] { return page.Browser(); },
                                     std::chrono::minutes(5), bench::TUntil::Settled);
        // A text file shown in part is its view under a notice.
        auto* view = qobject_cast<QAbstractScrollArea*>(page.Browser());
        if (!view && page.Browser())
            view = page.Browser()->findChild<QPlainTextEdit*>();
        shown = qobject_cast<QPlainTextEdit*>(view) || qobject_cast<QTextBrowser*>(view);
        part = page.Browser() && page.Browser()->objectName() == "PartlyShownText";
        if (shown) {
            const bench::TWindowThreadBlocks end = bench::MeasureUntilShown(
                [&] { view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum()); }, [] { return true; },
                [&] { return view; }, std::chrono::minutes(5), bench::TUntil::Settled);
            blocks.LongestMs = std::max(blocks.LongestMs, end.LongestMs);
            blocks.TotalMs += end.TotalMs;
            blocks.WallMs += end.WallMs;
            blocks.CpuMs += end.CpuMs;
            blocks.Count += end.Count;
        }
        Report(state, blocks);
    }
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    state.counters["shown"] = shown ? 1 : 0;
    state.counters["in_part"] = part ? 1 : 0;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_TextFileInThePreview)
    ->DenseRange(0, static_cast<int>(PreviewFiles().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

struct TEditorFill {
    std::string Name;
    std::string Body;
    // An edit, which takes the post whole; else a quote.
    bool Edit;
};

// A paragraph of prose of Chars characters.
std::string Prose(std::size_t chars) {
    return test::RepeatText("Disconnect the battery before removing the radio. ", int(chars / 50 + 1)).substr(0, chars);
}

// The body of the longest beginning of Text the editor holds (one more
// character would be refused): the costliest lines of a kind it lays out.
std::string AtTheEditorsWork(const std::string& text) {
    return EditTextToPostBody(text.substr(0, FitPlainText(text, PostEditorLines()).Bytes));
}

const std::vector<TEditorFill>& EditorFills() {
    static const std::vector<TEditorFill> fills = [] {
        const TPlainTextLimits caps = PostEditorLines();
        const std::string line = "Keep the bezel clips.";
        const std::string acute = "\xCC\x81";
        const std::string twoAlphabets = "a\xD0\xB6";
        const std::string marked = "begin a" + test::RepeatText(acute, 100000);
        std::vector<TEditorFill> made{
            {"a quote of one paragraph of 4 MB", test::OneParagraph(4000000), false},
            {"a quote of one paragraph of 128 MiB", test::OneParagraph(std::size_t(128) << 20), false},
            {"a quote of letters of two alphabets in turn (1 MB)", "begin " + test::RepeatText(twoAlphabets, 333333),
             false},
            {"a quote of 40,000 short lines", "begin" + test::RepeatText("<br>a", 40000), false},
            {"a quote of paragraph separators (256 KB)", test::ShortLines(256 << 10, "\xE2\x80\xA9"), false},
            {"an edit of the most lines the editor holds", test::RepeatText(line + "<br>", caps.MaxLines - 1) + line,
             true},
            {"an edit of a paragraph of 16,384 characters of prose", EditTextToPostBody(Prose(16384)), true},
            {"an edit of a paragraph of prose as long as the forum takes",
             EditTextToPostBody(Prose(kMaxForumPostBytes - 128)), true},
            {"an edit of prose at the editor's work", AtTheEditorsWork(Prose(1000000)), true},
        };
        // Lines of one script the editor holds whole, however long the
        // forum takes them: base64 (a break after each slash), emoji
        // without a blank, a separator, Japanese with Latin words.
        std::string base64;
        for (std::uint32_t seed = 1; base64.size() < 62000;) {
            seed = seed * 1103515245u + 12345u;
            base64 += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(seed >> 16) % 64];
        }
        const std::string japanese =
            "\xE3\x83\xA9\xE3\x82\xB8\xE3\x82\xAA\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8A\xE5\xA4\x96\xE3\x81"
            "\x99\xE5\x89\x8D\xE3\x81\xAB battery \xE3\x82\x92\xE5\xA4\x96\xE3\x81\x97\xE3\x81\xA6\xE3\x81\x8F"
            "\xE3\x81\xA0\xE3\x81\x95\xE3\x81\x84\xE3\x80\x82";
        for (const auto& [kind, text] : std::vector<std::pair<const char*, std::string>>{
                 {"one line of base64 (62,000 characters)", base64},
                 {"16,000 emoji without a blank", test::RepeatText("\xF0\x9F\x98\x80", 16000)},
                 {"a separator of 30,000 equals signs", std::string(30000, '=')},
                 {"a Japanese paragraph with Latin words (64 KiB)",
                  test::RepeatText(japanese, int((kMaxForumPostBytes - 128) / japanese.size()))},
             })
            made.push_back({std::string("an edit of ") + kind, EditTextToPostBody(text), true});
        // The costliest lines of each kind the editor holds whole.
        const std::vector<std::pair<const char*, std::string>> costly{
            {"a word", "begin " + std::string(1000000, 'w')},
            {"letters of two alphabets in turn in short words",
             "begin " + test::RepeatText(test::RepeatText(twoAlphabets, 4) + " ", 100000)},
            {"a word of letters of two alphabets in turn", "begin " + test::RepeatText(twoAlphabets, 100000)},
            {"digits among right-to-left letters", "begin " + test::RepeatText("1\xD8\xB9", 100000)},
            {"direction marks between letters", "begin " + test::RepeatText("a\xE2\x80\x8F", 100000)},
            {"Thai", "begin " + test::RepeatText("\xE0\xB8\x81\xE0\xB8\xB2\xE0\xB8\xA3", 100000)},
            {"a letter under marks", marked},
            {"short lines of letters under marks",
             "begin\n" + test::RepeatText("a" + test::RepeatText(acute, 300) + "\n", 1000)},
        };
        for (const auto& [kind, text] : costly)
            made.push_back({std::string("an edit of ") + kind + " at the editor's work", AtTheEditorsWork(text), true});
        // The costliest screen: lines at the work beyond their characters,
        // over a paragraph of prose at the work of a line, in sight at once.
        const std::string marks = marked.substr(0, FitPlainText(marked, PostEditorLines()).Bytes);
        const std::string prose = Prose(1000000);
        made.push_back({"an edit of a letter under marks over prose, each at the editor's work",
                        EditTextToPostBody(marks + "\n" + prose.substr(0, FitPlainText(prose, caps).Bytes)), true});
        return made;
    }();
    return fills;
}

// The post editor filled with a quote or an edit of a post, painted, and
// whatever that set off; then a letter typed at the beginning of its first
// line (which the editor lays out again), painted. The longest block of
// either is the time; "type_ms" the longest block of the typing, "work"
// the estimated work of the costliest line.
void BM_LongPostInTheEditor(benchmark::State& state) {
    const TEditorFill& fill = EditorFills()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(fill.Name);
    ThvTopic topic;
    topic.SetSubject("Re: kits");
    ThvThread post;
    post.SetAuthor("mallory");
    post.SetSubject("Re: kits");
    post.SetBody(fill.Body);
    // A refused edit asks the user; the benchmark has no one to answer.
    if (fill.Edit && EditEditorText(post).Cut) {
        state.SkipWithError("the editor does not hold this post whole");
        return;
    }
    bool cut = false;
    std::uint64_t work = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(760, 600);
        auto* frame = new TForumPostFrame(&window);
        frame->resize(740, 560);
        window.show();
        QApplication::processEvents();
        bench::TWindowThreadBlocks blocks = bench::MeasureUntilShown(
            [&] {
                if (fill.Edit)
                    frame->PrepareEdit(&post);
                else
                    frame->PrepareQuote(&topic, &post);
            },
            [] { return true; }, [&] { return frame->PostMemo(); }, std::chrono::minutes(5), bench::TUntil::Settled);
        const bench::TWindowThreadBlocks typed = bench::MeasureUntilShown(
            [&] {
                QTextCursor cursor = frame->PostMemo()->textCursor();
                cursor.setPosition(0);
                cursor.insertText("x");
            },
            [] { return true; }, [&] { return frame->PostMemo(); }, std::chrono::minutes(5), bench::TUntil::Settled);
        bench::AddAveragedCounter(state, "type_ms", typed.LongestMs);
        blocks.LongestMs = std::max(blocks.LongestMs, typed.LongestMs);
        blocks.TotalMs += typed.TotalMs;
        blocks.WallMs += typed.WallMs;
        blocks.CpuMs += typed.CpuMs;
        blocks.Count += typed.Count;
        Report(state, blocks);
        cut = !frame->NoticeLabel()->isHidden();
        work = FitPlainText(S(frame->PostMemo()->toPlainText()), PostEditorLines()).LineWork;
    }
    state.counters["body_MB"] = static_cast<double>(fill.Body.size()) / 1e6;
    state.counters["cut"] = cut ? 1 : 0;
    state.counters["work"] = static_cast<double>(work);
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_LongPostInTheEditor)
    ->DenseRange(0, static_cast<int>(EditorFills().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

struct TTopicRow {
    const char* Name;
    std::string Text;
};

const std::vector<TTopicRow>& TopicRows() {
    static const std::vector<TTopicRow> rows{
        {"texts of one paragraph of 1 MB", test::OneParagraph(1000000)},
        {"texts of letters of two alphabets in turn (1 MB)", "begin " + test::RepeatText("a\xD0\xB6", 333333)},
        {"texts of both directions of writing (1 MB)", BothDirections(1000000)},
        {"texts of one letter under marks (1 MB)", "begin a" + test::RepeatText("\xCC\x81", 500000)},
    };
    return rows;
}

// A search's one topic whose every text is the row's: its grid row, the
// focused topic's header and its post, shown in the topic frame and
// painted, and whatever that set off.
void BM_LongTopicRow(benchmark::State& state) {
    const TTopicRow& row = TopicRows()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(row.Name);
    ThvCustomTopicList found;
    {
        auto topic = std::make_unique<ThvTopic>();
        topic->SetTopicId(5001);
        topic->SetSubject(row.Text);
        topic->SetAuthor(row.Text);
        topic->SetForum(row.Text);
        topic->SetCreateDate(row.Text);
        auto post = std::make_unique<ThvThread>();
        post->SetAuthor(row.Text);
        post->SetCreateDate(row.Text);
        post->SetBody("begin: redo the learn with the key in the ignition.");
        topic->Threads().Add(std::move(post));
        found.Add(std::move(topic));
    }
    for (auto _ : state) {
        TForumTopicsFrame frame(nullptr);
        frame.resize(900, 700);
        frame.show();
        QApplication::processEvents();
        const bench::TWindowThreadBlocks blocks = bench::MeasureUntilShown(
            [&] { frame.ShowTopics(&found, "ab"); }, [&] { return frame.CurrentTopic() != nullptr; },
            [&] { return &frame; }, std::chrono::minutes(5), bench::TUntil::Settled);
        Report(state, blocks);
    }
    state.counters["text_MB"] = static_cast<double>(row.Text.size()) / 1e6;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_LongTopicRow)
    ->DenseRange(0, static_cast<int>(TopicRows().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane
