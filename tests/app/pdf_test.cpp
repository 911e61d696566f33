// luci-presepio --pdf FILE PLAN: the printed plan without a window or a
// display, the same bytes Salva PDF writes, or the planner's own message.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/app/headless.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planpage.h"
#include "ui/shared/utf8.h"

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page objects of a PDF: "/Type /Page", not the "/Type /Pages" tree.
qsizetype pageObjects(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return QString::fromLatin1(pdf).count(page);
}

TEST(PdfFromTheCommandLine, EachSupplyKindGivesTheWindowsPdf)
{
    for (const SupplyKindInfo& kind : supplyKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        const QTemporaryDir dir;
        const QString plan = dir.filePath(QStringLiteral("scena.presepio"));
        const Plan scene = elevenGroupsOn(kind.kind);
        ASSERT_EQ(writePlanFile(plan, scene), QString());
        const QString pdf = dir.filePath(QStringLiteral("scena.pdf"));
        const Ran run = luci({QStringLiteral("--pdf"), pdf, plan});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(programLines(run.err), QStringList());

        // What the window's Salva PDF writes for the same file.
        const std::optional<Plan> read = readPlanFile(plan).plan;
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == scene) << "the file keeps the plan";
        const QString sep = italianComma();
        const PlanResult result = computePlan(*read, sep.toStdString());
        const QString saved = dir.filePath(QStringLiteral("finestra.pdf"));
        ASSERT_EQ(savePlanPdf(saved, *read, result, shoppingList(*read, result, sep.toStdString()), sep,
                              pageLabel(plan)),
                  QString());
        // Two writings of one plan differ in their times, the tags of their
        // font subsets and the order of the fonts, not in their lengths.
        const QByteArray written = bytesOf(pdf);
        const QByteArray window = bytesOf(saved);
        EXPECT_TRUE(written.startsWith("%PDF-"));
        EXPECT_EQ(pageObjects(written), pageObjects(window));
        EXPECT_GE(pageObjects(written), 2);
        EXPECT_EQ(written.size(), window.size()) << "the same pages as the window's PDF";
    }
}

// A plan refused or a PDF that cannot be written: status 1, the planner's
// message in one line, and a PDF already there left as it was.
TEST(PdfFromTheCommandLine, RefusesWithThePlannersMessage)
{
    const QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("buono.presepio"));
    ASSERT_EQ(writePlanFile(good, exampleScene("12")), QString());
    const QString damaged = dir.filePath(QStringLiteral("rotto.presepio"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"formato\": ");
    }
    const QString old = dir.filePath(QStringLiteral("vecchio.pdf"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 di ieri");
    }
    const QString missing = dir.filePath(QStringLiteral("manca.presepio"));
    const QString nowhere = dir.filePath(QStringLiteral("non-c-e/scena.pdf"));
    const struct {
        const char* name;
        QString pdf;
        QString plan;
        QString message;
    } cases[] = {
        {"a plan that is not there", old, missing, readPlanFile(missing).error},
        {"a damaged plan", old, damaged, readPlanFile(damaged).error},
        {"a folder that is not there", nowhere, good, QStringLiteral("Il PDF non si può salvare in")},
        {"a folder for the PDF", dir.path(), good, QStringLiteral("Il PDF non si può salvare: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.message.isEmpty());
        const Ran run = luci({QStringLiteral("--pdf"), c.pdf, c.plan});
        EXPECT_EQ(run.status, 1);
        const QStringList lines = programLines(run.err);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines.front().contains(c.message)) << lines.front().toStdString();
        EXPECT_EQ(bytesOf(old), QByteArray("%PDF-1.4 di ieri"));
    }
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A --pdf that is not whole is an option used wrong: status 2, as for an
// option that does not exist, and nothing written.
TEST(PdfFromTheCommandLine, AnIncompleteRequestIsAWrongOption)
{
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("scena.pdf"));
    const QStringList rows[] = {{QStringLiteral("--pdf")}, {QStringLiteral("--pdf"), pdf}};
    for (const QStringList& arguments : rows) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Ran run = luci(arguments);
        EXPECT_EQ(run.status, 2);
        const QStringList lines = programLines(run.err);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines.front().contains(QStringLiteral("«--pdf")) && lines.front().contains(QStringLiteral("--help")))
            << lines.front().toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

}  // namespace
