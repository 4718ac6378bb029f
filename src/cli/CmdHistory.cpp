// tagmora-cli history [filters]: the recorded print runs as a table or CSV.
// tagmora-cli reprint RUN [--labels A-B] [--printer P | -o OUT.pdf]: a
// recorded run printed again from the label and the data it printed,
// recorded itself as a reprint of that run.
#include "engine/LabelDocument.h"
#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "document/OutputFile.h"
#include "document/Printer.h"
#include "engine/history/PrintRecord.h"
#include "engine/printing/PdfPrinter.h"
#include "engine/printing/PrintJob.h"
#include "engine/printing/ZplPrinter.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

const char* const kHistoryHelp =
    "the print history to read: an SQLite file or postgresql://user[:password]@host[:port]/database (default: "
    "$TAGMORA_HISTORY, else ~/.local/share/Tavix/Tagmora/history.sqlite)";

QDateTime SinceValue(const QString& text)
{
    QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!time.isValid())
        throw cli::UsageError(
            QStringLiteral("--since takes a date YYYY-MM-DD or a date and time YYYY-MM-DDTHH:MM, not '%1'").arg(text));
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

QString ShownTime(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// "A-B" or "A": label numbers from 1.
std::pair<int64_t, int64_t> LabelsValue(const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const int first = cli::IntValue("labels", dash < 0 ? text : text.left(dash), 1, 2000000000);
    const int last = dash < 0 ? first : cli::IntValue("labels", text.mid(dash + 1), 1, 2000000000);
    if (last < first)
        throw cli::UsageError(
            QStringLiteral("--labels %1: the first label, %2, comes after the last, %3").arg(text).arg(first).arg(last));
    return {first, last};
}

}  // namespace

const cli::TOptions& HistoryOptions()
{
    static const cli::TOptions options = {
        {nullptr, "since", "DATE", "only runs started on or after DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM, UTC)"},
        {nullptr, "printer", "P", "only runs on this printer (or into this output file, by its full path)"},
        {nullptr, "label", "TEXT", "only runs of label files whose path holds TEXT (any letter case)"},
        {nullptr, "result", "R", "only runs that ended so: done, cancelled, failed, stopped, aborted or \"not started\""},
        {nullptr, "format", "table|csv",
         "a table (default) or CSV (RFC 4180) with the finish time, data source, data rows and the SHA-256 of the "
         "label and the data too"},
        {nullptr, "history", "URL|PATH", kHistoryHelp},
    };
    return options;
}

int CmdHistory(const cli::TArguments& args)
{
    if (!args.Positional.isEmpty())
        throw cli::UsageError(QStringLiteral("takes no operands"));
    THistoryFilter filter;
    if (args.IsSet("since"))
        filter.Since = SinceValue(args.Value("since"));
    filter.Output = args.Value("printer");
    filter.Label = args.Value("label");
    filter.Result = args.Value("result");
    THistoryResult result;
    if (args.IsSet("result") && !HistoryResultFromName(filter.Result, result))
        throw cli::UsageError(
            QStringLiteral("--result takes done, cancelled, failed, stopped, aborted or \"not started\", not '%1'").arg(filter.Result));
    const QString format = args.Value("format", QStringLiteral("table"));
    if (format != QLatin1String("table") && format != QLatin1String("csv"))
        throw cli::UsageError(QStringLiteral("--format takes table or csv, not '%1'").arg(format));
    const bool csv = format == QLatin1String("csv");

    const THistoryStore store(cli::HistoryLocation(args));
    const std::vector<THistoryRun> runs = store.Runs(filter);
    if (csv) {
        cli::WriteOut(HistoryCsv(runs));
        return cli::ExitOk;
    }
    // Columns as wide as their widest text; the message last, unpadded.
    std::vector<QStringList> lines{{"ID", "STARTED", "USER", "LABEL", "LABELS", "PAINTED", "PAGES", "COPIES",
                                    "OUTPUT", "RESULT", "REPRINT OF", "MESSAGE"}};
    for (const THistoryRun& run : runs) {
        lines.push_back({QString::number(run.Id), ShownTime(run.Started), run.User, run.LabelPath,
                         run.LabelRangesText(), QString::number(run.LabelCount), QString::number(run.Pages),
                         QString::number(run.Copies), run.Output, HistoryResultName(run.Result),
                         run.ReprintOf > 0 ? QString::number(run.ReprintOf) : QString(), run.Message});
    }
    std::vector<qsizetype> widths(lines.front().size(), 0);
    for (const QStringList& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], line.at(i).simplified().size());
    QString out;
    for (const QStringList& line : lines) {
        QString text;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QString field = line.at(i).simplified();
            text += i + 1 < line.size() ? field.leftJustified(widths[size_t(i)] + 2) : field;
        }
        out += text.trimmed() + QLatin1Char('\n');
    }
    cli::WriteOut(out.toUtf8());
    return cli::ExitOk;
}

const cli::TOptions& ReprintOptions()
{
    static const cli::TOptions options = {
        {nullptr, "labels", "A-B",
         "print only labels A to B of the run (numbers from 1, as the run numbered them), each in its place on its "
         "sheet; default: the labels the run printed"},
        {"o", "output", "OUT.pdf", "print into this PDF file (\"-\": standard output)"},
        {nullptr, "printer", "NAME",
         "print onto this installed printer or socket://HOST[:PORT], with its stored profile as print does "
         "(default: the run's printer)"},
        {nullptr, "history", "URL|PATH", kHistoryHelp},
    };
    return options;
}

int CmdReprint(const cli::TArguments& args)
{
    if (args.Positional.size() != 1)
        throw cli::UsageError(QStringLiteral("expects one run number ('tagmora-cli history' lists them)"));
    const int64_t id = cli::IntValue("RUN", args.Positional.front(), 1, 2000000000);
    if (args.IsSet("output") && args.IsSet("printer"))
        throw cli::UsageError(QStringLiteral("give either -o OUT.pdf or --printer NAME"));
    const QString location = cli::HistoryLocation(args);

    auto store = std::make_unique<THistoryStore>(location);
    const THistoryRun original = store->Run(id);
    std::pair<int64_t, int64_t> labels{0, 0};
    if (args.IsSet("labels"))
        labels = LabelsValue(args.Value("labels"));
    else if (!original.Labels.empty())
        labels = {original.Labels.front().first, original.Labels.back().second};

    QString out = args.Value("output");
    QString printer = args.Value("printer");
    const bool toFile = original.Output.startsWith(QLatin1Char('/')) || original.Output == QLatin1String("standard output");
    if (out.isEmpty() && printer.isEmpty()) {
        if (toFile)
            throw cli::UsageError(
                QStringLiteral("run %1 was printed into a file: give -o OUT.pdf or --printer NAME").arg(id));
        printer = original.Output;
    }
    // The printer is in place before the label opens, so the label takes its
    // resolution and paper from it (as print does). A printer's stored
    // profile goes with the run, as with print.
    std::unique_ptr<TPrinter> own;
    TPrinterProfile profile;
    if (!out.isEmpty()) {
        own = std::make_unique<TPdfPrinter>(600);
        own->SetOutputFileName(out);
    } else {
        profile = LoadPrinterProfile(*OpenUserSettings(), printer);
        if (!TZplPrinter::IsSocketUri(printer) && !Printer().Printers().contains(printer))
            throw cli::Failure(printer, QStringLiteral("no such printer"));
        if (TZplPrinter::TakesZpl(printer, profile))
            own = std::make_unique<TZplPrinter>(profile.ZplSettings, printer);
    }
    std::unique_ptr<TScopedPrinter> ownGuard;
    if (own)
        ownGuard = std::make_unique<TScopedPrinter>(*own);
    TLabelDocument document;
    LoadRecordedRun(*store, original, document);
    const THistoryCapture capture = ReprintCapture(*store, original);
    store.reset();

    QString message;
    TPrintRequest request;
    request.Copies = std::max(1, original.Copies);
    request.PrinterName = printer;
    request.OffsetMm = profile.OffsetMm;
    request.ScalePercent = profile.ScalePercent;
    request.Title = QFileInfo(original.LabelPath).completeBaseName();
    request.DiscardFileOnAbort = true;
    request.FirstLabel = labels.first;
    request.LastLabel = labels.second;
    request.Report = [&message](const QString& text, bool) { message = text.trimmed(); };
    const QString output = out.isEmpty()               ? printer
                           : out == QLatin1String("-") ? QStringLiteral("standard output")
                                                       : QFileInfo(out).absoluteFilePath();
    TPrintOutcome outcome;
    try {
        outcome = PrintLabels(document.Plan(), document.Data, request);
    } catch (const std::exception& e) {
        TPrintOutcome failed;
        failed.Status = TPrintStatus::Failed;
        cli::RecordInHistory(location, HistoryEntry(capture, failed, output, QString::fromUtf8(e.what())), capture);
        if (const auto* write = dynamic_cast<const EOutputFileError*>(&e))
            throw cli::WriteFailure(*write);
        throw cli::Failure(output, QString::fromUtf8(e.what()));
    }
    if (!outcome.AbortReason.isEmpty())
        message += QStringLiteral(" (%1)").arg(outcome.AbortReason);
    const bool printed = outcome.Status == TPrintStatus::Printed && !outcome.Span.IsEmpty();
    if (!printed && outcome.Status == TPrintStatus::Printed)
        outcome.Status = TPrintStatus::Failed;
    const int64_t newId = cli::RecordInHistory(location, HistoryEntry(capture, outcome, output, message), capture);
    if (!printed) {
        cli::Report(QStringLiteral("run %1: %2").arg(id).arg(message.isEmpty() ? QStringLiteral("nothing printed") : message));
        return cli::ExitError;
    }
    QString summary = QStringLiteral("run %1: %2 label%3 on %4 page%5")
                          .arg(id)
                          .arg(outcome.Painted)
                          .arg(outcome.Painted == 1 ? "" : "s")
                          .arg(outcome.Pages)
                          .arg(outcome.Pages == 1 ? "" : "s");
    if (newId > 0)
        summary += QStringLiteral(", recorded as run %1").arg(newId);
    cli::Report(summary);
    return cli::ExitOk;
}
