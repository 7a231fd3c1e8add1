#pragma once
// What Qt built from bounded rich text (BoundedRichText.h), measured on the
// document itself rather than taken from the bound's own counts: the grids of
// its tables, how deep they nest, its pictures, its longest list, the font
// families its text asks for (beside Qt's own fixed-pitch one), the longest run of marks after a character,
// the blocks whose lines never wrap, the longest block, and a floor of the
// layout work the bound estimates (characters, blocks, runs of scripts, grid
// cells and pictures, each weighted by the tables around it as the bound
// weighs them).
// Used by the bound's tests and its fuzz target.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace torvane::test {

struct TRichTextDocumentMeasure {
    std::uint64_t GridCells = 0;
    int DeepestTables = 0;
    int Images = 0;
    int LongestList = 0;
    int FontFamilies = 0;
    // Marks (Unicode's categories Mn, Mc, Me, as Qt reads them) in a row.
    int LongestMarkRun = 0;
    // Blocks laid out without wrapping (preformatted, or nowrap).
    int UnwrappedBlocks = 0;
    int Blocks = 0;
    // Characters of the longest block (UTF-16 units, as the reader counts).
    int LongestBlock = 0;
    std::uint64_t WorkFloor = 0;
};

// Every element the bound counts as a block leaves the reader at most two
// (its own and the one its end begins), so a block beyond the first of the
// document (or of its table cell, whose work the cell's counts) weighs at
// least half of the bound's block.
inline constexpr std::uint64_t kBlockWorkFloor = 16;

// A change of script (or, among right-to-left letters, into or out of a
// number) within a block is a run Qt shapes on its own, which the bound
// prices as sixteen characters: half of that is the floor. Measured with
// Qt's own Unicode data, not the bound's tables.
inline constexpr std::uint64_t kScriptRunWorkFloor = 8;

inline int ScriptRunChanges(const QString& text) {
    int changes = 0;
    QChar::Script run = QChar::Script_Unknown;
    bool rightToLeft = false;
    bool number = false;
    for (const char32_t code : text.toUcs4()) {
        const QChar::Script script = QChar::script(code);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown) {
            const QChar::Direction direction = QChar::direction(code);
            if (rightToLeft && (direction == QChar::DirEN || direction == QChar::DirAN)) {
                changes += number ? 0 : 1;
                number = true;
            }
            continue;
        }
        changes += number || (run != QChar::Script_Unknown && script != run) ? 1 : 0;
        run = script;
        number = false;
        const QChar::Direction direction = QChar::direction(code);
        rightToLeft = direction == QChar::DirR || direction == QChar::DirAL;
    }
    return changes;
}

inline bool FirstBlockOfItsCell(const QTextDocument& document, const QTextBlock& block) {
    const auto* table = qobject_cast<const QTextTable*>(document.frameAt(block.position()));
    return table && table->cellAt(block.position()).firstPosition() == block.position();
}

inline int LongestMarkRun(const QString& text) {
    int longest = 0;
    int run = 0;
    for (const char32_t code : text.toUcs4()) {
        run = QChar::isMark(code) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

inline int TablesAround(const QTextFrame* frame) {
    int tables = 0;
    for (; frame; frame = frame->parentFrame())
        tables += qobject_cast<const QTextTable*>(frame) != nullptr;
    return tables;
}

inline void MeasureFrames(const QTextFrame* frame, TRichTextDocumentMeasure& measure) {
    for (const QTextFrame* child : frame->childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            const int around = TablesAround(frame);
            const auto cells = static_cast<std::uint64_t>(table->rows()) * static_cast<std::uint64_t>(table->columns());
            measure.GridCells += cells;
            measure.WorkFloor += (cells * 96) << around;
            measure.DeepestTables = std::max(measure.DeepestTables, around + 1);
        }
        MeasureFrames(child, measure);
    }
}

inline TRichTextDocumentMeasure MeasureRichTextDocument(const QTextDocument& document) {
    TRichTextDocumentMeasure measure;
    MeasureFrames(document.rootFrame(), measure);
    QSet<QString> families;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int around = TablesAround(document.frameAt(block.position()));
        measure.LongestMarkRun = std::max(measure.LongestMarkRun, LongestMarkRun(block.text()));
        measure.UnwrappedBlocks += block.blockFormat().nonBreakableLines() ? 1 : 0;
        measure.LongestBlock = std::max(measure.LongestBlock, block.length() - 1);
        if (measure.Blocks++ > 0 && !FirstBlockOfItsCell(document, block))
            measure.WorkFloor += kBlockWorkFloor << around;
        measure.WorkFloor += (static_cast<std::uint64_t>(ScriptRunChanges(block.text())) * kScriptRunWorkFloor)
                             << around;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            for (const QString& family : piece.charFormat().fontFamilies().toStringList())
                // Qt's own family of preformatted and code text, whatever
                // the text names.
                if (family.trimmed().toLower() != QLatin1String("monospace"))
                    families.insert(family.trimmed().toLower());
            if (piece.charFormat().isImageFormat()) {
                measure.Images += piece.length();
                measure.WorkFloor += (static_cast<std::uint64_t>(piece.length()) * 256) << around;
            } else {
                measure.WorkFloor += static_cast<std::uint64_t>(piece.length()) << around;
            }
        }
        if (const QTextList* list = block.textList())
            measure.LongestList = std::max(measure.LongestList, list->count());
    }
    measure.FontFamilies = static_cast<int>(families.size());
    return measure;
}

inline TRichTextDocumentMeasure MeasureRichTextDocument(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return MeasureRichTextDocument(document);
}

} // namespace torvane::test
