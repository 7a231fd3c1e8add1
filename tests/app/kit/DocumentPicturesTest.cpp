// Decoding pictures from outside within bounds: the size decoded at (the
// wanted box, never enlarged, at most MaxPixels), refusals, and the bytes
// taken from the page's budget before decoding.
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "app/kit/BoundedPicture.h"

namespace torvane {
namespace {

QByteArray Encoded(QSize size, const char* format) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (qstrcmp(format, "BMP") == 0)
        picture = picture.convertToFormat(QImage::Format_Mono);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

TEST(DocumentPictures, APictureIsDecodedAtTheWantedSizeAndNeverPastTheLimit) {
    const struct {
        const char* Format;
        QSize Natural;
        QSize Wanted;
        qint64 MaxPixels;
        QSize Decoded; // 0 x 0: refused
    } cases[] = {
        {"PNG", {400, 200}, {}, 1'000'000, {400, 200}},
        {"PNG", {400, 200}, {100, 0}, 1'000'000, {100, 50}},
        {"PNG", {400, 200}, {0, 50}, 1'000'000, {100, 50}},
        // Both sides given: the box is filled, the picture stretched into it.
        {"PNG", {400, 200}, {100, 100}, 1'000'000, {200, 100}},
        {"PNG", {400, 200}, {800, 0}, 1'000'000, {400, 200}},
        {"PNG", {2000, 1000}, {}, 200'000, {632, 316}},
        {"JPEG", {2000, 1000}, {}, 200'000, {632, 316}},
        {"JPEG", {2000, 1000}, {3000, 3000}, 200'000, {632, 316}},
        // A format that cannot decode scaled is refused past the limit.
        {"BMP", {2000, 1000}, {100, 0}, 200'000, {0, 0}},
        {"BMP", {400, 200}, {100, 0}, 200'000, {100, 50}},
    };
    for (const auto& c : cases) {
        TPictureLimits limits;
        limits.MaxPixels = c.MaxPixels;
        TPictureBudget budget(limits);
        const QImage picture = DecodeBoundedPicture(Encoded(c.Natural, c.Format), c.Wanted, limits, budget);
        const std::string name = std::string(c.Format) + " " + std::to_string(c.Natural.width()) + " wanted " +
                                 std::to_string(c.Wanted.width()) + "x" + std::to_string(c.Wanted.height());
        EXPECT_EQ(picture.size(), c.Decoded) << name;
        // What stays taken is what the picture takes.
        EXPECT_EQ(budget.PictureBytes(), picture.isNull() ? 0 : picture.sizeInBytes()) << name;
        EXPECT_EQ(budget.DecodingBytes(), 0) << name;
    }
}

TEST(DocumentPictures, WhatIsNoPictureOrFindsNoRoomIsRefused) {
    const TPictureLimits limits;
    TPictureBudget budget(limits);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("<html>no picture</html>"),
                                    Encoded({400, 200}, "PNG").left(40), Encoded({400, 200}, "PNG").left(200)}) {
        EXPECT_TRUE(DecodeBoundedPicture(bytes, {}, limits, budget).isNull()) << bytes.size();
    }
    EXPECT_EQ(budget.PictureBytes(), 0);
    // A page without room left refuses before decoding anything.
    TPictureLimits full;
    full.MaxPageBytes = 400 * 200 * 4 - 1;
    TPictureBudget fullBudget(full);
    EXPECT_TRUE(DecodeBoundedPicture(Encoded({400, 200}, "PNG"), {}, full, fullBudget).isNull());
    EXPECT_EQ(fullBudget.PeakBytes(), 0);
    full.MaxPageBytes += 1;
    TPictureBudget roomBudget(full);
    EXPECT_FALSE(DecodeBoundedPicture(Encoded({400, 200}, "PNG"), {}, full, roomBudget).isNull());
}

} // namespace
} // namespace torvane
