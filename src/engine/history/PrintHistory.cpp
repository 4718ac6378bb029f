#include "engine/history/PrintHistory.h"

#include "engine/datasheet/DelimitedText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <iterator>

namespace {

const char* const kResultNames[] = {"done", "cancelled", "failed", "stopped", "aborted", "not started"};

// Times are kept as UTC text of one fixed width, so that they sort and
// compare as text on every database.
QString TimeText(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime TimeOf(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    time.setTimeSpec(Qt::UTC);
    return time;
}

bool IsPostgresUrl(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

// The tables of each schema version, created by the step from the version
// before. Version 2 links a reprint to the run it printed again and indexes
// the columns listings look up.
const std::vector<std::vector<const char*>>& MigrationSteps()
{
    static const std::vector<std::vector<const char*>> steps = {
        {"CREATE TABLE label_contents (sha256 VARCHAR(64) NOT NULL PRIMARY KEY, byte_size BIGINT NOT NULL, "
         "content TEXT NOT NULL)",
         "CREATE TABLE data_contents (sha256 VARCHAR(64) NOT NULL PRIMARY KEY, byte_size BIGINT NOT NULL, "
         "content TEXT NOT NULL)",
         "CREATE TABLE runs (id BIGINT NOT NULL PRIMARY KEY, started VARCHAR(32) NOT NULL, "
         "finished VARCHAR(32) NOT NULL, user_name VARCHAR(255) NOT NULL, label_path TEXT NOT NULL, "
         "label_sha256 VARCHAR(64) NOT NULL, data_source TEXT NOT NULL, data_sha256 VARCHAR(64) NOT NULL, "
         "data_rows INTEGER NOT NULL, label_count BIGINT NOT NULL, output TEXT NOT NULL, pages INTEGER NOT NULL, "
         "copies INTEGER NOT NULL, result VARCHAR(16) NOT NULL, message TEXT NOT NULL)",
         "CREATE TABLE run_labels (run_id BIGINT NOT NULL, first_label BIGINT NOT NULL, last_label BIGINT NOT NULL)"},
        {"ALTER TABLE runs ADD COLUMN reprint_of BIGINT",
         "CREATE INDEX runs_started ON runs (started)",
         "CREATE INDEX run_labels_run ON run_labels (run_id)"},
    };
    return steps;
}

// A query on the store's connection that throws on failure.
class TQuery {
public:
    TQuery(const QSqlDatabase& db, const THistoryStore& store, const QString& sql)
        : FQuery(db), FStore(store), FSql(sql)
    {
        FQuery.setForwardOnly(true);
    }
    TQuery& Bind(const QVariant& value)
    {
        // The drivers bind a null text as NULL: an empty text is kept as one.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            FValues << QStringLiteral("");
        else
            FValues << value;
        return *this;
    }
    // A statement without values runs as it is (PostgreSQL prepares no
    // table definitions); one with values is prepared and bound.
    TQuery& Exec()
    {
        bool ok = false;
        if (FValues.isEmpty()) {
            ok = FQuery.exec(FSql);
        } else if (FQuery.prepare(FSql)) {
            for (const QVariant& value : FValues)
                FQuery.addBindValue(value);
            ok = FQuery.exec();
        }
        if (!ok)
            Throw();
        return *this;
    }
    bool Next() { return FQuery.next(); }
    QVariant Value(int i) const { return FQuery.value(i); }

private:
    [[noreturn]] void Throw() const
    {
        throw EHistoryError(QStringLiteral("print history %1: %2")
                                .arg(THistoryStore::DisplayName(FStore.Location()), FQuery.lastError().text()));
    }
    QSqlQuery FQuery;
    const THistoryStore& FStore;
    QString FSql;
    QVariantList FValues;
};

}  // namespace

QString HistoryResultName(THistoryResult result)
{
    return QLatin1String(kResultNames[int(result)]);
}

bool HistoryResultFromName(const QString& name, THistoryResult& result)
{
    for (int i = 0; i < int(std::size(kResultNames)); ++i) {
        if (name == QLatin1String(kResultNames[i])) {
            result = THistoryResult(i);
            return true;
        }
    }
    return false;
}

QString THistoryRun::LabelRangesText() const
{
    QStringList parts;
    for (const auto& [first, last] : Labels)
        parts << (first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    return parts.join(QStringLiteral(", "));
}

QString Sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString THistoryStore::ChosenLocation(const QString& fallback)
{
    const QString variable = qEnvironmentVariable("TAGMORA_HISTORY");
    if (!variable.isEmpty())
        return variable;
    return fallback.isEmpty() ? DefaultLocation() : fallback;
}

QString THistoryStore::DefaultLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tavix/Tagmora/history.sqlite");
}

QString THistoryStore::DisplayName(const QString& location)
{
    if (!IsPostgresUrl(location))
        return location;
    QUrl url(location);
    url.setPassword(QString());
    return url.toString();
}

QString THistoryStore::Fail(const QString& what, const QString& why) const
{
    return QStringLiteral("print history %1: %2: %3").arg(DisplayName(FLocation), what, why);
}

THistoryStore::THistoryStore(const QString& location, int upToVersion) : FLocation(location)
{
    static std::atomic<int> connections{0};
    FConnection = QStringLiteral("tagmora-history-%1").arg(++connections);
    try {
        QSqlDatabase db;
        if (IsPostgresUrl(location)) {
            const QUrl url(location);
            const QString name = url.path().mid(1);
            if (!url.isValid() || url.host().isEmpty() || name.isEmpty())
                throw EHistoryError(Fail(QStringLiteral("not a database URL"),
                                         QStringLiteral("expected postgresql://user[:password]@host[:port]/database")));
            if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
                throw EHistoryError(Fail(QStringLiteral("cannot open"),
                                         QStringLiteral("the PostgreSQL driver of Qt (libqt6sql6-psql) is not installed")));
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FConnection);
            db.setHostName(url.host());
            db.setPort(url.port(5432));
            db.setDatabaseName(name);
            db.setUserName(url.userName());
            db.setPassword(url.password());
            db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        } else {
            if (location.isEmpty())
                throw EHistoryError(QStringLiteral("print history: no database named"));
            const QFileInfo file(location);
            if (!QDir().mkpath(file.absolutePath()))
                throw EHistoryError(Fail(QStringLiteral("cannot create its folder"), file.absolutePath()));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
            db.setDatabaseName(location);
            // Another program writing waits its turn instead of failing.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }
        if (!db.open())
            throw EHistoryError(Fail(QStringLiteral("cannot open"), db.lastError().text()));
        Migrate(upToVersion);
    } catch (...) {
        QSqlDatabase::removeDatabase(FConnection);
        throw;
    }
}

THistoryStore::~THistoryStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
}

void THistoryStore::Migrate(int upToVersion)
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    // (Asked first rather than "IF NOT EXISTS", which PostgreSQL answers
    // with a notice on standard error.)
    if (!db.tables().contains(QStringLiteral("schema_version"))) {
        try {
            TQuery(db, *this, QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")).Exec();
        } catch (const EHistoryError&) {
            // Another program may have made it at the same time.
            if (!db.tables().contains(QStringLiteral("schema_version")))
                throw;
        }
    }
    auto version = [&] {
        TQuery q(db, *this, QStringLiteral("SELECT MAX(version) FROM schema_version"));
        q.Exec();
        return q.Next() ? q.Value(0).toInt() : 0;
    };
    FVersion = version();
    if (FVersion > kSchemaVersion)
        throw EHistoryError(Fail(QStringLiteral("cannot use it"),
                                 QStringLiteral("its tables are of version %1, newer than this program knows (%2)")
                                     .arg(FVersion)
                                     .arg(kSchemaVersion)));
    const auto& steps = MigrationSteps();
    while (FVersion < upToVersion) {
        const int next = FVersion + 1;
        db.transaction();
        try {
            for (const char* sql : steps[size_t(next - 1)])
                TQuery(db, *this, QLatin1String(sql)).Exec();
            TQuery(db, *this, QStringLiteral("DELETE FROM schema_version")).Exec();
            TQuery(db, *this, QStringLiteral("INSERT INTO schema_version (version) VALUES (?)")).Bind(next).Exec();
            if (!db.commit())
                throw EHistoryError(Fail(QStringLiteral("cannot update its tables"), db.lastError().text()));
            FVersion = next;
        } catch (const EHistoryError&) {
            db.rollback();
            // Another program may have migrated it at the same time.
            const int now = version();
            if (now <= FVersion)
                throw;
            FVersion = now;
        }
    }
}

int64_t THistoryStore::Record(THistoryRun& run, const QByteArray& labelContent, const QByteArray& dataCsv)
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    run.LabelSha256 = Sha256Hex(labelContent);
    run.DataSha256 = Sha256Hex(dataCsv);
    // Two programs recording at once may pick the same id or store the same
    // content: the one that loses tries again.
    for (int attempt = 1;; ++attempt) {
        db.transaction();
        try {
            auto keep = [&](const char* table, const QString& sha, const QByteArray& bytes, const QString& text) {
                TQuery have(db, *this, QStringLiteral("SELECT 1 FROM %1 WHERE sha256 = ?").arg(QLatin1String(table)));
                if (have.Bind(sha).Exec().Next())
                    return;
                TQuery(db, *this,
                       QStringLiteral("INSERT INTO %1 (sha256, byte_size, content) VALUES (?, ?, ?)")
                           .arg(QLatin1String(table)))
                    .Bind(sha)
                    .Bind(qint64(bytes.size()))
                    .Bind(text)
                    .Exec();
            };
            // The label file is binary: kept as base64 text.
            keep("label_contents", run.LabelSha256, labelContent, QString::fromLatin1(labelContent.toBase64()));
            keep("data_contents", run.DataSha256, dataCsv, QString::fromUtf8(dataCsv));
            TQuery next(db, *this, QStringLiteral("SELECT MAX(id) FROM runs"));
            next.Exec();
            const int64_t id = (next.Next() ? next.Value(0).toLongLong() : 0) + 1;
            QString columns = QStringLiteral(
                "id, started, finished, user_name, label_path, label_sha256, data_source, data_sha256, data_rows, "
                "label_count, output, pages, copies, result, message");
            QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
            if (FVersion >= 2) {
                columns += QStringLiteral(", reprint_of");
                marks += QStringLiteral(", ?");
            }
            TQuery insert(db, *this, QStringLiteral("INSERT INTO runs (%1) VALUES (%2)").arg(columns, marks));
            insert.Bind(qint64(id))
                .Bind(TimeText(run.Started))
                .Bind(TimeText(run.Finished))
                .Bind(run.User)
                .Bind(run.LabelPath)
                .Bind(run.LabelSha256)
                .Bind(run.DataSource)
                .Bind(run.DataSha256)
                .Bind(run.DataRows)
                .Bind(qint64(run.LabelCount))
                .Bind(run.Output)
                .Bind(run.Pages)
                .Bind(run.Copies)
                .Bind(HistoryResultName(run.Result))
                .Bind(run.Message);
            if (FVersion >= 2)
                insert.Bind(run.ReprintOf > 0 ? QVariant(qint64(run.ReprintOf)) : QVariant(QMetaType(QMetaType::LongLong)));
            insert.Exec();
            for (const auto& [first, last] : run.Labels) {
                TQuery(db, *this, QStringLiteral("INSERT INTO run_labels (run_id, first_label, last_label) VALUES (?, ?, ?)"))
                    .Bind(qint64(id))
                    .Bind(qint64(first))
                    .Bind(qint64(last))
                    .Exec();
            }
            if (!db.commit())
                throw EHistoryError(Fail(QStringLiteral("cannot record the run"), db.lastError().text()));
            run.Id = id;
            return id;
        } catch (const EHistoryError&) {
            db.rollback();
            if (attempt >= 5)
                throw;
            QThread::msleep(20 * attempt);
        }
    }
}

namespace {

// The WHERE clause of a filter and its values in order.
QString FilterClause(const THistoryFilter& filter, QVariantList& values)
{
    QStringList terms;
    if (filter.Id > 0) {
        terms << QStringLiteral("id = ?");
        values << qint64(filter.Id);
    }
    if (filter.Since.isValid()) {
        terms << QStringLiteral("started >= ?");
        values << TimeText(filter.Since);
    }
    if (!filter.Output.isEmpty()) {
        terms << QStringLiteral("output = ?");
        values << filter.Output;
    }
    if (!filter.Label.isEmpty()) {
        QString pattern = filter.Label.toLower();
        pattern.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"));
        terms << QStringLiteral("LOWER(label_path) LIKE ? ESCAPE '!'");
        values << QString(QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
    if (!filter.Result.isEmpty()) {
        terms << QStringLiteral("result = ?");
        values << filter.Result;
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

}  // namespace

std::vector<THistoryRun> THistoryStore::Runs(const THistoryFilter& filter) const
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    QVariantList values;
    const QString where = FilterClause(filter, values);
    const QString reprint = FVersion >= 2 ? QStringLiteral("reprint_of") : QStringLiteral("0");
    TQuery q(db, *this,
             QStringLiteral("SELECT id, started, finished, user_name, label_path, label_sha256, data_source, "
                            "data_sha256, data_rows, label_count, output, pages, copies, result, message, %1 "
                            "FROM runs%2 ORDER BY started DESC, id DESC")
                 .arg(reprint, where));
    for (const QVariant& v : values)
        q.Bind(v);
    q.Exec();
    std::vector<THistoryRun> runs;
    QHash<int64_t, size_t> index;
    while (q.Next()) {
        THistoryRun run;
        run.Id = q.Value(0).toLongLong();
        run.Started = TimeOf(q.Value(1).toString());
        run.Finished = TimeOf(q.Value(2).toString());
        run.User = q.Value(3).toString();
        run.LabelPath = q.Value(4).toString();
        run.LabelSha256 = q.Value(5).toString();
        run.DataSource = q.Value(6).toString();
        run.DataSha256 = q.Value(7).toString();
        run.DataRows = q.Value(8).toInt();
        run.LabelCount = q.Value(9).toLongLong();
        run.Output = q.Value(10).toString();
        run.Pages = q.Value(11).toInt();
        run.Copies = q.Value(12).toInt();
        HistoryResultFromName(q.Value(13).toString(), run.Result);
        run.Message = q.Value(14).toString();
        run.ReprintOf = q.Value(15).toLongLong();
        index.insert(run.Id, runs.size());
        runs.push_back(std::move(run));
    }
    if (runs.empty())
        return runs;
    TQuery labels(db, *this,
                  QStringLiteral("SELECT run_id, first_label, last_label FROM run_labels WHERE run_id IN "
                                 "(SELECT id FROM runs%1) ORDER BY run_id, first_label")
                      .arg(where));
    for (const QVariant& v : values)
        labels.Bind(v);
    labels.Exec();
    while (labels.Next()) {
        const auto at = index.constFind(labels.Value(0).toLongLong());
        if (at != index.constEnd())
            runs[*at].Labels.emplace_back(labels.Value(1).toLongLong(), labels.Value(2).toLongLong());
    }
    return runs;
}

THistoryRun THistoryStore::Run(int64_t id) const
{
    THistoryFilter filter;
    filter.Id = id;
    std::vector<THistoryRun> runs = Runs(filter);
    if (runs.empty())
        throw EHistoryError(Fail(QStringLiteral("run %1").arg(id), QStringLiteral("no such run")));
    return std::move(runs.front());
}

QByteArray THistoryStore::LabelContent(const QString& sha256) const
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    TQuery q(db, *this, QStringLiteral("SELECT content FROM label_contents WHERE sha256 = ?"));
    if (!q.Bind(sha256).Exec().Next())
        throw EHistoryError(Fail(QStringLiteral("no label content %1").arg(sha256), QStringLiteral("not kept")));
    return QByteArray::fromBase64(q.Value(0).toString().toLatin1());
}

QByteArray THistoryStore::DataContent(const QString& sha256) const
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    TQuery q(db, *this, QStringLiteral("SELECT content FROM data_contents WHERE sha256 = ?"));
    if (!q.Bind(sha256).Exec().Next())
        throw EHistoryError(Fail(QStringLiteral("no data %1").arg(sha256), QStringLiteral("not kept")));
    return q.Value(0).toString().toUtf8();
}

QByteArray HistoryCsv(const std::vector<THistoryRun>& runs)
{
    std::vector<QStringList> lines{
        {QStringLiteral("id"), QStringLiteral("started"), QStringLiteral("finished"), QStringLiteral("user"),
         QStringLiteral("label"), QStringLiteral("labels"), QStringLiteral("painted"), QStringLiteral("pages"),
         QStringLiteral("copies"), QStringLiteral("output"), QStringLiteral("result"), QStringLiteral("reprint_of"),
         QStringLiteral("message"), QStringLiteral("data_source"), QStringLiteral("data_rows"),
         QStringLiteral("label_sha256"), QStringLiteral("data_sha256")}};
    for (const THistoryRun& run : runs) {
        lines.push_back({QString::number(run.Id), TimeText(run.Started), TimeText(run.Finished), run.User,
                         run.LabelPath, run.LabelRangesText(), QString::number(run.LabelCount),
                         QString::number(run.Pages), QString::number(run.Copies), run.Output,
                         HistoryResultName(run.Result), run.ReprintOf > 0 ? QString::number(run.ReprintOf) : QString(),
                         run.Message, run.DataSource, QString::number(run.DataRows), run.LabelSha256,
                         run.DataSha256});
    }
    QByteArray out;
    for (const QStringList& line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendCsvField(out, line.at(i).toUtf8());
        }
        out += "\r\n";
    }
    return out;
}
