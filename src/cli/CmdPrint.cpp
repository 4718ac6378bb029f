// tagmora-cli print FILE.blf (-o OUT.pdf | --printer NAME) [options]: runs the
// print job without dialogs, into a PDF file or onto an installed printer.
// The job's messages go to stderr, one line for the run.
#include "engine/LabelDocument.h"
#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "document/LabelTemplates.h"
#include "engine/datasheet/Import.h"
#include "document/OutputFile.h"
#include "document/PictureObject.h"
#include "engine/printing/DataBinding.h"
#include "engine/printing/PdfPrinter.h"
#include "engine/printing/PrintJob.h"
#include "engine/printing/PrinterProfile.h"
#include "engine/printing/SheetLayout.h"
#include "engine/printing/ZplPrinter.h"
#include "document/CupsJob.h"
#include "engine/history/PrintRecord.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <algorithm>
#include <optional>

namespace {

// --pages: N, N-M or N- (to the end).
struct TPageRange {
    int From = 1;
    std::optional<int> To;
};

struct TPrintArgs {
    QString file;
    QString out;
    QString printer;
    QString data;
    QString dataFormat;
    QString table;
    QString productTemplate;
    QString history;  // the print history's store; empty: none
    QPointF offsetMm;
    QPointF scalePercent{100.0, 100.0};
    std::optional<TPageRange> pages;
    int copies = 1;
    int dpi = 600;
    // ZPL II for a thermal printer: asked for (--zpl), by the file's suffix,
    // a socket:// printer or a raw queue.
    bool zpl = false;
    TZplSettings zplSettings;
    int invalidCodeProcess = 1;
    bool allowMissingColumns = false;
    bool strict = false;
};

TPageRange ParsePages(const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    TPageRange range;
    range.From = cli::IntValue("pages", dash < 0 ? text : text.left(dash), 1, 1000000000);
    if (dash < 0)
        range.To = range.From;
    else if (!text.mid(dash + 1).trimmed().isEmpty())
        range.To = cli::IntValue("pages", text.mid(dash + 1), 1, 1000000000);
    if (range.To && *range.To < range.From)
        throw cli::UsageError(QStringLiteral("--pages %1: the first page, %2, comes after the last, %3")
                                  .arg(text)
                                  .arg(range.From)
                                  .arg(*range.To));
    return range;
}

TPrintArgs ParseArgs(const cli::TArguments& args)
{
    if (args.Positional.size() != 1)
        throw cli::UsageError(QStringLiteral("expects one label file"));
    TPrintArgs a;
    a.file = args.Positional.front();
    a.out = args.Value("output");
    a.printer = args.Value("printer");
    a.data = args.Value("data");
    a.dataFormat = args.Value("data-format");
    a.table = args.Value("table");
    a.productTemplate = args.Value("template");
    // "X,Y" pairs: a printer's calibration for this run.
    auto pair = [&args](const char* option, double low, double high) {
        const QString value = args.Value(option);
        const QStringList parts = value.split(QLatin1Char(','));
        bool okX = false, okY = false;
        const QPointF p(parts.value(0).trimmed().toDouble(&okX), parts.value(1).trimmed().toDouble(&okY));
        if (parts.size() != 2 || !okX || !okY || p.x() < low || p.x() > high || p.y() < low || p.y() > high)
            throw cli::UsageError(QStringLiteral("--%1 takes two numbers X,Y from %2 to %3, not '%4'")
                                      .arg(QLatin1String(option))
                                      .arg(low)
                                      .arg(high)
                                      .arg(value));
        return p;
    };
    if (args.IsSet("offset"))
        a.offsetMm = pair("offset", -100, 100);
    if (args.IsSet("scale"))
        a.scalePercent = pair("scale", 50, 200);
    if (a.out.isEmpty() == a.printer.isEmpty())
        throw cli::UsageError(QStringLiteral("give either -o OUT.pdf or --printer NAME"));
    // The printer's stored profile (its calibration and ZPL settings, as the
    // desktop program's Options keep them) goes with every run on it; the
    // options given here win.
    if (!a.printer.isEmpty() && !args.IsSet("no-profile")) {
        const TPrinterProfile profile = LoadPrinterProfile(*OpenUserSettings(), a.printer);
        if (!args.IsSet("offset"))
            a.offsetMm = profile.OffsetMm;
        if (!args.IsSet("scale"))
            a.scalePercent = profile.ScalePercent;
        a.zpl = profile.Zpl;
        a.zplSettings = profile.ZplSettings;
    }
    a.zpl = a.zpl || args.IsSet("zpl") || a.out.endsWith(QLatin1String(".zpl"), Qt::CaseInsensitive) ||
            TZplPrinter::IsSocketUri(a.printer);
    if (args.IsSet("dpi"))
        a.dpi = cli::IntValue("dpi", args.Value("dpi"), 72, 4800);
    if (args.IsSet("darkness"))
        a.zplSettings.Darkness = cli::IntValue("darkness", args.Value("darkness"), 0, 30);
    if (args.IsSet("speed"))
        a.zplSettings.Speed = cli::IntValue("speed", args.Value("speed"), 1, 14);
    if (args.IsSet("media")) {
        const QString m = args.Value("media");
        if (m == QLatin1String("gap"))
            a.zplSettings.Media = TMediaKind::Gap;
        else if (m == QLatin1String("continuous"))
            a.zplSettings.Media = TMediaKind::Continuous;
        else if (m == QLatin1String("mark"))
            a.zplSettings.Media = TMediaKind::Mark;
        else
            throw cli::UsageError(QStringLiteral("--media takes gap, continuous or mark, not '%1'").arg(m));
    }
    if (args.IsSet("table") && a.data.isEmpty())
        throw cli::UsageError(QStringLiteral("--table needs --data"));
    if (args.IsSet("table") && !cli::HasTables(a.data))
        throw cli::UsageError(QStringLiteral("--table: '%1' has no tables to choose from").arg(a.data));
    if (args.IsSet("data-format") && a.data != QLatin1String("-"))
        throw cli::UsageError(QStringLiteral("--data-format is for data read from standard input (--data -)"));
    if (args.IsSet("pages"))
        a.pages = ParsePages(args.Value("pages"));
    if (args.IsSet("copies"))
        a.copies = cli::IntValue("copies", args.Value("copies"), 1, 10000);
    if (args.IsSet("on-invalid")) {
        const QString v = args.Value("on-invalid");
        if (v == QLatin1String("skip"))
            a.invalidCodeProcess = 0;
        else if (v != QLatin1String("abort"))
            throw cli::UsageError(QStringLiteral("--on-invalid takes skip or abort, not '%1'").arg(v));
    }
    for (const char* option : {"darkness", "speed", "media"})
        if (args.IsSet(option) && !a.zpl)
            throw cli::UsageError(QStringLiteral("--%1 is for a ZPL printer (-o OUT.zpl, --zpl, --printer socket://...)")
                                      .arg(QLatin1String(option)));
    if (args.IsSet("dpi") && !a.zpl && a.out.isEmpty())
        throw cli::UsageError(QStringLiteral("--dpi sets the resolution of a PDF file (-o) or a ZPL printer (--zpl)"));
    a.history = cli::HistoryLocation(args);
    a.allowMissingColumns = args.IsSet("allow-missing-columns");
    a.strict = args.IsSet("strict");
    if (!a.out.isEmpty())
        cli::RequireDistinctOutput(a.out, {a.file, a.data});
    return a;
}

QString Plural(int n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

QString Quoted(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << QLatin1Char('\'') + n + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

const cli::TOptions& PrintOptions()
{
    static const cli::TOptions options = {
        {"o", "output", "OUT.pdf",
         "print into this PDF file (\"-\": standard output); it is replaced only when the run succeeds"},
        {nullptr, "printer", "NAME",
         "print onto this installed printer instead, or onto a network label printer: socket://HOST[:PORT]"},
        {nullptr, "data", "DATA",
         "import DATA (.txt, .csv, .xls, .xlsx, .ods, .mdb; \"-\": standard input) into the datasheet first; the "
         "label file is not changed"},
        {nullptr, "data-format", "csv|txt", "how to read --data - (standard input)"},
        {nullptr, "table", "NAME", "the table of a workbook or database to import (default: the first)"},
        {nullptr, "allow-missing-columns", nullptr,
         "print even when the data lacks columns that objects are bound to (bound texts stay empty, bound barcodes "
         "are invalid codes)"},
        {nullptr, "strict", nullptr,
         "fail (exit status 1) when a picture of the label cannot be read, instead of warning and printing it "
         "as an empty box"},
        {nullptr, "pages", "N|N-M|N-",
         "print only these pages: one page, a range, or from a page to the end; a range past the end stops at the "
         "last page"},
        {nullptr, "copies", "N", "copies of the whole run, 1 to 10000 (default 1)"},
        {nullptr, "dpi", "N",
         "resolution of the PDF file, 72 to 4800 (default 600); of a ZPL printer 203, 300 or 600 (default 203)"},
        {nullptr, "zpl", nullptr,
         "speak ZPL II to the printer (thermal label printers): each page, one label on roll media, is sent as a "
         "1-bit picture at the printer's resolution; implied by -o OUT.zpl, --printer socket://HOST[:PORT] (the "
         "printer's raw port, 9100 by default) and a raw CUPS queue"},
        {nullptr, "darkness", "N", "ZPL: print darkness 0 to 30 (default: the printer's setting)"},
        {nullptr, "speed", "N", "ZPL: print speed in inches per second, 1 to 14 (default: the printer's setting)"},
        {nullptr, "media", "gap|continuous|mark",
         "ZPL: labels separated by gaps (default), continuous roll media, or labels with a black mark"},
        {nullptr, "offset", "X,Y",
         "move everything printed by X millimetres right and Y down (negative: left and up), -100 to 100: the "
         "printer's calibration"},
        {nullptr, "scale", "X,Y",
         "scale the positions on the sheet by X and Y percent (50 to 200; labels keep their size and bars their "
         "dots): the printer's calibration"},
        {nullptr, "no-profile", nullptr,
         "leave out the printer's stored profile: the calibration and ZPL settings the desktop program's options "
         "keep for it, which otherwise go with every run on the printer"},
        {nullptr, "template", "PRODUCT",
         "print on a label product's sheet, as 'tagmora-cli templates' names it (\"Avery 5163\"): its label size, "
         "layout, margins and paper replace the label file's for this run"},
        {nullptr, "roll", nullptr,
         "print on roll media, one label a page (the label file's margins kept, its rows and columns not): what a "
         "thermal label printer wants; after --template"},
        {nullptr, "on-invalid", "skip|abort",
         "what a value that is not a valid code for its barcode does: skip leaves that label empty, abort (default) "
         "stops the run with exit status 1 and writes no PDF; a barcode that does not fit on the label counts as "
         "one"},
        {nullptr, "history", "URL|PATH",
         "record the run in this print history: an SQLite file or postgresql://user[:password]@host[:port]/database "
         "(default: $TAGMORA_HISTORY, else ~/.local/share/Tavix/Tagmora/history.sqlite)"},
        {nullptr, "no-history", nullptr, "record nothing in the print history"},
    };
    return options;
}

namespace {

// The ZPL settings of the run: a ZPL printer's resolution is one a print
// head has.
TZplSettings ZplSettingsOf(const TPrintArgs& a, const cli::TArguments& args)
{
    TZplSettings settings = a.zplSettings;
    if (args.IsSet("dpi")) {
        if (a.dpi != 203 && a.dpi != 300 && a.dpi != 600)
            throw cli::UsageError(QStringLiteral("--dpi of a ZPL printer is 203, 300 or 600, not %1").arg(a.dpi));
        settings.Dpi = a.dpi;
    }
    return settings;
}

}  // namespace

int CmdPrint(const cli::TArguments& args)
{
    const TPrintArgs a = ParseArgs(args);
    cli::RequireFile(a.file);
    QTemporaryDir dataDir;
    const QString dataPath = a.data.isEmpty() ? QString() : cli::DataInput(a.data, a.dataFormat, dataDir);
    const QString dataName = a.data == QLatin1String("-") ? QStringLiteral("standard input") : a.data;

    // The PDF printer is in place before the label opens, so the label takes
    // its resolution and paper from it as from any printer.
    // The PDF is written whole or not at all, and only when the run succeeds.
    std::unique_ptr<TPrinter> ownPrinter;
    std::unique_ptr<TScopedPrinter> ownGuard;
    if (!a.out.isEmpty() && a.zpl) {
        ownPrinter = std::make_unique<TZplPrinter>(ZplSettingsOf(a, args));
        ownPrinter->SetOutputFileName(a.out);
    } else if (!a.out.isEmpty()) {
        ownPrinter = std::make_unique<TPdfPrinter>(a.dpi);
        ownPrinter->SetOutputFileName(a.out);
    } else if (TZplPrinter::IsSocketUri(a.printer)) {
        ownPrinter = std::make_unique<TZplPrinter>(ZplSettingsOf(a, args), a.printer);
    } else if (Printer().Printers().contains(a.printer) && (a.zpl || IsRawQueue(a.printer))) {
        ownPrinter = std::make_unique<TZplPrinter>(ZplSettingsOf(a, args), a.printer);
    }
    const bool toFile = !a.out.isEmpty();
    if (ownPrinter)
        ownGuard = std::make_unique<TScopedPrinter>(*ownPrinter);

    TLabelDocument document;
    cli::OpenLabel(document, a.file);
    if (!a.productTemplate.isEmpty()) {
        const std::vector<TLabelTemplate> all = LoadLabelTemplates().Products;
        const auto product = std::find_if(all.begin(), all.end(), [&](const TLabelTemplate& t) {
            return t.Name().compare(a.productTemplate.simplified(), Qt::CaseInsensitive) == 0;
        });
        if (product == all.end())
            throw cli::UsageError(
                QStringLiteral("no label product '%1' ('tagmora-cli templates' lists them)").arg(a.productTemplate));
        for (const QString& note : product->Approximations)
            cli::WriteErr(QStringLiteral("tagmora-cli print: %1: %2").arg(product->Name(), note));
        ApplyLabelTemplate(document.Plan(), *product);
    }
    if (args.IsSet("roll"))
        SetRollPaper(document.Plan());
    const QStringList unreadable = UnreadablePictures(document.Plan());
    for (const QString& warning : unreadable)
        cli::WriteErr(QStringLiteral("tagmora-cli print: %1: %2").arg(a.file, warning));
    if (a.strict && !unreadable.isEmpty())
        throw cli::Failure(a.file, QStringLiteral("pictures that cannot be read (--strict)"));
    if (!dataPath.isEmpty()) {
        const TTablePicker picker = a.table.isEmpty() ? TTablePicker() : TablePickerByName(a.table);
        cli::CheckImported(document.Data.ImportFile(dataPath, picker), dataName);
        for (const QString& warning : document.Data.ImportWarnings())
            cli::WriteErr(QStringLiteral("tagmora-cli print: %1: %2").arg(dataName, warning));
        document.Data.BuildPrintGrid();
        document.FillFromCurrentRow();
    }
    // The run is recorded once, however it ends: the label and the data as
    // printed are taken now.
    QByteArray fileBytes;
    if (a.productTemplate.isEmpty() && !args.IsSet("roll")) {
        QFile labelFile(a.file);
        if (labelFile.open(QIODevice::ReadOnly))
            fileBytes = labelFile.readAll();
    }
    const THistoryCapture capture =
        CaptureRun(document, a.file, dataPath.isEmpty() ? QStringLiteral("datasheet of the label") : dataName, false,
                   fileBytes);
    const QString output = a.out.isEmpty()               ? a.printer
                           : a.out == QLatin1String("-") ? QStringLiteral("standard output")
                                                         : QFileInfo(a.out).absoluteFilePath();
    auto record = [&](TPrintOutcome outcome, const QString& text) {
        if (!a.history.isEmpty())
            cli::RecordInHistory(a.history, HistoryEntry(capture, outcome, output, text), capture);
    };
    auto fail = [&](const QString& text) {
        TPrintOutcome failed;
        failed.Status = TPrintStatus::Failed;
        record(failed, text);
    };

    if (!ownPrinter && !Printer().Printers().contains(a.printer)) {
        const QString problem = Printer().PrintSystemProblem();
        if (!problem.isEmpty()) {
            fail(problem);
            throw cli::Failure(a.printer, problem);
        }
        const QStringList names = Printer().Printers();
        const QString text = QStringLiteral("no printer named %1 (%2)")
                                 .arg(a.printer, names.isEmpty() ? QStringLiteral("no printers installed")
                                                                 : QStringLiteral("printers: ") + names.join(", "));
        fail(text);
        throw cli::Failure(a.file, text);
    }
    const QStringList missing = MissingBoundColumns(document.Plan(), document.Data);
    if (!missing.isEmpty() && !a.allowMissingColumns) {
        fail(QStringLiteral("the data has no column %1").arg(Quoted(missing)));
        throw cli::Failure(dataPath.isEmpty() ? a.file : dataName,
                           QStringLiteral("the data has no column %1, which the label is bound to "
                                          "(--allow-missing-columns prints anyway)")
                               .arg(Quoted(missing)));
    }

    // The job's message, shown with the outcome on one line.
    QString message;
    bool nothingToPrint = false;
    bool noSuchPages = false;
    TPrintRequest request;
    request.Copies = a.copies;
    request.PrinterName = a.printer;
    request.InvalidCodeProcess = a.invalidCodeProcess;
    request.Title = QFileInfo(a.file).completeBaseName();
    request.DiscardFileOnAbort = true;
    request.OffsetMm = a.offsetMm;
    request.ScalePercent = a.scalePercent;
    request.Report = [&message](const QString& text, bool) { message = text.trimmed(); };
    // In place of the print dialog: the page range against the page count.
    request.Dialog = [&](const TPrintDialogInfo& info, TPrintRequest& r) {
        if (info.Pages < 1) {
            nothingToPrint = true;
            return TPrintChoice::Cancel;
        }
        if (!a.pages)
            return TPrintChoice::Print;
        const QString asked = a.pages->To ? QStringLiteral("%1-%2").arg(a.pages->From).arg(*a.pages->To)
                                          : QStringLiteral("%1-").arg(a.pages->From);
        if (a.pages->From > info.Pages) {
            message = QStringLiteral("pages %1 of %2: no such pages").arg(asked).arg(info.Pages);
            noSuchPages = true;
            return TPrintChoice::Cancel;
        }
        const int to = std::min(a.pages->To.value_or(info.Pages), info.Pages);
        if (a.pages->To && *a.pages->To > info.Pages)
            cli::Report(QStringLiteral("%1: pages %2 of %3: printing pages %4-%5")
                            .arg(a.file, asked)
                            .arg(info.Pages)
                            .arg(a.pages->From)
                            .arg(to));
        r.AllPages = false;
        r.FromPage = QString::number(a.pages->From);
        r.ToPage = QString::number(to);
        return TPrintChoice::Print;
    };

    TPrintOutcome outcome;
    try {
        outcome = PrintLabels(document.Plan(), document.Data, request);
    } catch (const EOutputFileError& e) {
        fail(e.Reason);
        throw cli::WriteFailure(e);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        throw cli::Failure(a.out.isEmpty() ? a.printer : a.out, QString::fromUtf8(e.what()));
    }
    QString summary =
        Plural(outcome.Painted, "label", "labels") + QStringLiteral(" on ") + Plural(outcome.Pages, "page", "pages");
    if (outcome.Copies > 1)
        summary += QStringLiteral(", %1 copies").arg(outcome.Copies);
    if (outcome.Skipped > outcome.BeyondLabel)
        summary += QStringLiteral(", %1 left empty (invalid code)").arg(outcome.Skipped - outcome.BeyondLabel);
    if (outcome.BeyondLabel > 0)
        summary += QStringLiteral(", %1 left empty (barcode does not fit on the label)").arg(outcome.BeyondLabel);

    const bool printed = outcome.Status == TPrintStatus::Printed && !outcome.Span.IsEmpty();
    if (printed) {
        record(outcome, QString());
        cli::Report(summary);
        return cli::ExitOk;
    }
    if (outcome.Status == TPrintStatus::Aborted) {
        if (!outcome.AbortReason.isEmpty())
            message += QStringLiteral(" (%1)").arg(outcome.AbortReason);
        message +=
            toFile ? QStringLiteral(" - %1 not written")
                         .arg(a.out == QLatin1String("-") ? QLatin1String(a.zpl ? "ZPL" : "PDF") : a.out)
                : QStringLiteral(" - sent to the printer: ") + summary;
    } else if (nothingToPrint || (outcome.Status == TPrintStatus::Printed && !noSuchPages)) {
        message = QStringLiteral("nothing to print (no labels)");
    }
    const QString shown = message.isEmpty() ? QStringLiteral("nothing printed") : message;
    // The command line's own stand-in for the dialog "cancels" a run that
    // has nothing to print: for the history that run failed.
    if (outcome.Status == TPrintStatus::Cancelled || outcome.Status == TPrintStatus::Printed)
        outcome.Status = TPrintStatus::Failed;
    record(outcome, shown);
    cli::Report(QStringLiteral("%1: %2").arg(a.file, shown));
    return cli::ExitError;
}
