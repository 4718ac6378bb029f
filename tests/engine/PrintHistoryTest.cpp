// The print history store on SQLite and, when a server is given, PostgreSQL:
// runs recorded, listed and filtered, contents kept once by hash, the tables
// migrated from version 1; the data rows of a run kept as CSV and put back;
// a print request's label range.
#include "common/HistorySupport.h"
#include "common/PdfSupport.h"
#include "engine/LabelDocument.h"
#include "engine/history/PrintRecord.h"
#include "engine/printing/PdfPrinter.h"
#include "engine/printing/PrintJob.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

THistoryRun MakeRun(const QString& label, const QString& output, THistoryResult result, int minute,
                    std::vector<std::pair<int64_t, int64_t>> labels = {})
{
    THistoryRun run;
    run.Started = QDateTime(QDate(2024, 3, 1), QTime(10, minute), Qt::UTC);
    run.Finished = run.Started.addSecs(30);
    run.User = QStringLiteral("clerk");
    run.LabelPath = label;
    run.DataSource = QStringLiteral("rows.csv");
    run.DataRows = 100;
    run.Labels = std::move(labels);
    run.Output = output;
    run.Result = result;
    return run;
}

QList<int64_t> Ids(const std::vector<THistoryRun>& runs)
{
    QList<int64_t> ids;
    for (const THistoryRun& run : runs)
        ids << run.Id;
    return ids;
}

}  // namespace

TEST(PrintHistory, RecordsListsAndFilters)
{
    QTemporaryDir dir;
    for (const QString& location : historytest::Stores(dir)) {
        SCOPED_TRACE(location.toStdString());
        THistoryStore store(location);
        EXPECT_EQ(store.SchemaVersion(), THistoryStore::kSchemaVersion);
        const QByteArray label("blf\0\x01\xff binary", 14), other("another label");
        THistoryRun a = MakeRun("/labels/Sheet.blf", "Zebra", THistoryResult::Done, 1, {{1, 18}, {37, 100}});
        THistoryRun b = MakeRun("/labels/sheet.blf", "/out/b.pdf", THistoryResult::Aborted, 2, {{1, 4}});
        b.Message = QStringLiteral("A value in line 5 is a invalid code, \"12A45\"");
        THistoryRun c = MakeRun("/labels/box.blf", "Zebra", THistoryResult::Failed, 3);
        c.ReprintOf = 1;
        // The same label and data twice: kept once, both runs refer to them.
        EXPECT_EQ(store.Record(a, label, "Name\r\nx\r\n"), 1);
        EXPECT_EQ(store.Record(b, label, "Name\r\nx\r\n"), 2);
        EXPECT_EQ(store.Record(c, other, QByteArray()), 3);
        EXPECT_EQ(a.LabelSha256, b.LabelSha256);
        EXPECT_EQ(store.LabelContent(a.LabelSha256), label);
        EXPECT_EQ(store.DataContent(a.DataSha256), QByteArray("Name\r\nx\r\n"));

        EXPECT_EQ(Ids(store.Runs()), (QList<int64_t>{3, 2, 1}));
        const THistoryRun back = store.Run(1);
        EXPECT_EQ(back.LabelRangesText(), QStringLiteral("1-18, 37-100"));
        EXPECT_EQ(back.Started, a.Started);
        EXPECT_EQ(back.User, QStringLiteral("clerk"));
        EXPECT_EQ(store.Run(2).Message, b.Message);
        EXPECT_EQ(store.Run(3).ReprintOf, 1);

        const struct {
            THistoryFilter filter;
            QList<int64_t> ids;
        } cases[] = {
            {{0, QDateTime(QDate(2024, 3, 1), QTime(10, 2), Qt::UTC)}, {3, 2}},
            {{0, {}, QStringLiteral("Zebra")}, {3, 1}},
            {{0, {}, {}, QStringLiteral("SHEET")}, {2, 1}},
            {{0, {}, {}, QStringLiteral("%")}, {}},
            {{0, {}, {}, {}, QStringLiteral("aborted")}, {2}},
            {{0, {}, QStringLiteral("Zebra"), QStringLiteral("box")}, {3}},
        };
        for (const auto& test : cases)
            EXPECT_EQ(Ids(store.Runs(test.filter)), test.ids);
        EXPECT_THROW(store.Run(99), EHistoryError);
    }
}

TEST(PrintHistory, MigratesFromVersion1)
{
    QTemporaryDir dir;
    for (const QString& location : historytest::Stores(dir)) {
        SCOPED_TRACE(location.toStdString());
        {
            THistoryStore old(location, 1);
            EXPECT_EQ(old.SchemaVersion(), 1);
            THistoryRun run = MakeRun("/a.blf", "P", THistoryResult::Done, 1, {{1, 5}});
            old.Record(run, "label", "data");
        }
        THistoryStore store(location);
        EXPECT_EQ(store.SchemaVersion(), 2);
        THistoryRun reprint = MakeRun("/a.blf", "P", THistoryResult::Done, 2, {{2, 3}});
        reprint.ReprintOf = 1;
        EXPECT_EQ(store.Record(reprint, "label", "data"), 2);
        const std::vector<THistoryRun> runs = store.Runs();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].ReprintOf, 1);
        EXPECT_EQ(runs[1].ReprintOf, 0);
        EXPECT_EQ(runs[1].LabelRangesText(), QStringLiteral("1-5"));
    }
}

TEST(PrintHistory, BadStoresNameTheDatabase)
{
    QTemporaryDir dir;
    const QString notADatabase = dir.filePath("text.sqlite");
    QFile file(notADatabase);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString underAFile = notADatabase + "/history.sqlite";
    for (const QString& location : {notADatabase, underAFile, QStringLiteral("postgresql://u:secret@127.0.0.1:1/db"),
                                    QStringLiteral("postgresql:///nohost")}) {
        try {
            THistoryStore store(location);
            ADD_FAILURE() << location.toStdString() << " opened";
        } catch (const EHistoryError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(THistoryStore::DisplayName(location))) << e.what();
            EXPECT_FALSE(message.contains("secret")) << e.what();
        }
    }
}

TEST(PrintHistory, DataRowsKeepEveryCell)
{
    TLabelDocument doc;
    TAdvStringGrid& g = doc.Data.StrGrid_Data;
    const QStringList cells = {"Name", "*TAGQTY*", "Note", "a,b", "2", "say \"hi\"", " blank ", "3", "two\r\nlines",
                               "", "1", "ünï €"};
    g.SetColCount(4);
    g.SetRowCount(4);
    for (int i = 0; i < cells.size(); ++i)
        g.SetCell(1 + i % 3, i / 3, cells[i]);
    g.SetCurrent(1, 2);
    int rows = 0;
    const QByteArray all = DataRowsCsv(doc.Plan(), doc.Data, false, &rows);
    EXPECT_EQ(rows, 3);
    const QByteArray current = DataRowsCsv(doc.Plan(), doc.Data, true, &rows);
    EXPECT_EQ(rows, 1);

    TLabelDocument back;
    LoadDataRowsCsv(all, back.Data);
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(back.Data.StrGrid_Data.Cells(1 + i % 3, i / 3), cells[i]) << i;
    EXPECT_EQ(back.Data.StrGrid_Print.RowCount(), 1 + 2 + 3 + 1);  // the tag quantities repeat the rows
    LoadDataRowsCsv(current, back.Data);
    EXPECT_EQ(back.Data.StrGrid_Data.RowCount(), 2);
    EXPECT_EQ(back.Data.StrGrid_Data.Cells(3, 1), QStringLiteral("two\r\nlines"));
}

TEST(PrintHistory, PrintRequestLabelRange)
{
    QTemporaryDir dir;
    TPdfPrinter pdf(300);
    TScopedPrinter guard(pdf);
    pdf.SetOutputFileName(dir.filePath("range.pdf"));
    TLabelDocument doc;
    doc.Plan().ReadPlan({"LabelSize 180,130", "LayoutRows 6", "LayoutCols 3", "LabelCount -1", "PaperSize 9"});
    printtest::FillNameCodeRows(doc.Data, 40);
    const struct {
        int64_t first, last;
        TPrintStatus status;
        int painted;
        int64_t lastPlaced;
    } cases[] = {
        {19, 20, TPrintStatus::Printed, 2, 20},
        {0, 0, TPrintStatus::Printed, 40, 40},
        {39, 0, TPrintStatus::Printed, 2, 40},
        {0, 3, TPrintStatus::Printed, 3, 3},
        {40, 41, TPrintStatus::RangeError, 0, 0},
        {5, 4, TPrintStatus::RangeError, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.first << "-" << test.last);
        TPrintRequest request;
        request.FirstLabel = test.first;
        request.LastLabel = test.last;
        const TPrintOutcome outcome = PrintLabels(doc.Plan(), doc.Data, request);
        EXPECT_EQ(outcome.Status, test.status);
        EXPECT_EQ(outcome.Painted, test.painted);
        EXPECT_EQ(outcome.LastPlaced, test.lastPlaced);
    }
}
