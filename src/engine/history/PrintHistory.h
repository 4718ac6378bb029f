// The print history: one entry per print run (when, who, which label and data,
// which labels, where to, how it ended), kept in an SQL database: SQLite in a
// file (by default in the user's data folder) or PostgreSQL named by a URL
// "postgresql://user[:password]@host[:port]/database". Every distinct label
// file content and every distinct set of printed data rows is kept once, by
// its SHA-256, so a run can be printed again exactly as it was.
//
// The same plain SQL runs on both databases, with bound parameters. The
// tables carry a schema version; opening a store creates them or migrates
// them one version at a time. Each store object has its own connection: use
// one object per thread.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// A store that cannot be opened, read or written; the message names the
// database.
class EHistoryError : public std::runtime_error {
public:
    explicit EHistoryError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// How a run ended, as the history words it.
// NotStarted: a queued run the service was stopped before it began.
enum class THistoryResult { Done, Cancelled, Failed, Stopped, Aborted, NotStarted };
QString HistoryResultName(THistoryResult result);  // "done", "cancelled", ...
// The result of a name; false for any other text.
bool HistoryResultFromName(const QString& name, THistoryResult& result);

// One recorded run.
struct THistoryRun {
    int64_t Id = 0;
    QDateTime Started;   // UTC
    QDateTime Finished;  // UTC
    QString User;        // the OS user, or the client that asked for the run
    QString LabelPath;   // the label file as named by the caller (may be empty)
    QString LabelSha256; // hex, of the label content kept
    QString DataSource;  // a data file's path, or a description ("datasheet of the label")
    QString DataSha256;  // hex, of the data rows kept
    int DataRows = 0;    // data rows kept for the run
    // Labels placed, as ranges of label numbers (first, last).
    std::vector<std::pair<int64_t, int64_t>> Labels;
    int64_t LabelCount = 0;  // labels painted (per copy)
    QString Output;      // the printer's name, or the output file's path
    int Pages = 0;       // sheets per copy
    int Copies = 1;
    THistoryResult Result = THistoryResult::Done;
    QString Message;     // why the run did not end as done (empty when it did)
    int64_t ReprintOf = 0;  // the run this one printed again (0: none)

    // "19-20, 30-31": the label ranges as text.
    QString LabelRangesText() const;
};

// What a listing keeps; empty fields keep everything.
struct THistoryFilter {
    int64_t Id = 0;     // that run only
    QDateTime Since;    // runs started at or after (UTC)
    QString Output;     // exact printer name or output file
    QString Label;      // part of the label file's path, any letter case
    QString Result;     // a result name
};

class THistoryStore {
public:
    // The newest schema version, which opening migrates to.
    static constexpr int kSchemaVersion = 2;

    // The store in use when none is named: the variable TAGMORA_HISTORY when
    // set, else fallback when not empty, else DefaultLocation().
    static QString ChosenLocation(const QString& fallback = QString());
    // ~/.local/share/Tavix/Tagmora/history.sqlite (QStandardPaths).
    static QString DefaultLocation();
    // The location without its password, for messages.
    static QString DisplayName(const QString& location);

    // Opens the store at location (a file path or a postgresql:// URL),
    // creating an SQLite file and its folder on first use, and creates or
    // migrates the tables up to upToVersion (tests stop at older versions).
    // Throws EHistoryError naming the database.
    explicit THistoryStore(const QString& location, int upToVersion = kSchemaVersion);
    ~THistoryStore();
    THistoryStore(const THistoryStore&) = delete;
    THistoryStore& operator=(const THistoryStore&) = delete;

    QString Location() const { return FLocation; }
    int SchemaVersion() const { return FVersion; }

    // Records a run with the label content and the data rows (CSV) it
    // printed, each kept once by its hash; fills the run's hashes and
    // returns its new id.
    int64_t Record(THistoryRun& run, const QByteArray& labelContent, const QByteArray& dataCsv);

    // Runs matching the filter, newest first.
    std::vector<THistoryRun> Runs(const THistoryFilter& filter = {}) const;
    // One run; throws EHistoryError when there is none with that id.
    THistoryRun Run(int64_t id) const;
    // The content kept under a hash; throws EHistoryError when missing.
    QByteArray LabelContent(const QString& sha256) const;
    QByteArray DataContent(const QString& sha256) const;

private:
    QString Fail(const QString& what, const QString& why) const;
    void Migrate(int upToVersion);
    QString FLocation;
    QString FConnection;
    int FVersion = 0;
};

// The runs as CSV (RFC 4180, CR LF lines) under a header line: id, started,
// finished, user, label, labels, painted, pages, copies, output, result,
// reprint_of, message, data_source, data_rows, label_sha256, data_sha256.
QByteArray HistoryCsv(const std::vector<THistoryRun>& runs);

// SHA-256 of bytes as lower-case hex.
QString Sha256Hex(const QByteArray& bytes);
