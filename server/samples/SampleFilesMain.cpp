// Makes the sample pictures and documents the seed names but the seed folder
// does not keep: a JPEG (or PNG) picture with its caption drawn in, or a
// three-page PDF with its caption and text on every page. Runs at build
// time:
//   torvane-sample-files --seed-dir <server/data/> --out-dir <server-samples/>
// A file already in the output folder is left as it is.
//
// The files are shared among worker processes, one a core (each started
// with "--part <k>/<n>" and making every n-th file from the k-th): in the
// instrumented build each large buffer the painting allocates costs a fresh
// mapping, so one process alone made the build wait most of a minute.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/tables/ContentTableRules.h"
#include "server/SampleFiles.h"
#include "server/ServerDatabase.h"

namespace {

using torvane::server::TSampleFile;

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr int kDocumentPages = 3;

// Passes the length along, so the text is taken whole and not only up to a first zero byte.
QString Text(const std::string& text) { return QString::fromUtf8(text.c_str(), static_cast<int>(text.size())); }

// Paints a gradient, a frame, the caption and the file name, then saves in the given format. The
// new QImage has undefined pixels; the gradient covers all of them, so it must be painted first.
bool MakePicture(const TSampleFile& file, const QString& path, const char* format) {
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, kPictureHeight);
    // The hue comes from the file name, so pictures tend to differ in colour. A hash of 725 gives
    // 725 % 360 = 5; both ends of the gradient use that hue, pale at the top and darker at the
    // bottom.
    const uint hash = qHash(Text(file.Name));
    background.setColorAt(0, QColor::fromHsv(static_cast<int>(hash % 360), 60, 235));
    background.setColorAt(1, QColor::fromHsv(static_cast<int>(hash % 360), 120, 150));
    painter.fillRect(picture.rect(), background);
    painter.setPen(QPen(QColor(40, 40, 40), 3));
    // drawRect draws its right and bottom lines one pixel beyond the rectangle, hence 13 there
    // against 12 at the left and top: the lines run at x = 12 and x = 627 of 0 to 639, 12 pixels
    // from either edge.
    painter.drawRect(picture.rect().adjusted(12, 12, -13, -13));
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(30, 30, -30, -160), Qt::AlignCenter | Qt::TextWordWrap,
                     Text(file.Caption));
    font.setPixelSize(18);
    font.setBold(false);
    painter.setFont(font);
    // The caption's area covers rows 30 to 319 and this one rows 330 to 449, so the two texts have
    // separate areas.
    painter.drawText(picture.rect().adjusted(30, kPictureHeight - 150, -30, -30), Qt::AlignCenter | Qt::TextWordWrap,
                     Text(file.Name) + QStringLiteral("\nSample picture of the stand-in content server"));
    // Painting must be finished before the image is saved.
    painter.end();
    return picture.save(path, format, 85);
}

bool MakeDocument(const TSampleFile& file, const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(Text(file.Caption));
    writer.setCreator(QStringLiteral("torvane-sample-files"));
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // At 96 units an inch, the 48 units taken off each side below are half an inch. The resolution
    // has to be set before the painter's viewport is read, as all positions are worked out from
    // it.
    writer.setResolution(96);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRect page = painter.viewport().adjusted(48, 48, -48, -48);
    for (int number = 1; number <= kDocumentPages; ++number) {
        // begin() has already opened the first page, so three pages need only two calls of
        // newPage().
        if (number > 1)
            writer.newPage();
        QFont font = painter.font();
        font.setPointSize(20);
        font.setBold(true);
        painter.setFont(font);
        const QRect title(page.left(), page.top(), page.width(), 90);
        painter.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Text(file.Caption));
        font.setPointSize(11);
        font.setBold(false);
        painter.setFont(font);
        const QString body =
            QStringLiteral("%1\n\nSection %2 of this sample document. The stand-in content server makes this file "
                           "so that every document the sample data names can be downloaded, previewed and "
                           "printed.\n\n1. Disconnect the battery before you start.\n2. Remove the trim panels "
                           "named in the vehicle's removal steps.\n3. Test every connection before the panels "
                           "go back.")
                .arg(Text(file.Name))
                .arg(number);
        // The body area is sized to end above the footer. With a page 900 units high it starts 105
        // below the top and is 740 high, so its last row is 844, and the footer starts at 875.
        painter.drawText(QRect(page.left(), title.bottom() + 16, page.width(), page.height() - 160),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body);
        painter.drawText(QRect(page.left(), page.bottom() - 24, page.width(), 24), Qt::AlignCenter,
                         QStringLiteral("Page %1 of %2").arg(number).arg(kDocumentPages));
    }
    // Ending the painter completes the PDF, so the file is whole when the caller goes on.
    return painter.end();
}

// Chooses the maker by the extension in lower case, so "PLAN.PDF" becomes a PDF too. Any other
// extension gets a text file holding the caption; its line break means that even an empty caption
// writes one byte and passes the > 0 test.
bool MakeFile(const TSampleFile& file, const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return MakePicture(file, path, "JPG");
    if (extension == QLatin1String("png"))
        return MakePicture(file, path, "PNG");
    if (extension == QLatin1String("pdf"))
        return MakeDocument(file, path);
    QFile text(path);
    return text.open(QIODevice::WriteOnly) && text.write((Text(file.Caption) + QLatin1Char('\n')).toUtf8()) > 0;
}

// A share of the files: those whose position in the list leaves Index when divided by Count. The
// defaults stand for the whole list.
struct TPart {
    int Index = 0;
    int Count = 1;
};

// "<k>/<n>" with 0 <= k < n; false for anything else.
bool ParsePart(const QString& text, TPart& part) {
    const QStringList fields = text.split(QLatin1Char('/'));
    if (fields.size() != 2)
        return false;
    bool indexOk = false;
    bool countOk = false;
    part.Index = fields[0].toInt(&indexOk);
    part.Count = fields[1].toInt(&countOk);
    // "2/4" passes, "4/4" and "0/0" do not. Count > 0 also keeps the remainder in MakePart from
    // dividing by zero. The part is overwritten even when the result is false, so use it only
    // after true.
    return indexOk && countOk && part.Count > 0 && part.Index >= 0 && part.Index < part.Count;
}

// Makes this process's share of the files; the process's exit code.
int MakePart(const QString& seedFolder, const QString& outFolder, const TPart& part) {
    try {
        torvane::RegisterContentTableRules();
        // Each worker has a scratch folder of its own for its database, so workers running side by
        // side do not share one. Declared before db, it is destroyed after it.
        QTemporaryDir scratch;
        torvane::server::TServerDatabase db(scratch.path().toStdString() + "/", seedFolder.toStdString() + "/");
        int made = 0;
        int index = -1;
        for (const TSampleFile& file : torvane::server::SeededSampleFiles(db)) {
            // The position is counted for every file before any is skipped, so all workers number
            // the list alike, provided they get it in the same order. Part 1 of 4 takes positions
            // 1, 5, 9 and so on.
            if (++index % part.Count != part.Index)
                continue;
            const QString kept = seedFolder + "/documents/" + Text(file.Folder) + "/" + Text(file.Name);
            const QString path = outFolder + "/" + Text(file.Folder) + "/" + Text(file.Name);
            if (QFileInfo::exists(kept) || QFileInfo::exists(path))
                continue;
            // Only a plain file name is accepted: a separator would lead to another folder, and a
            // leading dot covers "." and "..". Such an entry is passed over without failing the
            // run.
            if (file.Name.empty() || file.Name.find_first_of("/\\") != std::string::npos || file.Name.front() == '.')
                continue;
            // mkpath also succeeds when the folder exists, so several workers may ask for the same
            // one. If it cannot be made, writing the file fails below.
            QDir().mkpath(QFileInfo(path).path());
            if (!MakeFile(file, path)) {
                std::cerr << "torvane-sample-files: cannot write " << path.toStdString() << "\n";
                return 1;
            }
            ++made;
        }
        std::cout << "torvane-sample-files: made " << made << " files\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "torvane-sample-files: " << error.what() << "\n";
        return 1;
    }
}

// One worker a core, or fewer when $TORVANE_JOBS bounds the build's parallel
// steps.
int WorkerCount() {
    // At least one worker runs whatever the system reports. With 8 cores, TORVANE_JOBS=3 gives 3
    // workers, 16 gives 8, and 0 or a text that is no number leaves 8.
    int count = std::max(1, QThread::idealThreadCount());
    bool isNumber = false;
    const int jobs = qEnvironmentVariableIntValue("TORVANE_JOBS", &isNumber);
    if (isNumber && jobs > 0)
        count = std::min(count, jobs);
    return count;
}

// Starts the workers on the same folders and waits for all; fails when any
// worker fails, after every worker has ended.
int MakeInWorkers(const QString& program, const QString& seedFolder, const QString& outFolder) {
    const int count = WorkerCount();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int index = 0; index < count; ++index) {
        auto worker = std::make_unique<QProcess>();
        // The workers write straight to this process's output and error streams, so nothing has to
        // be read from them here.
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        // start() returns without waiting for the work, so the workers run side by side. The
        // --part argument makes the child do its share in main instead of starting workers again.
        worker->start(program, {QStringLiteral("--seed-dir"), seedFolder, QStringLiteral("--out-dir"), outFolder,
                                QStringLiteral("--part"), QStringLiteral("%1/%2").arg(index).arg(count)});
        workers.push_back(std::move(worker));
    }
    int status = 0;
    for (auto& worker : workers) {
        // Waits without a time limit. A failure is only noted and the loop goes on, because
        // leaving early would destroy the remaining QProcess objects and kill their workers.
        const bool ended = worker->waitForFinished(-1);
        if (!ended || worker->exitStatus() != QProcess::NormalExit || worker->exitCode() != 0) {
            // Reports only workers that did not start or could not be waited for; one that ran and
            // failed in MakePart has printed its own message.
            if (!ended || worker->error() == QProcess::FailedToStart)
                std::cerr << "torvane-sample-files: a worker did not run: " << worker->errorString().toStdString()
                          << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, which picks the platform then. The
    // offscreen one needs no display, as on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString seedFolder;
    QString outFolder;
    QString partText;
    const QStringList args = app.arguments();
    // Reads the arguments as pairs of option and value. Unknown pairs are ignored, as is a last
    // option without a value, and a repeated option keeps its last value.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seed-dir"))
            seedFolder = args[i + 1];
        else if (args[i] == QLatin1String("--out-dir"))
            outFolder = args[i + 1];
        else if (args[i] == QLatin1String("--part"))
            partText = args[i + 1];
    }
    TPart part;
    if (seedFolder.isEmpty() || outFolder.isEmpty() || (!partText.isEmpty() && !ParsePart(partText, part))) {
        std::cerr << "usage: torvane-sample-files --seed-dir <folder> --out-dir <folder> [--part <k>/<n>]\n";
        return 2;
    }
    // Without --part this process is the parent and only starts and awaits workers; with it, it is
    // a worker and makes files itself.
    if (partText.isEmpty())
        return MakeInWorkers(QCoreApplication::applicationFilePath(), seedFolder, outFolder);
    return MakePart(seedFolder, outFolder, part);
}
