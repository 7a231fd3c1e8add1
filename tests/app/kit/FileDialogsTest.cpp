// Where the file dialogs open: the folder given when it is one, else the
// user's documents (else the home), never the program's working folder.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/kit/FileDialogs.h"
#include "platform/Paths.h"

using namespace torvane;

TEST(FileDialogs, TheyOpenInTheGivenFolderElseTheDocuments) {
    QTemporaryDir given;
    ASSERT_TRUE(given.isValid());
    EXPECT_EQ(StartFolder(given.path().toStdString()), given.path());
    const QString documents = QString::fromStdString(paths::DocumentsFolder());
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    for (const std::string& missing :
         {std::string(), given.path().toStdString() + "/no-such-folder", given.path().toStdString() + "/a-file.qbw"})
        EXPECT_EQ(StartFolder(missing), fallback) << missing;
}
