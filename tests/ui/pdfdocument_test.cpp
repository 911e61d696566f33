// The program's PDF writer, read back by a PDF reader's own tools (poppler):
// the text a reader copies, the pages, the embedded fonts, and what the
// page looks like where shapes, transparency and clipping meet.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "ui/pdf/pdfdocument.h"
#include "ui/shared/laidtext.h"

namespace {

constexpr int dpi = 600;

// A document painted by `paint`, one call a page, written to `dir`.
QString pdfOf(const QTemporaryDir& dir, const std::vector<std::function<void(QPainter&)>>& pages)
{
    PdfDocument pdf(QPageSize(QPageSize::A4), QMarginsF(15, 15, 15, 15), dpi);
    pdf.setTitle(QStringLiteral("Prova — è"));
    pdf.setCreator(QStringLiteral("luci-presepio"));
    {
        QPainter painter(&pdf);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                EXPECT_TRUE(pdf.newPage());
            }
            pages[i](painter);
        }
    }
    const QString path = dir.filePath(QStringLiteral("prova.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf.bytes());
    return path;
}

// What a poppler tool prints; a missing tool fails the test, as the test
// command installs it.
QString run(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << qPrintable(tool) << " did not run";
        return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(tool) << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textOf(const QString& pdf) { return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

QImage pageImage(const QTemporaryDir& dir, const QString& pdf, int resolution)
{
    const QString stem = dir.filePath(QStringLiteral("pagina"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

QFont pageFont(bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(100);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Texts come back as they were written, whichever way they reach the page:
// through the painter, drawn directly, in bold and italic, and with a letter
// the first font lacks, which another font draws.
TEST(PdfDocument, TextsReadBackAsWritten)
{
    struct Row {
        const char* name;
        QString text;
        bool bold, italic, direct;
    };
    const Row rows[] = {
        {"accents and signs", QStringLiteral("Resistenza 470 Ohm — città, più: ≥ 5 % · 0,25 mm² · 12 µA"), false, false,
         false},
        {"drawn directly", QStringLiteral("Stringa 1: 180 Ohm, 3 LED"), false, false, true},
        {"bold", QStringLiteral("Gruppo 3 capanna"), true, false, false},
        {"italic", QStringLiteral("Il gruppo non si può accendere"), false, true, false},
        {"a letter from another font", QStringLiteral("Neve ☃ sul tetto"), false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QTemporaryDir dir;
        const QString pdf = pdfOf(dir, {[&](QPainter& p) {
                                      const QFont font = pageFont(r.bold, r.italic);
                                      p.setFont(font);
                                      p.setPen(Qt::black);
                                      if (!r.direct || !PdfDocument::drawText(p, QPointF(100, 300), r.text, font))
                                          p.drawText(QPointF(100, 300), r.text);
                                  }});
        EXPECT_EQ(textOf(pdf).trimmed(), r.text);
    }
}

// A page each newPage(), every font embedded once as a subset, and the
// title in the document's information.
TEST(PdfDocument, PagesFontsAndTitle)
{
    const QTemporaryDir dir;
    const auto page = [](const QString& text, bool bold) {
        return [=](QPainter& p) {
            p.setFont(pageFont(bold));
            p.drawText(QPointF(100, 300), text);
        };
    };
    const QString pdf = pdfOf(dir, {page(QStringLiteral("uno"), false), page(QStringLiteral("due"), true),
                                    page(QStringLiteral("tre"), false)});
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Prova — è"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("A4"))) << info.toStdString();

    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(fonts.size(), 4) << "a header of two lines and two fonts: " << fonts.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : fonts.mid(2)) {
        EXPECT_TRUE(line.contains(QStringLiteral("CID TrueType"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" yes yes yes "))) << "embedded, a subset, mapped: " << line.toStdString();
    }
    EXPECT_EQ(textOf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 3);
}

// Where shapes meet on the page: a fill, a half-transparent fill over it, a
// clip that keeps a fill to its rectangle and ends with restore(), a stroke
// under a rotation, each read at its place on the rendered page.
TEST(PdfDocument, ShapesTransparencyAndClipsLandWhereDrawn)
{
    const QTemporaryDir dir;
    const QString pdf = pdfOf(dir, {[](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1000, 1000), QColor(200, 0, 0));
        p.fillRect(QRectF(500, 0, 500, 1000), QColor(0, 0, 255, 128));
        p.save();
        p.setClipRect(QRectF(0, 1200, 500, 500));
        p.fillRect(QRectF(0, 1200, 1000, 1000), QColor(0, 160, 0));
        p.restore();
        p.fillRect(QRectF(600, 1300, 200, 200), QColor(0, 0, 0, 0));  // invisible: nothing drawn
        p.save();
        p.translate(500, 2500);
        p.rotate(90);
        p.setPen(QPen(QColor(0, 0, 0), 60, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(0, 0), QPointF(400, 0));  // down the page from (500, 2500)
        p.restore();
    }});
    // 60 dpi: a tenth of the device's pixels; the page's margins are 15 mm.
    const QImage page = pageImage(dir, pdf, 60);
    ASSERT_FALSE(page.isNull());
    const double margin = 15 / 25.4 * 60;
    const auto at = [&](double x, double y) {
        return QColor(page.pixel(static_cast<int>(margin + x / 10), static_cast<int>(margin + y / 10)));
    };
    struct Probe {
        const char* name;
        double x, y;
        QColor expected;
    };
    const Probe probes[] = {
        {"the red fill", 250, 500, QColor(200, 0, 0)},
        {"half blue over red", 750, 500, QColor(100, 0, 128)},
        {"green inside the clip", 250, 1450, QColor(0, 160, 0)},
        {"no green past the clip", 750, 1450, QColor(255, 255, 255)},
        {"the rotated stroke", 500, 2700, QColor(0, 0, 0)},
        {"beside the rotated stroke", 650, 2700, QColor(255, 255, 255)},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const QColor c = at(probe.x, probe.y);
        EXPECT_NEAR(c.red(), probe.expected.red(), 3);
        EXPECT_NEAR(c.green(), probe.expected.green(), 3);
        EXPECT_NEAR(c.blue(), probe.expected.blue(), 3);
    }
}

// Shapes a page repeats are written once and placed where each copy is
// drawn, in the painter's transform; what a form cannot carry is refused,
// for the caller to draw as it is.
TEST(PdfDocument, AFormIsWrittenOnceAndPlacedWhereDrawn)
{
    QPainterPath square;
    square.addRect(QRectF(0, 0, 100, 100));
    const std::vector<PdfShape> shapes = {{QPen(Qt::NoPen), QBrush(QColor(0, 0, 200)), square}};
    const auto form = PdfDocument::formOf(shapes, QRectF(0, 0, 100, 100));
    ASSERT_TRUE(form);
    EXPECT_FALSE(PdfDocument::formOf(std::vector<PdfShape>{{QPen(Qt::NoPen), QBrush(QColor(0, 0, 200, 100)), square}},
                                     QRectF(0, 0, 100, 100)))
        << "a transparent fill";

    const QTemporaryDir dir;
    const QString pdf = pdfOf(dir, {[&](QPainter& p) {
        p.save();
        p.translate(200, 200);
        EXPECT_TRUE(PdfDocument::drawForm(p, form));
        p.restore();
        p.save();
        p.translate(1000, 200);
        p.scale(3, 3);
        EXPECT_TRUE(PdfDocument::drawForm(p, form));
        p.restore();
    }});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("/Subtype /Form"), 1);

    const QImage page = pageImage(dir, pdf, 60);
    const double margin = 15 / 25.4 * 60;
    const auto blueAt = [&](double x, double y) {
        return QColor(page.pixel(static_cast<int>(margin + x / 10), static_cast<int>(margin + y / 10))).blue() > 150 &&
               QColor(page.pixel(static_cast<int>(margin + x / 10), static_cast<int>(margin + y / 10))).red() < 60;
    };
    EXPECT_TRUE(blueAt(250, 250)) << "the first copy";
    EXPECT_TRUE(blueAt(1250, 450)) << "the second, three times larger";
    EXPECT_FALSE(blueAt(600, 250)) << "between them";
    EXPECT_FALSE(blueAt(1350, 550)) << "past the second";

    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter other(&image);
    EXPECT_FALSE(PdfDocument::drawForm(other, form)) << "a painter on an image";
}

// The width drawText spaces a text by is the one it reports, and it is
// close to what Qt measures for the same font: a page laid out by either
// keeps its columns.
TEST(PdfDocument, TextWidthIsTheFontsOwn)
{
    PdfDocument pdf(QPageSize(QPageSize::A4), QMarginsF(15, 15, 15, 15), dpi);
    QPainter painter(&pdf);
    const QFont font = pageFont();
    const QString text = QStringLiteral("Stringa 2: 1,2 kOhm, 1 LED");
    const auto width = pdf.textWidth(font, text);
    ASSERT_TRUE(width);
    EXPECT_NEAR(*width, QFontMetricsF(font, &pdf).horizontalAdvance(text), *width * 0.02);
    EXPECT_EQ(pdf.textWidth(font, u""), 0.0);
    EXPECT_FALSE(pdf.textWidth(font, u"☃")) << "a letter the font lacks";
}

}  // namespace

namespace {

// A page's texts on a PDF are broken into lines by the font's own widths:
// at blanks, after a dash or a slash, anywhere in a word wider than the
// column, and at each line break; the words come back in their order.
TEST(LaidTextOnAPdf, LinesBreakWhereAReaderExpects)
{
    const QFont font = pageFont();
    struct Row {
        const char* name;
        QString text;
        double widthInEms;  // the column, in the font's size
        int lines;
    };
    const Row rows[] = {
        {"one line", QStringLiteral("270 Ohm"), 10, 1},
        {"an empty text takes a line", QString(), 10, 1},
        {"wrapped at blanks", QStringLiteral("dividere la scena su più alimentazioni"), 8, 3},
        {"after a dash", QStringLiteral("8,89–10,3 mA"), 4, 2},
        {"a word wider than its column", QStringLiteral("Stellacometagrandissima"), 4, 3},
        {"line breaks", QStringLiteral("uno\ndue\n\nquattro"), 10, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QTemporaryDir dir;
        double height = 0;
        double lineHeight = 0;
        const QString pdf = pdfOf(dir, {[&](QPainter& p) {
            const TextSetter setter(p.device());
            lineHeight = std::ceil(QFontMetricsF(font, p.device()).height());
            const LaidText laid = setter.lay(r.text, font, r.widthInEms * font.pixelSize());
            height = laid.height();
            p.setPen(Qt::black);
            laid.draw(p, QPointF(100, 100));
        }});
        EXPECT_EQ(std::lround(height / lineHeight), r.lines);
        QString words = r.text;
        words.replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(textOf(pdf).simplified().remove(QLatin1Char(' ')), words.simplified().remove(QLatin1Char(' ')));
    }
}

}  // namespace
